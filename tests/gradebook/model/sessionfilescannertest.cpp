// The byte scanner's reading of a session file against the XML reader's:
// whatever the scanner takes, it must read exactly as the reader does.
#include "gradebook/model/sessionfilecontent.h"
#include "gradebook/model/sessionfilescanner.h"
#include "spoiltbytes.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QString>

namespace {

// Comments the session writer puts before the root; alone, as the "no root" case, they give a file
// with no element that the scanner must decline.
const QByteArray kWriterHeader = "<!--**************** Naming Convention **********-->\n<!--v : Voting-->\n";

// A file shaped as the writer leaves it: a root with many attributes, a multiple-choice question
// with answer counts and two votes, and a numeric question with correct-answer and response rows.
// The cut-short cases slice it at offsets found by indexOf, so the searched strings must stay in
// it.
QByteArray writtenSession()
{
    return kWriterHeader
        + "<ssn MinPart_S=\"at least 75% of the questions\" spp=\"false\" akfile=\"\" extra=\"\" ssnn=\"Week 3\" "
          "cdts=\"\" part=\"1\" perf=\"-1\" minrep=\"15\" suuid=\"{0a1b}\">\n"
          " <p qn=\"Question 1\" isDel=\"N\" qType=\"MC\" idx=\"1\" cans=\"B\" anspt=\"1\" resp_a=\"3||0.00\" "
          "resp_b=\"2||1.00\" strt=\"10:00:01\" stp=\"10:00:40\">\n"
          "  <v ans=\"B\" lto=\"\" fanst=\"1.20\" fans=\"B\" tm=\"1.20\" scr=\"1.00\" id=\"#10000000\" tscr=\"4\" "
          "att=\"1\"/>\n"
          "  <v ans=\"A\" lto=\"s007\" fanst=\"2.50\" fans=\"C\" tm=\"3.00\" scr=\"0.00\" id=\"#10000007\" tscr=\"3\" "
          "att=\"2\"/>\n"
          " </p>\n"
          " <p qn=\"Question 2\" isDel=\"N\" qType=\"NUM\" idx=\"2\" sig=\"2\" cans=\"3.1\">\n"
          "  <cansLs><cansR respLS=\"3.1\" respS=\"3.1\" respCP=\"1||1.00\"/></cansLs>\n"
          "  <respLs><respR respLS=\"3.1\" respS=\"3.1\" respCP=\"1||1.00\"/><respR respLS=\"4\" respS=\"4\" "
          "respCP=\"1||0.00\"/></respLs>\n"
          "  <v ans=\"3.1\" id=\"#10000000\"/><v ans=\"4\" id=\"#10000007\" scr=\"0.00\"/>\n"
          " </p>\n</ssn>\n";
}

// A small root around one construct, so that each case tests that construct alone.
QByteArray wrapped(const QByteArray &body)
{
    return "<ssn ssnn=\"Week 3\" part=\"1\">" + body + "</ssn>\n";
}

// Copies the QString's 16-bit units as they lie in memory, so the byte order is the host's; 2 *
// size bytes, e.g. five characters give ten bytes.
QByteArray utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), 2 * text.size());
}

// The reference reading: parse into fresh content, which the tests compare with the scanner's
// content through operator==.
SessionFileContent byReader(const QByteArray &bytes)
{
    SessionFileContent content;
    content.parse(bytes);
    return content;
}

struct Case
{
    const char *what;
    QByteArray bytes;
    bool scanned;   // read without the XML reader
};

