/*
 * Checks the vote id scanner, which lists the id of each vote in a session file, against the full
 * parse by SessionFileContent. Each case either is taken, when the ids must equal the full parse's
 * voteIds, or declined, as its flag says. Every case is then also written into a course folder,
 * where readVoteIds, SessionVoters::forCourse and a scored clsSession must agree on ids and on the
 * voted-with-several check. A second test spoils a base file byte by byte and requires each copy
 * the scanner takes to parse complete with the same ids.
 */
#include "gradebook/model/clssession.h"
#include "gradebook/model/sessionfilecontent.h"
#include "gradebook/model/sessionvoteidscanner.h"
#include "gradebook/model/sessionvoters.h"
#include "sessionfiles.h"
#include "spoiltbytes.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

namespace {

// The same name is used in each case's own CourseFolder, so forCourse finds exactly one session.
const QString kName = QStringLiteral("L1309231102.xml");

// The opening of a file as the session writer leaves it.
const QByteArray kHeader = "<!--**************** Naming Convention **********-->\n"
                           "<!--v : Voting-->\n<!--id : Clicker ID-->\n"
                           "<!--L - Indication that this is a session log file-->\n";

// One vote line in the writer's layout; only the id and the answer vary, with the answer
// defaulting to "B".
QByteArray vote(const QByteArray &id, const QByteArray &answer = "B")
{
    return "  <v ans=\"" + answer + "\" lto=\"\" fanst=\"0.00\" fans=\"" + answer + "\" tm=\"0.00\" scr=\"1.00\" id=\""
        + id + "\" tscr=\"4\" att=\"1\"/>\n";
}

// Id #10000007 votes in both questions, so its id appears twice in the list; this gives the
// Repeats::Dropped check a repeat to drop.
QByteArray written()
{
    return kHeader
        + "<ssn spp=\"false\" ssnn=\"Week 3\" part=\"1\" perf=\"-1\" minrep=\"15\">\n"
          " <p qn=\"Question 1\" isDel=\"N\" qType=\"MC\" idx=\"1\" cans=\"B\" resp_b=\"2||1.00\">\n"
        + vote("#10000000") + vote("#10000007", "C") + vote("#1000000E")
        + " </p>\n <p qn=\"Question 2\" isDel=\"Y\" qType=\"SA\" idx=\"2\" cans=\"PARIS\">\n" + vote("#10000007", "Rome")
        + vote("#10000015", "Paris") + " </p>\n</ssn>\n";
}

// Unlike written(), the body carries no declaration, only the writer's header comments.
QByteArray wrapped(const QByteArray &body)
{
    return kHeader + "<ssn ssnn=\"Week 3\">" + body + "</ssn>\n";
}

// Little-endian, as the text is in memory here.
QByteArray utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), 2 * text.size());
}

struct Case
{
    const char *what;
    QByteArray bytes;
    bool scanned;   // read without the XML reader
};

