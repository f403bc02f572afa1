/*
 * Tests the session files that VoteSessionStackExporter writes. Course gives each test a course
 * folder, a SessionFixture and a writer tied to the fixture's members. One test pins the exact
 * bytes of a small session. The reference namespace rebuilds the expected file from nothing, using
 * SessionRowsBuilder, QuestionElementBuilder and QXmlStreamWriter. expectSameAsReference compares
 * both the .xml and the .xraw file against that rebuild after each change, so whatever the writer
 * keeps between writes must never drift from a full rebuild. Other tests cover how the file grows,
 * the scoring settings, exports with no course or no question, and the fatal line written when a
 * stored question is gone.
 */
#include "sessionfixture.h"
#include "platform/xmlsafetext.h"
#include "sessionlog/clsxml.h"
#include "sessionlog/questionelementbuilder.h"
#include "sessionlog/sessionrowsbuilder.h"
#include "sessionlog/votesessionstackexporter.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamWriter>

#include <cstdio>
#include <memory>

namespace {

const IVoteConstants::VoteMode MC = IVoteConstants::MultipleChoice;
const IVoteConstants::VoteMode AN = IVoteConstants::ShortAnswer;

// A course "Biology 101" in a temporary working folder, its session named
// L1309231102, and the writer registered with the storing process.
struct Course
{
    // folder is declared before coursePath, so it already exists when the body calls
    // folder.filePath. mkpath creates the parent folders too.
    Course()
    {
        coursePath = folder.filePath(QStringLiteral("Classes/Biology 101"));
        QDir().mkpath(coursePath + QStringLiteral("/SessionData"));
        fixture.settings.setCurrentCoursePath(coursePath);
        fixture.settings.setSessionName(QStringLiteral("L1309231102"));
    }

    // The ".xraw" suffix gives the second copy, which the tests expect to match the .xml.
    QString sessionFile(const QString &suffix = QStringLiteral(".xml")) const
    {
        return coursePath + QStringLiteral("/SessionData/L1309231102") + suffix;
    }