// Cases before the "Left to the XML reader" marker must be taken by the scanner, the rest
// declined. Among the cuts, indexOf("#10000007") + 4 keeps only "#100" of that id and leaves its
// quote open; indexOf("</p>") + 4 ends just after the first question, with the root still open;
// size() - 3 keeps "</ss" of the closing root tag.
QList<Case> cases()
{
    const QByteArray whole = writtenSession();
    return {
        {"as the session writer leaves it", whole, true},
        {"byte order mark and declaration", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + whole, true},
        {"declaration in single quotes, standalone",
         "<?xml version='1.0' encoding='utf-8' standalone='no' ?>" + whole, true},
        {"attributes in single quotes and blanks around '='",
         wrapped("<p idx='1' qn = 'it\"s'\tcans='B'\n><v  id = '#2'\tans=\"A\"\n lto=''/><v tm=\"1\" id=\"#3\" >"
                 "</v></p>"),
         true},
        {"predefined and character references",
         wrapped("<p qn=\"Tom &amp; Jerry &#233;&#x1F600;\" cans=\"&lt;&gt;&quot;&apos;\">"
                 "a &amp; b &#60;<v id=\"&#x23;16\" ans=\"&amp;\" lto=\"&#35;17&#32;\"/></p>"),
         true},
        {"references to blanks",
         wrapped("<p qn=\"a&#9;b&#10;c&#13;d&#x20;\" idx=\"1\"><v id=\"&#9;#4&#10;\" ans=\"&#13;&#10;A\"/></p>"), true},
        {"references to a byte order mark", wrapped("<p qn=\"&#xFEFF;Q\" cans=\"\xEF\xBB\xBF" "B\"/>"), true},
        {"CDATA and comments", wrapped("<!-- c --><p idx=\"1\"><![CDATA[<v id=\"#98\"/> ]]><!-- <v id=\"#99\"/> -->"
                                       "<v id=\"#4\"/><!----></p><![CDATA[]]>"),
         true},
        {"text in UTF-8", "<ssn ssnn=\"Sess\xC3\xA3o\"><p qn=\"Qu\xC3\xA9 \xF0\x9F\x98\x80\"><v id=\"\xC3\x84" "B12\" "
                          "lto=\"Jos\xC3\xA9\" ans=\"\xE2\x82\xAC\"/></p></ssn>",
         true},
        {"response rows and votes deep in a question, outside questions, nested questions",
         wrapped("<v id=\"10\"/><respR respLS=\"x\"/><q><v id=\"11\"/></q><p idx=\"1\"><p idx=\"2\"><v id=\"13\"/>"
                 "</p><x><v id=\"14\"/><respR respLS=\"y\" other=\"z\"/></x></p><v id=\"15\"/><p/>"),
         true},
        {"votes with unknown, missing and repeated fields",
         wrapped("<p><v id=\"1\" extra=\"e\" ans=\"A\"/><v/><v ans=\"A\" scr=\"1\" att=\"1\"/><v ans=\"A\" "
                 "scr=\"1\"/></p>"),
         true},
        {"an empty root", "<ssn/>", true},
        {"a root named like a question", "<p idx=\"1\"><v id=\"1\"/><p><v id=\"2\"/></p></p>", true},
        {"blanks after the root", whole + "\n\n  \t", true},

        // Left to the XML reader.
        {"tab written in a value", wrapped("<p qn=\"a\tb\"/>"), false},
        {"line ends written in a value", wrapped("<p><v id=\"1\" ans=\"A\r\nB\"/></p>"), false},
        {"line end written in a root value", "<ssn ssnn=\"a\nb\"/>", false},
        {"cut short in a vote", whole.left(whole.indexOf("#10000007") + 4), false},
        {"cut short after a question", whole.left(whole.indexOf("</p>") + 4), false},
        {"cut short in the last end tag", whole.left(whole.size() - 3), false},
        {"end tag that does not match", wrapped("<p idx=\"1\"><v id=\"20\"></p><v id=\"21\"/></p>"), false},
        {"document type with an entity",
         "<!DOCTYPE ssn [<!ENTITY hash \"#\">]><ssn><p qn=\"&hash;\"><v id=\"&hash;22\"/></p></ssn>", false},
        {"undeclared entity", wrapped("<p qn=\"&nbsp;\"/>"), false},
        {"processing instruction", wrapped("<?tallyo keep?><p/>"), false},
        {"namespaces", "<ssn xmlns:t=\"urn:t\"><p t:qn=\"x\"/></ssn>", false},
        {"default namespace", "<ssn xmlns=\"urn:t\"><p/></ssn>", false},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><ssn ssnn=\"Sess\xE3o\"/>", false},
        {"UTF-16", utf16(QStringLiteral("\xFEFF<ssn><p qn=\"x\"/></ssn>")), false},
        {"invalid UTF-8", wrapped("<p qn=\"\xC3\"/>"), false},
        {"overlong UTF-8", wrapped("<p qn=\"\xC0\xAF\"/>"), false},
        {"control character", wrapped("<p qn=\"\x01\"/>"), false},
        {"reference to a forbidden character", wrapped("<p qn=\"&#1;\"/>"), false},
        {"'<' in a value", wrapped("<p qn=\"a<b\"/>"), false},
        {"attribute given twice", wrapped("<p qn=\"1\" qn=\"2\"/>"), false},
        {"no blank between attributes", wrapped("<p qn=\"1\"idx=\"2\"/>"), false},
        {"content after the root", whole + "<ssn/>", false},
        {"double hyphen in a comment", wrapped("<!-- a -- b --><p/>"), false},
        {"']]>' in text", wrapped("<p>a ]]> b</p>"), false},
        {"declaration not at the start", " <?xml version=\"1.0\"?>" + whole, false},
        {"no root", kWriterHeader, false},
        {"empty file", QByteArray(), false},
    };
}

// A declined input is not checked any further. A taken one counts in taken, and the reader must
// read it complete and to equal content. The ASSERTs return only from this helper, so a caller
// that must stop checks HasFatalFailure itself.
void expectSameOrDeclined(const QByteArray &bytes, int &taken)
{
    SessionFileContent scanned;
    if (!SessionFileScanner::scan(bytes, scanned))
        return;
    ++taken;
    const SessionFileContent read = byReader(bytes);
    ASSERT_TRUE(read.complete) << bytes.toStdString();
    ASSERT_TRUE(scanned == read) << bytes.toStdString();
}

} // namespace