// Cases before the "Left to the XML reader" comment must be taken. The rest must be declined, and
// the full parse then decides their ids. whole.left(whole.indexOf("</p>")) ends just after the
// last vote of the first question, with that question and the root still open.
QList<Case> cases()
{
    const QByteArray whole = written();
    return {
        {"as the session writer leaves it", whole, true},
        {"declaration and byte order mark",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + whole, true},
        {"declaration in single quotes, standalone",
         "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>" + whole, true},
        {"attributes in any order and quoting",
         wrapped("<p idx='1'><v  id = '#2'\tans=\"A\"\n lto=''/><v tm=\"1\" id=\"#3\" ></v></p>"), true},
        {"references in values and text",
         wrapped("<p qn=\"Tom &amp; Jerry &#233;&#x1F600;\" cans=\"&lt;&gt;&quot;&apos;\">a &amp; b &#60;"
                 "<v id=\"&#x23;16\" ans=\"&amp;\"/><v id=\"&#35;17&#32;\"/></p>"),
         true},
        {"CDATA and comments inside questions",
         wrapped("<p idx=\"1\"><![CDATA[<v id=\"#98\"/> ]] ]>]]><!-- <v id=\"#99\"/> - --><v id=\"#4\"/>"
                 "<!----></p>"),
         true},
        {"names with accents",
         "<ssn ssnn=\"Sess\xC3\xA3o de revis\xC3\xA3o\"><p qn=\"Qu\xC3\xA9 \xF0\x9F\x98\x80\">"
         "<v id=\"\xC3\x84" "B12\" lto=\"Jos\xC3\xA9 \xC3\x91\xC3\xBA\xC3\xB1" "ez\" ans=\"\xE2\x82\xAC\"/>"
         "<v id=\"#5\" ans=\"\xEF\xBF\xBD\"/><v id=\"\xEF\xBB\xBF\xEF\xBB\xBF" "6\"/></p></ssn>",
         true},
        {"padded, blank and missing ids",
         wrapped("<p idx=\"1\"><v id=\" 12 \"/><v id=\"   \"/><v ans=\"B\"/><v id=\"\"/><v id=\"#3\"/></p>"), true},
        {"votes outside questions and nested questions",
         wrapped("<v id=\"10\"/><q><v id=\"11\"/></q><p idx=\"1\"><p idx=\"2\"><v id=\"13\"/></p><x><v id=\"14\"/>"
                 "</x></p><v id=\"15\"/><p/><p idx=\"3\"><v id=\"16\"/></p>"),
         true},
        {"a root named like a question", "<p><v id=\"1\"/><p><v id=\"2\"/></p></p>", true},
        {"an empty root", "<ssn/>", true},

        // Left to the XML reader: the answer must be the same.
        {"cut short in a vote", whole.left(whole.indexOf("#1000000E") + 4), false},
        {"cut short after a vote", whole.left(whole.indexOf("</p>")), false},
        {"stops at a fault", wrapped("<p idx=\"1\"><v id=\"17\"/></p><p idx=\"2\"><v id=\"18\"/><v id=\"19\" </p>"),
         false},
        {"end tag that does not match", wrapped("<p idx=\"1\"><v id=\"20\"></p><v id=\"21\"/></p>"), false},
        {"document type with an entity",
         "<!DOCTYPE ssn [<!ENTITY hash \"#\">]><ssn><p><v id=\"&hash;22\"/><v id=\"23\"/></p></ssn>", false},
        {"undeclared entity", wrapped("<p><v id=\"24\"/><v id=\"&nbsp;25\"/><v id=\"26\"/></p>"), false},
        {"namespaces", "<ssn xmlns:t=\"urn:t\"><t:p><t:v id=\"27\"/></t:p><p><v t:id=\"28\" id=\"29\"/></p></ssn>",
         false},
        {"default namespace", "<ssn xmlns=\"urn:t\"><p><v id=\"30\"/></p></ssn>", false},
        {"processing instruction", wrapped("<?tallyo keep?><p><v id=\"31\"/></p>"), false},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><ssn ssnn=\"Sess\xE3o\"><p>"
                             "<v id=\"\xC4" "32\"/></p></ssn>",
         false},
        {"UTF-16", utf16(QStringLiteral("\xFEFF<ssn><p><v id=\"#33\"/></p></ssn>")), false},
        {"invalid UTF-8", wrapped("<p><v id=\"34\" ans=\"\xC3\"/><v id=\"35\"/></p>"), false},
        {"control character", wrapped("<p><v id=\"36\" ans=\"\x01\"/><v id=\"37\"/></p>"), false},
        {"tab and line end inside ids", wrapped("<p><v id=\"\t38\"/><v id=\"39\r\n40\"/><v id=\"41&#9;\"/></p>"),
         false},
        {"attribute given twice", wrapped("<p><v id=\"42\"/><v id=\"43\" id=\"44\"/><v id=\"45\"/></p>"), false},
        {"content after the root", wrapped("<p><v id=\"46\"/></p>") + "<ssn><p><v id=\"47\"/></p></ssn>", false},
        {"text after the root", wrapped("<p><v id=\"48\"/></p>") + "junk", false},
        {"double hyphen in a comment", wrapped("<p><v id=\"49\"/><!-- a -- b --><v id=\"50\"/></p>"), false},
        {"declaration not at the start", " <?xml version=\"1.0\"?>" + whole, false},
        {"no root", kHeader, false},
        {"empty file", QByteArray(), false},
        {"character reference to a forbidden character", wrapped("<p><v id=\"51\" ans=\"&#1;\"/></p>"), false},
    };
}

} // namespace