    TempWorkingFolder folder;
    QString coursePath;
    SessionFixture fixture;
    // Declared after fixture, so the fixture members these pointers refer to are built first and
    // destroyed last.
    VoteSessionStackExporter writer{&fixture.stack, &fixture.process, &fixture.settings, &fixture.loans};
};

// Gives an empty array for a file it cannot open. That never matches a rebuilt reference, because
// the reference is asserted to be non-empty.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parse result is ignored. For a missing or malformed file the returned element is null, and
// countOf on it gives 0.
QDomElement rootOf(const QString &path, QDomDocument &doc)
{
    const QByteArray text = contentOf(path);
    doc.setContent(text);
    return doc.documentElement();
}

// Counts only direct children with that tag, not deeper ones.
int countOf(const QDomElement &parent, const QString &name)
{
    int count = 0;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        ++count;
    return count;
}

// The naming comments expected at the head of every session file, ending in the line of asterisks
// before the root element.
const char kCommentBlock[] =
    "<!--**************** Naming Convention **********-->\n"
    "<!--qn : Question Name-->\n"
    "<!--quuid : Question Universally Unique Identifier-->\n"
    "<!--resp : Response prefix-->\n"
    "<!--strt : Start Time-->\n"
    "<!--stp : Stop Time-->\n"
    "<!--isspp : is self paced polling-->\n"
    "<!--isap : is Anonymous polling-->\n"
    "<!--qType : Question Type-->\n"
    "<!--sig : Significiant Characters-->\n"
    "<!--idx : Question Index (SrNo)-->\n"
    "<!--cans : Correct answer-->\n"
    "<!--ssn : Session tag-->\n"
    "<!--v : Voting-->\n"
    "<!--ans : Final Response recorded-->\n"
    "<!--fans : first response-->\n"
    "<!--id : Clicker ID-->\n"
    "<!--scr : Score-->\n"
    "<!--fanst : Final answer time-->\n"
    "<!--att : Number of attempts-->\n"
    "<!--tm : Time-->\n"
    "<!--lto : Loaned clicker to-->\n"
    "<!--p : Polling tag name-->\n"
    "<!--part : Participation Points-->\n"
    "<!--perf : performance points-->\n"
    "<!--minrep : Minimum reply-->\n"
    "<!--ssnn : Session Name-->\n"
    "<!--anspt : Correct answer points-->\n"
    "<!--tscr : total score across polling questions for the student-->\n"
    "<!--isDel : flag to indicate whether the quesiton is deleted-->\n"
    "<!--MinPart_S : store the Participation Requirement setting as it was selected in Tallyo -> Scoring tab-->\n"
    "<!--spp : store information whether the session was an SPP session-->\n"
    "<!--akfile : store information about the answer key file used to run this SPP session-->\n"
    "<!--extra : store extra information required for future internal or external use-->\n"
    "<!--anypt : this tag will be used to store response any choice points-->\n"
    "<!--File naming convention : for example if the file name is 'L1309231102.xml'-->\n"
    "<!--L - Indication that this is a session log file the deleted session files will prefix with x-->\n"
    "<!--13 - Year-->\n"
    "<!--09 - Month-->\n"
    "<!--23 - Day-->\n"
    "<!--11 - Hour-->\n"
    "<!--02 - Minute-->\n"
    "<!--******************************************-->\n";

// The expected bytes after the comment block in the golden test. Voter 0012ABCD voted C and then
// A, so ans is A, fans is C and att is 2. tm and fanst are the firstTime 1.5 and lastTime 4.25 set
// in the test, written with two decimals. The resp_* counts give each option one final answer and
// its score.
const char kGoldenBody[] =
    "<ssn MinPart_S=\"at least 75% of the questions\" spp=\"false\" akfile=\"\" extra=\"\" ssnn=\"\" cdts=\"\" "
    "suuid=\"00000000-0000-0000-0000-000000000000\" perf=\"-1\" part=\"1\" minrep=\"0\">\n"
    " <p qn=\"Question 1\" idx=\"1\" qType=\"MC\" sig=\"16\" isspp=\"N\" isap=\"N\" isDel=\"N\" strt=\"11:02:05\" "
    "stp=\"11:03:10\" quuid=\"00000000-0000-0000-0000-000000000000\" cans=\"B\" anspt=\"1\" anypt=\"0\" "
    "resp_a=\"1||0.00\" resp_b=\"1||1.00\" resp_c=\"0||0.00\" resp_d=\"0||0.00\" resp_e=\"0||0.00\">\n"
    "  <v id=\"#0012ABCD\" lto=\"\" tscr=\"1\" ans=\"A\" scr=\"0.00\" fanst=\"4.25\" att=\"2\" fans=\"C\" tm=\"1.50\"/>\n"
    "  <v id=\"#1A2B3C0D\" lto=\"Ann Lee\" tscr=\"2\" ans=\"B\" scr=\"1.00\" fanst=\"3.00\" att=\"1\" fans=\"B\" "
    "tm=\"3.00\"/>\n"
    " </p>\n"
    "</ssn>\n";

QString utf16(std::initializer_list<ushort> units)
{
    const std::vector<ushort> data(units);
    return QString::fromUtf16(data.data(), int(data.size()));
}

// The session file as it was serialised before the writer kept anything
// between writes: every row rebuilt, every element built as a node and
// streamed through Qt's stream writer into a string, cleaned and encoded.
namespace reference {

// The root attributes that come first, in this order; all others follow sorted by name. The golden
// body's root shows the same order.
const QStringList kRootOrder = {
    ClsXml::qRoot_MinParticipationRequiredSetting_TG, ClsXml::qRoot_isSelfPacedSession_TG,
    ClsXml::qRoot_sppAnswerKeyFilePath_TG, ClsXml::qRoot_MiscInfo, ClsXml::qSessionName_TG,
    ClsXml::qRoot_CreatedDateAndTimeSignature_TG, ClsXml::Session_UUID, ClsXml::qPerf_TG, ClsXml::qPart_TG,
    ClsXml::qMinRep_TG};

// Gives a repeatable attribute order for the DOM root. removeOne skips names the element does not
// carry, so only attributes it has are written.
void writeDomAttributes(QXmlStreamWriter &out, const QDomElement &element)
{
    const QDomNamedNodeMap attributes = element.attributes();
    QStringList names;
    for (int i = 0; i < attributes.count(); ++i)
        names.append(attributes.item(i).nodeName());
    for (const QString &name : kRootOrder) {
        if (names.removeOne(name))
            out.writeAttribute(name, element.attribute(name));
    }
    names.sort();
    for (const QString &name : qAsConst(names))
        out.writeAttribute(name, element.attribute(name));
}

// A node without children is written as an empty element such as <v .../>. Attributes come out in
// their stored order, and children are written recursively.
void writeNode(QXmlStreamWriter &out, const XmlNode &node)
{
    if (node.children.isEmpty())
        out.writeEmptyElement(node.name);
    else
        out.writeStartElement(node.name);
    for (const auto &attribute : node.attributes)
        out.writeAttribute(attribute.first, attribute.second);
    for (const XmlNode &child : node.children)
        writeNode(out, child);
    if (!node.children.isEmpty())
        out.writeEndElement();
}

// Writes each top-level comment of doc as it stands. For any other top-level node it writes root's
// tag and attributes with the given children, ignoring what the DOM root itself holds. The text is
// then cleaned and encoded. A leading newline is removed and a final one added, so the bytes begin
// with the comment block and end like kGoldenBody.
QByteArray text(const QDomDocument &doc, const QDomElement &root, const QVector<XmlNode> &children)
{
    QString text;
    QXmlStreamWriter out(&text);
    out.setAutoFormatting(true);
    out.setAutoFormattingIndent(1);
    for (QDomNode node = doc.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isComment()) {
            out.writeComment(node.toComment().data());
            continue;
        }
        out.writeStartElement(root.tagName());
        writeDomAttributes(out, root);
        for (const XmlNode &child : children)
            writeNode(out, child);
        out.writeEndElement();
    }
    out.writeEndDocument();
    QByteArray bytes = XmlSafeText::clean(text).toUtf8();
    if (bytes.startsWith('\n'))
        bytes.remove(0, 1);
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    return bytes;
}

// A cap of -1 means session points are off. The files show this as the root's perf: -1 with
// default settings and 5 when max points is set to 5.
ScoringValues scoringOf(TallyoSettings &settings)
{
    ScoringValues scoring;
    scoring.cap = settings.getSessionPoints() ? settings.getMaxPoints() : -1.0f;
    scoring.participation = settings.getParticipationScore();
    scoring.correctPoints = settings.getPerformanceScore();
    scoring.anyPoints = settings.getPerformanceParticipation();
    scoring.requirement = settings.getParticipationRequirement();
    return scoring;
}

// Builds the expected file from the current stored state alone. An empty result means the rows
// could not be built. The session name is added only when it is not blank after trimming. Question
// n starts at column 3 + 6n: column 3 for the first question and 9 for the second.
QByteArray sessionFile(SessionFixture &fixture)
{
    SessionRowsBuilder builder(fixture.process, fixture.stack, scoringOf(fixture.settings), &fixture.loans);
    if (!builder.build())
        return QByteArray();
    QDomDocument doc;
    QDomElement root = fixture.startDocument(doc, builder);
    if (!fixture.process.storedSessionName().trimmed().isEmpty())
        root.setAttribute(ClsXml::qSessionName_TG, XmlSafeText::clean(fixture.process.storedSessionName()));
    const QuestionElementBuilder polls(builder.rows(), {}, false);
    QVector<XmlNode> children;
    for (int n = 0; n < QuestionElementBuilder::questionCount(builder.rows().questionRow); ++n)
        children.append(polls.build(3 + 6 * n));
    return text(doc, root, children);
}

} // namespace reference