// For each case the scanner's take-or-decline answer must match the case's flag; a taken case must
// also read complete and equal to the reader's content.
TEST(SessionFileScannerTest, ReadsAsTheReaderOrDeclines)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.what);
        SessionFileContent scanned;
        ASSERT_EQ(SessionFileScanner::scan(c.bytes, scanned), c.scanned);
        const SessionFileContent read = byReader(c.bytes);
        if (c.scanned) {
            EXPECT_TRUE(read.complete);
            EXPECT_TRUE(scanned == read);
        }
        // Whichever reads it, loading gives the reader's content.
        SessionFileContent loaded;
        // load is given the raw bytes of every case, taken and declined alike, including broken
        // and empty ones.
        loaded.load(c.bytes);
        EXPECT_TRUE(loaded == read);
    }
}

// A file opened from the disk takes the same way.
TEST(SessionFileScannerTest, ReadsAFileAsTheReader)
{
    // read must return true and set opened for every case, including the empty and broken ones, so
    // its result only tells whether the file could be opened. A missing file gives false, with
    // opened and complete both false.
    TempWorkingFolder folder;
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.what);
        // The same file name is written again for each case, so each read sees only that case's
        // bytes.
        const QString path = folder.writeFile(QStringLiteral("session.xml"), c.bytes);
        SessionFileContent content;
        ASSERT_TRUE(content.read(path));
        EXPECT_TRUE(content.opened);
        EXPECT_TRUE(content == byReader(c.bytes));
    }
    SessionFileContent missing;
    EXPECT_FALSE(missing.read(folder.filePath(QStringLiteral("none.xml"))));
    EXPECT_FALSE(missing.opened);
    EXPECT_FALSE(missing.complete);
}

// The fuzz corpora, each file as it is and without its first byte (the
// session fuzz target takes that byte as a choice).
TEST(SessionFileScannerTest, ReadsTheCorporaAsTheReader)
{
    int files = 0;
    int taken = 0;
    // TALLYO_SOURCE_DIR is joined to the path by string literal concatenation; the corpus is
    // walked through its subfolders.
    QDirIterator it(QStringLiteral(TALLYO_SOURCE_DIR "/tests/fuzz/corpus"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        SCOPED_TRACE(file.fileName().toStdString());
        ++files;
        expectSameOrDeclined(bytes, taken);
        // mid(1) drops the first byte; an empty file stays empty and is checked twice.
        expectSameOrDeclined(bytes.mid(1), taken);
    }
    // These floors stop the test passing with nothing checked, as it would if the corpus path
    // found no files or the scanner declined them all.
    EXPECT_GT(files, 10);
    EXPECT_GT(taken, 3);
}

// Every way of spoiling a written file one byte at a time, or cutting it
// short: what the scanner takes, it reads as the reader does.
TEST(SessionFileScannerTest, ReadsSpoiltFilesAsTheReaderOrDeclines)
{
    // The base mixes what the scanner must handle: a declaration, a comment, single-quoted and
    // referenced values, multi-byte text, CDATA, text beside elements, a response row, an element
    // spelled both ways and a vote outside any question.
    const QByteArray base = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- log -->\n"
                            "<ssn ssnn=\"Revis\xC3\xA3o &amp; more\" part='1'>\n"
                            " <p qn=\"Q&#233;\" idx=\"1\" resp_a=\"1||1\"><![CDATA[x]]>t&lt;\n"
                            "  <respLs><respR respLS=\"a\" respCP=\"1||1\"/></respLs>\n"
                            "  <v ans=\"A\" id=\"#10000007\" lto=\"Jos\xC3\xA9\" scr=\"1\"/>\n"
                            "  <v id=\"&#x23;1A\" ans=\"\xF0\x9F\x98\x80\"></v>\n"
                            " </p>\n <q><v id=\"9\"/></q>\n</ssn>\n";
    // Spoilers are single bytes, multi-byte sequences and short markup pieces, each of which can
    // break or harmlessly change the XML at a given place.
    const QList<QByteArray> spoilers{"<", ">", "&", "\"", "'", "/", "=", " ", "\t", "\n", "\r", QByteArray(1, '\0'),
                                   "\x7F", "\x80", "\xC3", "\xEF\xBF\xBE", "-", "]", ":", ";", "#", "x", "v", "p",
                                   "!", "?", "[", "\xC2\x85", "\xEF\xBB\xBF", "&#0;", "&#9;", "]]>", "--"};
    const QList<QByteArray> spoilt = spoiltBytes(base, spoilers);
    int taken = 0;
    for (const QByteArray &bytes : qAsConst(spoilt)) {
        expectSameOrDeclined(bytes, taken);
        // The helper's fatal failure only ends the helper, so the loop stops here at the first
        // copy read differently rather than reporting every later one.
        if (HasFatalFailure())
            return;
    }
    // More than 100 taken shows the scanner is not simply declining spoilt input; fewer than half
    // shows it is not taking most of them, since most spoilt copies are faults.
    EXPECT_GT(taken, 100);
    EXPECT_LT(taken, spoilt.size() / 2);
}