// The scanner takes the files the system writes and leaves the others to the
// XML reader; either way a course's voters, and so its duplicate clickers,
// are those the full read of the scoring finds.
TEST(SessionVoteIdScannerTest, FindsTheIdsTheFullReadFinds)
{
    // Each list is one set of registered clicker ids, in forms with and without '#' and drawn from
    // ids written in the cases. Across all the cases, both checks meet lists that match and lists
    // that do not.
    const QList<QStringList> registrations = {
        {QStringLiteral("10000000"), QStringLiteral("#10000007")},
        {QStringLiteral("1000000E"), QStringLiteral("10000015"), QStringLiteral("#10000000")},
        {QStringLiteral("#00000002"), QStringLiteral("3"), QStringLiteral("16"), QStringLiteral("#17")},
        {QStringLiteral("\xC3\x84" "B12"), QStringLiteral("5"), QStringLiteral("12")},
        {QStringLiteral("22"), QStringLiteral("23"), QStringLiteral("27"), QStringLiteral("29")},
        {QStringLiteral("38"), QStringLiteral("39 40"), QStringLiteral("41\t"), QStringLiteral("33")},
    };
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.what);
        SessionFileContent full;
        full.parse(c.bytes);
        // The expected ids come from the full parse for every case, declined or not, and serve the
        // course checks below.
        const QStringList expected = full.voteIds();
        QStringList scanned;
        // ASSERT, because comparing ids would mean nothing if the scanner's choice were wrong.
        ASSERT_EQ(SessionVoteIdScanner::scan(c.bytes, scanned), c.scanned);
        if (c.scanned) {
            EXPECT_TRUE(full.complete);
            EXPECT_EQ(scanned, expected);
            // Each id as written once, at its first vote.
            QStringList once;
            // A file taken once must be taken again with repeats dropped. firsts keeps each id at
            // its first place in expected; e.g. ids A, B, A give A, B.
            ASSERT_TRUE(SessionVoteIdScanner::scan(c.bytes, once, SessionVoteIdScanner::Repeats::Dropped));
            QStringList firsts;
            for (const QString &id : expected) {
                if (!firsts.contains(id))
                    firsts.append(id);
            }
            EXPECT_EQ(once, firsts);
        }

        CourseFolder course;
        // The raw bytes are written directly, since CourseFolder::write would wrap the body in
        // another root.
        const QString path = course.folder.writeFile(QStringLiteral("Classes/Biology 101/SessionData/") + kName, c.bytes);
        const QStringList read = SessionFileContent::readVoteIds(path);
        // Compared as sets, so neither the order nor the repeats of readVoteIds are checked here.
        EXPECT_EQ(QSet<QString>(read.cbegin(), read.cend()), QSet<QString>(expected.cbegin(), expected.cend()));
        const QList<SessionVoters::Session> sessions = SessionVoters::forCourse(course.course());
        ASSERT_EQ(sessions.size(), 1);
        clsSession scored(1, path, course.course(), kName, clsSession::VoteTables::Dropped);
        for (const QStringList &ids : registrations) {
            QStringList voted;
            QStringList votedInScoring;
            // For every registration, the course check and the scoring must give the same answer
            // and the same list of ids that voted.
            EXPECT_EQ(sessions.at(0).votedWithSeveral(ids, voted), scored.isMultipleClickersInSession(ids, votedInScoring));
            EXPECT_EQ(voted, votedInScoring);
        }
    }
}

// Every way of spoiling a file one byte at a time, or cutting it short: what
// the scanner takes, the XML reader reads to its end without an error and
// finds the same ids in; what it does not take goes to the reader.
TEST(SessionVoteIdScannerTest, TakesOnlyWhatTheReaderReadsWhole)
{
    // Like the base in the other scanner test, but its comment holds single hyphens, a comment
    // follows the root, and there are no response rows.
    const QByteArray base = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- log - file -->\n"
                            "<ssn ssnn=\"Revis\xC3\xA3o &amp; more\" part='1'>\n"
                            " <p qn=\"Q&#233;\" idx=\"1\"><![CDATA[x]]>t&lt;\n"
                            "  <v ans=\"A\" id=\"#10000007\" lto=\"Jos\xC3\xA9\"/>\n"
                            "  <v id=\"&#x23;1A\" ans=\"\xF0\x9F\x98\x80\"></v>\n"
                            " </p>\n <q><v id=\"9\"/></q>\n</ssn>\n<!--end-->\n";
    const QList<QByteArray> spoilers{"<", ">", "&", "\"", "'", "/", "=", " ", "\t", "\n", "\r", QByteArray(1, '\0'),
                                   "\x7F", "\x80", "\xC3", "\xEF\xBF\xBE", "-", "]", ":", ";", "#", "x", "v", "p",
                                   "!", "?", "[", "\xC2\x85", "\xE2\x80\xA8", "\xEF\xBB\xBF", "&#0;", "]]>", "--"};
    const QList<QByteArray> spoilt = spoiltBytes(base, spoilers);
    int taken = 0;
    for (const QByteArray &bytes : qAsConst(spoilt)) {
        QStringList scanned;
        // Declined copies go to the reader and are not checked here.
        if (!SessionVoteIdScanner::scan(bytes, scanned))
            continue;
        ++taken;
        SessionFileContent full;
        full.parse(bytes);
        // Stops at the first copy that is taken but reads differently, printing its bytes.
        ASSERT_TRUE(full.complete) << bytes.toStdString();
        ASSERT_EQ(scanned, full.voteIds()) << bytes.toStdString();
    }
    // Most spoilt copies are faults the reader meets; some are harmless.
    EXPECT_GT(taken, 100);
    // Both bounds keep the spoiling meaningful: more than 100 copies taken, yet fewer than half of
    // all spoilt copies.
    EXPECT_LT(taken, spoilt.size() / 2);
}