// when labels each failure with the step that led to it.
void expectSameAsReference(Course &course, const char *when)
{
    const QByteArray expected = reference::sessionFile(course.fixture);
    ASSERT_FALSE(expected.isEmpty()) << when;
    EXPECT_EQ(contentOf(course.sessionFile()), expected) << when;
    EXPECT_EQ(contentOf(course.sessionFile(QStringLiteral(".xraw"))), expected) << when;
}

} // namespace

// 0012ABCD votes twice, C and then A; 1A2B3C0D is on loan to Ann Lee.
TEST(VoteSessionStackExporter, GoldenFileOfASmallClassSession)
{
    Course course;
    course.fixture.loans.loans.insert(QStringLiteral("1A2B3C0D"), QStringLiteral("Ann Lee"));
    course.fixture.poll(MC, false, {QStringLiteral("B")},
                        {{QStringLiteral("0012ABCD"), QStringLiteral("C")},
                         {QStringLiteral("1A2B3C0D"), QStringLiteral("B")},
                         {QStringLiteral("0012ABCD"), QStringLiteral("A")}});
    ASSERT_TRUE(QFile::exists(course.sessionFile()));

    // Fix the clock-dependent values so the file is the same on every run.
    Question &question = course.fixture.process.questions()[1];
    question.startTime = QStringLiteral("11:02:05");
    question.stopTime = QStringLiteral("11:03:10");
    question.precision = 16;
    Answer &first = course.fixture.process.answers()[1][QStringLiteral("0012ABCD")];
    first.firstTime = 1.5f;
    first.lastTime = 4.25f;
    Answer &second = course.fixture.process.answers()[1][QStringLiteral("1A2B3C0D")];
    second.firstTime = 3.0f;
    second.lastTime = 3.0f;
    // The rewrite after these edits is expected to return an empty string and to carry the new
    // times.
    EXPECT_EQ(course.writer.exportData(IVoteSessionStackExporter::xml), QString());

    const QByteArray text = contentOf(course.sessionFile());
    EXPECT_TRUE(text.startsWith(kCommentBlock));
    EXPECT_EQ(text, QByteArray(kCommentBlock) + kGoldenBody);
    EXPECT_EQ(contentOf(course.sessionFile(QStringLiteral(".xraw"))), text);
}

// Voter 22222222 first appears in question 2, but the rewrite also lists them under question 1
// with an empty ans. The second p carries idx 2.
TEST(VoteSessionStackExporter, EveryStoredQuestionRewritesTheWholeFile)
{
    Course course;
    course.fixture.poll(MC, false, {}, {{QStringLiteral("11111111"), QStringLiteral("A")}});
    QDomDocument doc;
    QDomElement root = rootOf(course.sessionFile(), doc);
    EXPECT_EQ(countOf(root, QStringLiteral("p")), 1);
    EXPECT_EQ(countOf(root.firstChildElement(QStringLiteral("p")), QStringLiteral("v")), 1);

    course.fixture.poll(MC, false, {}, {{QStringLiteral("22222222"), QStringLiteral("B")}});
    root = rootOf(course.sessionFile(), doc);
    ASSERT_EQ(countOf(root, QStringLiteral("p")), 2);
    const QDomElement firstPoll = root.firstChildElement(QStringLiteral("p"));
    EXPECT_EQ(countOf(firstPoll, QStringLiteral("v")), 2);
    const QDomElement lateVoter = firstPoll.firstChildElement(QStringLiteral("v")).nextSiblingElement();
    EXPECT_EQ(lateVoter.attribute(QStringLiteral("id")), QStringLiteral("#22222222"));
    EXPECT_EQ(lateVoter.attribute(QStringLiteral("ans")), QString());
    EXPECT_EQ(firstPoll.nextSiblingElement().attribute(QStringLiteral("idx")), QStringLiteral("2"));
    EXPECT_EQ(contentOf(course.sessionFile(QStringLiteral(".xraw"))), contentOf(course.sessionFile()));
}

// The expected numbers fit as follows: perf is the cap of 5, and anspt and anypt are 4 and 0.5.
// The right answer scores 4 + 0.5 = 4.50. Its total 4.5 + 2 = 6.5 is held to 5, while the wrong
// answer totals 0.5 + 2 = 2.5. A requirement setting of 3 appears as "100% of questions" with
// minrep 1.
TEST(VoteSessionStackExporter, ScoringComesFromTheCourseSettings)
{
    Course course;
    TallyoSettings &settings = course.fixture.settings;
    settings.setSessionPoints(true);
    settings.setMaxPoints(5);
    settings.setPerformanceScore(4);
    settings.setPerformanceParticipation(0.5f);
    settings.setParticipationScore(2);
    settings.setParticipationRequirement(3);
    course.fixture.poll(MC, false, {QStringLiteral("A")},
                        {{QStringLiteral("11111111"), QStringLiteral("A")}, {QStringLiteral("22222222"), QStringLiteral("B")}});
    QDomDocument doc;
    const QDomElement root = rootOf(course.sessionFile(), doc);
    EXPECT_EQ(root.attribute(QStringLiteral("perf")), QStringLiteral("5"));
    EXPECT_EQ(root.attribute(QStringLiteral("part")), QStringLiteral("2"));
    EXPECT_EQ(root.attribute(QStringLiteral("minrep")), QStringLiteral("1"));
    EXPECT_EQ(root.attribute(QStringLiteral("MinPart_S")), QStringLiteral("100% of questions"));
    const QDomElement poll = root.firstChildElement(QStringLiteral("p"));
    EXPECT_EQ(poll.attribute(QStringLiteral("anspt")), QStringLiteral("4"));
    EXPECT_EQ(poll.attribute(QStringLiteral("anypt")), QStringLiteral("0.5"));
    const QDomElement correct = poll.firstChildElement(QStringLiteral("v"));
    EXPECT_EQ(correct.attribute(QStringLiteral("scr")), QStringLiteral("4.50"));
    EXPECT_EQ(correct.attribute(QStringLiteral("tscr")), QStringLiteral("5"));
    EXPECT_EQ(correct.nextSiblingElement().attribute(QStringLiteral("tscr")), QStringLiteral("2.5"));
}

// Before any question exists, an export writes no file. A name passed to exportData replaces the
// session name for both files.
TEST(VoteSessionStackExporter, WritesNothingWithoutCourseOrQuestion)
{
    Course course;
    EXPECT_EQ(course.writer.exportData(IVoteSessionStackExporter::xml), QString());
    EXPECT_FALSE(QFile::exists(course.sessionFile()));

    course.fixture.poll(MC, false, {}, {{QStringLiteral("11111111"), QStringLiteral("A")}});
    course.writer.exportData(IVoteSessionStackExporter::xml, QStringLiteral("L9912312359"));
    EXPECT_TRUE(QFile::exists(course.coursePath + QStringLiteral("/SessionData/L9912312359.xml")));
    EXPECT_TRUE(QFile::exists(course.coursePath + QStringLiteral("/SessionData/L9912312359.xraw")));

    // Settings with no course path and no loans. The file is removed first, so the last check
    // shows this writer created nothing.
    TallyoSettings noCourse;
    VoteSessionStackExporter unset(&course.fixture.stack, &course.fixture.process, &noCourse, nullptr);
    QFile::remove(course.sessionFile());
    unset.exportData(IVoteSessionStackExporter::xml);
    EXPECT_FALSE(QFile::exists(course.sessionFile()));
}

// Because EXPECT_EXIT may run this test again in a child process, the folder for the error log
// travels through the environment. Only the process that finds the variable unset creates the
// folder. own keeps that folder alive until the parent has read the log.
TEST(VoteSessionStackExporterDeathTest, MissingStoredQuestionWritesTheFatalLine)
{
    // The child process re-runs this test; the folder for the error log is
    // handed to it through the environment so the parent can read it.
    std::unique_ptr<QTemporaryDir> own;
    QString shared = QString::fromUtf8(qgetenv("SESSIONLOG_ERRORLOG_DIR"));
    if (shared.isEmpty()) {
        own = std::make_unique<QTemporaryDir>();
        shared = own->path();
        qputenv("SESSIONLOG_ERRORLOG_DIR", shared.toUtf8());
    }
    Course course;
    course.fixture.poll(MC, false, {}, {{QStringLiteral("11111111"), QStringLiteral("A")}});
    // Removing question 1 while its answers stay stored is what leads to the exit with code 255.
    course.fixture.process.questions().remove(1);
    EXPECT_EXIT(
        {
            QDir::setCurrent(shared);
            course.writer.exportData(IVoteSessionStackExporter::xml);
        },
        ::testing::ExitedWithCode(255), "");
    // Clears the variable so later death tests create their own folder.
    qunsetenv("SESSIONLOG_ERRORLOG_DIR");
    EXPECT_EQ(contentOf(shared + QStringLiteral("/errorlog.txt")),
              QByteArray("Fatal: VoteSessionStackExporter::exportDataToCSV(): qsession not having session in "
                         "exportDataCSV\r\n\n"));
}

// Students type anything into a short-answer question and remotes may be
// lent to anyone: forbidden characters, broken surrogate pairs and
// non-ASCII names all go through both serialisers.
TEST(VoteSessionStackExporter, FileIsByteIdenticalToTheStreamWriterOutputAfterEveryQuestion)
{
    // Lowercase ids, a loaned name full of markup, and a session name holding a control character
    // all go through both writers. The file is compared after each question and after each later
    // change to the stored answers, the loans, the points, the correct answer and the anonymity.
    Course course;
    SessionFixture &f = course.fixture;
    f.settings.setPerformanceScore(2);
    f.settings.setPerformanceParticipation(0.5f);
    f.settings.setParticipationScore(1);
    f.loans.loans.insert(QStringLiteral("1A2B3C0D"), QStringLiteral("Zoë Ñúñez <\"&\">"));
    f.process.setStoredSessionName(QStringLiteral("Aula de revisão \x01 — 1º"));

    f.poll(MC, false, {QStringLiteral("B")},
           {{QStringLiteral("0012abcd"), QStringLiteral("C")},
            {QStringLiteral("1A2B3C0D"), QStringLiteral("B")},
            {QStringLiteral("0012abcd"), QStringLiteral("A")}});
    expectSameAsReference(course, "after question 1");

    // A short-answer question with two accepted answers, and typed text with padding, control
    // characters and markup.
    f.poll(AN, false, {QStringLiteral("paris|Lyon")},
           {{QStringLiteral("1A2B3C0D"), QStringLiteral("  Paris\t ")},
            {QStringLiteral("22222222"), QString::fromUtf8("S\xC3\xA3o \x01Paulo\x0b & <Rio>")},
            {QStringLiteral("33333333"), QStringLiteral("paris")}});
    expectSameAsReference(course, "after question 2");

    f.poll(MC, true, {QStringLiteral("A")},
           {{QStringLiteral("33333333"), QStringLiteral("A")}, {QStringLiteral("0012abcd"), QStringLiteral("D")}});
    expectSameAsReference(course, "after question 3");

    // Text no vote can carry, put into the stored answers directly.
    Answer &typed = f.process.answers()[2][QStringLiteral("22222222")];
    typed.lastAnswer = utf16({'a', 0xD800, 0x0002, 0xDC00, 'b', 0xDC00, 0xFFFE, 0xE9, 0xD83D});
    typed.firstAnswer = utf16({0xD83D, 0xDE00, 0x000C, '"', '\n'});
    // A loan added after that remote has voted, with a control character and a line break in the
    // name.
    f.loans.loans.insert(QStringLiteral("33333333"), QStringLiteral("Ana\x1f\r\nLi"));
    course.writer.exportData(IVoteSessionStackExporter::xml);
    expectSameAsReference(course, "after the answers changed");

    // Turning on session points with a cap of 4 changes the totals already written.
    f.settings.setPerformanceScore(3);
    f.settings.setSessionPoints(true);
    f.settings.setMaxPoints(4);
    course.writer.exportData(IVoteSessionStackExporter::xml);
    expectSameAsReference(course, "after the points changed");

    // Question 1's correct answer is changed and question 3 is made non-anonymous after they were
    // stored.
    f.process.questions()[1].correctAnswers = QStringLiteral("C");
    f.process.questions()[3].anonymous = false;
    course.writer.exportData(IVoteSessionStackExporter::xml);
    expectSameAsReference(course, "after the correct answer and the anonymity changed");
}
