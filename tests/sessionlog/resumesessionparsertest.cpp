/*
 * Tests ResumeSessionParser, which picks a course's session XML by name and loads its questions,
 * answers, response counts and loans back into the vote session stack and storing process.
 * ResumeCourse wires a temporary course folder, a SessionFixture and a parser together. It presets
 * a sentinel session name so each test can see whether a resume changed anything. Refusal cases
 * check the reason code and that nothing was loaded. The rewrite test polls through the real
 * writer, edits the file in the gradebook, resumes, exports again and compares each question
 * attribute by attribute.
 */
#include "gradebook/model/clssession.h"
#include "sessionfixture.h"
#include "sessionlog/resumesessionparser.h"
#include "sessionlog/votesessionstackexporter.h"
#include "support/tempworkingfolder.h"
#include "votemodel/ivotesession.h"
#include "votemodel/totalanswers.h"
#include "votemodel/voteelement.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <utime.h>

namespace {

// Temporary course "Classes/Chemistry" with an empty SessionData folder. The settings point at it
// and carry the sentinel name L0101010101.
struct ResumeCourse
{
    ResumeCourse()
    {
        coursePath = folder.filePath(QStringLiteral("Classes/Chemistry"));
        QDir().mkpath(coursePath + QStringLiteral("/SessionData"));
        fixture.settings.setCurrentCoursePath(coursePath);
        fixture.settings.setSessionName(QStringLiteral("L0101010101"));
    }

    QString write(const QString &name, const QByteArray &content) const
    {
        return folder.writeFile(QStringLiteral("Classes/Chemistry/SessionData/") + name, content);
    }

    // Loans are cleared first, so each call shows only the loans of the resumed file. reason is
    // the parser's out value.
    bool resume(int &reason)
    {
        loans.clear();
        return parser.checkForResumeFromXML(coursePath, loans, reason);
    }

    // Same steps as SessionFixture::poll, plus an optional precision. A precision of zero leaves
    // the session's own setting, and packet numbers start at 1 for each question.
    void poll(IVoteConstants::VoteMode mode, bool anonymous, const QStringList &correct,
              const QList<QPair<QString, QString>> &votes, unsigned int precision = 0)
    {
        const VoteSessionID id = fixture.stack.newVoteSession(mode, anonymous);
        IVoteSession *session = fixture.stack.pointToSession(id);
        if (precision)
            session->setPrecision(precision);
        session->setVoteStatus(IVoteSession::Running);
        unsigned char packet = 1;
        for (const auto &vote : votes)
            session->addVote(new VoteElement(boost::posix_time::microsec_clock::local_time(), vote.first.toStdString(),
                                             vote.second.toStdString(), mode, packet++, false, false, -1, 0));
        session->setVoteStatus(IVoteSession::Stopping);
        session->setVoteStatus(IVoteSession::Finished);
        for (const QString &answer : correct)
            session->setCorrectAnswer(answer);
        // Once a VoteSessionStackExporter has been created, this store goes through it, which is
        // how the rewrite test gets its file.
        fixture.process.storeData(QString());
    }

    TempWorkingFolder folder;
    QString coursePath;
    SessionFixture fixture;
    // Declared after fixture because it holds pointers into it, and members are initialized in
    // declaration order.
    ResumeSessionParser parser{&fixture.settings, &fixture.process, &fixture.stack};
    QMap<QString, QString> loans;
};

// Builds "<ssn root>body</ssn>" as UTF-8. root is inserted as raw text, so an empty root only
// leaves a trailing space in the start tag.
QByteArray session(const QString &root, const QString &body)
{
    return (QStringLiteral("<ssn ") + root + QStringLiteral(">") + body + QStringLiteral("</ssn>")).toUtf8();
}

TEST(ResumeSessionParserTest, NamesAndNewestFileByName)
{
    // The session name is the file name without its folder and .xml. Remote IDs lose the "#" and
    // all spaces, and ten-character IDs are kept whole.
    EXPECT_EQ(ResumeSessionParser::retrieveSessionNameFromXML("/a/b/SessionData/L1309231102.xml"), "L1309231102");
    EXPECT_EQ(ResumeSessionParser::remoteIdOf(" #0012 ABCD "), "0012ABCD");
    EXPECT_EQ(ResumeSessionParser::remoteIdOf("#1234567890"), "1234567890");

    ResumeCourse course;
    const QString newer = course.write("L1309240900.xml", session("", "<p idx=\"1\"/>"));
    const QString older = course.write("L1309231102.xml", session("", "<p idx=\"1\"/><p idx=\"2\"/>"));
    // The older-named file gets a fixed modification time later than the other file's. Picking
    // L1309240900 therefore shows that the choice follows the name, not the time.
    utimbuf times{2000000000, 2000000000};
    utime(QFile::encodeName(older).constData(), &times);
    Q_UNUSED(newer)
    int reason = -1;
    ASSERT_TRUE(course.resume(reason));
    EXPECT_EQ(reason, 0);
    // The file with the newer name wins, and its one question is loaded instead of the other
    // file's two.
    EXPECT_EQ(course.fixture.settings.getSessionName(), "L1309240900");
    EXPECT_EQ(course.fixture.process.questions().size(), 1);
}

TEST(ResumeSessionParserTest, NothingToResume)
{
    const struct
    {
        const char *name;
        QByteArray content;
        int reason;
    } cases[] = {
        {"xL1309231102.xml", session("", "<p idx=\"1\"/>"), 1},
        {"L1309231102.xraw", session("", "<p idx=\"1\"/>"), 1},
        {"L1309231102.xml", session("spp=\"TRUE\"", "<p idx=\"1\"/>"), 2},
        {"L1309231102.xml", session("spp=\" true \"", "<p idx=\"1\"/>"), 2},
        // Not parsed whole, or numbered other than 1 to N: a rewrite would lose questions.
        {"L1309231102.xml", "<ssn><p idx=\"1\"><v id=\"#1\" ans=\"A\"/></p><p idx=\"2\"><v id=", 1},
        {"L1309231102.xml", session("", "<p idx=\"1\"/><p idx=\"3\"/>"), 1},
        {"L1309231102.xml", session("", "<p idx=\"1\"/><p idx=\"1\"/>"), 1},
    };
    // Reason 1 means no usable file: the name lacks the leading L, the suffix is not .xml, or the
    // content cannot be taken whole with idx running 1 to N. Reason 2 means spp is true, in any
    // letter case and with surrounding spaces.
    for (const auto &c : cases) {
        ResumeCourse course;
        course.write(QString::fromUtf8(c.name), c.content);
        int reason = -1;
        EXPECT_FALSE(course.resume(reason)) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name << " " << c.content.constData();
        // A refused resume changes nothing: the sentinel name stays, and there are no questions
        // and no vote sessions.
        EXPECT_EQ(course.fixture.settings.getSessionName(), "L0101010101");
        EXPECT_TRUE(course.fixture.process.questions().isEmpty());
        EXPECT_EQ(course.fixture.stack.getLastVoteSessionID(), 0u);
    }
    // An empty SessionData folder also gives reason 1.
    ResumeCourse empty;
    int reason = -1;
    EXPECT_FALSE(empty.resume(reason));
    EXPECT_EQ(reason, 1);
}

TEST(ResumeSessionParserTest, QuestionsVotersAndLoans)
{
    ResumeCourse course;
    course.write("L1309231102.xml",
                 session("", "<p idx=\"1\" qType=\"NU\" isap=\"Y\" sig=\"3\"><respLs><respR respLS=\"12\" respS=\"12\" respCP=\"1||0.00\"/>"
                             "<respR respLS=\"15\" respS=\"15\" respCP=\"2||0.00\"/></respLs>"
                             "<v id=\"#0000000A\" ans=\"%ap%\" scr=\"0.00\" att=\"1\" fans=\"%ap%\"/>"
                             "<v id=\"#0000000B\" ans=\"%ap%\" scr=\"0.00\" att=\"1\"/><v id=\"#0000000C\" ans=\"%ap%\" att=\"1\"/></p>"
                             "<p idx=\"2\" qType=\"LA\" isap=\"y\" isDel=\"Y\" cans=\"OK\" strt=\"10:00\" stp=\"10:01\">"
                             "<v id=\"#0012ABCD\" ans=\"fine\" lto=\"Joe\" att=\"2\" fanst=\"1.5\" tm=\"0.5\" fans=\"ok\" scr=\"1.00\"/>"
                             "<v id=\"#0000000E\" ans=\"\"/><v id=\"#ABCDEF0123\" ans=\"long\" att=\"1\"/></p>"
                             "<p idx=\"3\" qType=\"MC\" cans=\"B\" quuid=\"11111111-2222-3333-4444-555555555555\">"
                             "<v id=\"#0000000A\" ans=\"B\" att=\"1\" scr=\"1.00\"/><v id=\"#0012ABCD\" ans=\"C\" lto=\"Jane\" att=\"1\"/></p>"));
    int reason = -1;
    ASSERT_TRUE(course.resume(reason));
    VoteSessionStackProcess &process = course.fixture.process;
    // 0012ABCD is lent to Joe in question 2 and to Jane in question 3, and the later loan is kept.
    EXPECT_EQ(course.loans.value("0012ABCD"), "Jane");

    const Question anonymous = process.questions().value(1);
    // isap "Y" marks question 1 anonymous, and sig gives its precision of 3.
    EXPECT_TRUE(anonymous.anonymous);
    EXPECT_EQ(anonymous.precision, 3);
    // Masked %ap% answers are loaded as "0".
    EXPECT_EQ(process.answers().value(1).value("0000000A").lastAnswer, "0");
    EXPECT_EQ(process.answers().value(1).value("0000000A").firstAnswer, "0");
    // The counts come from the response values, not from the masked votes.
    EXPECT_EQ(process.answerSummary().value(1).value("12"), 1u);
    // respCP "2||0.00" gives response 15 a count of 2.
    EXPECT_EQ(process.answerSummary().value(1).value("15"), 2u);
    IVoteSession *first = course.fixture.stack.pointToSession(1);
    ASSERT_NE(first, nullptr);
    // The anonymous session is restored with no accepted votes.
    EXPECT_TRUE(first->acceptedVotesSnapshot().isEmpty());

    const Question longAnswer = process.questions().value(2);
    // Question 2 has isap "y" and is expected not to be anonymous, so only an upper-case Y counts.
    // isDel "Y" marks it deleted.
    EXPECT_FALSE(longAnswer.anonymous);
    EXPECT_TRUE(longAnswer.deleted);
    EXPECT_EQ(longAnswer.mode, "LA");
    EXPECT_EQ(longAnswer.startTime, "10:00");
    const Answer lent = process.answers().value(2).value("0012ABCD");
    EXPECT_EQ(lent.lastAnswer, "fine");
    EXPECT_EQ(lent.attempts, 2);
    // fanst becomes lastTime, fans becomes firstAnswer and att becomes attempts.
    EXPECT_FLOAT_EQ(lent.lastTime, 1.5f);
    EXPECT_EQ(lent.firstAnswer, "ok");
    // A voter with an empty ans gets no answer entry but is still counted in remoteAnswerCounts.
    EXPECT_FALSE(process.answers().value(2).contains("0000000E"));
    EXPECT_TRUE(course.fixture.stack.remoteAnswerCounts().contains("0000000E"));
    EXPECT_TRUE(process.answers().value(2).contains("ABCDEF0123"));

    // quuid is parsed into a QUuid, and cans becomes the correct answers.
    EXPECT_EQ(process.questions().value(3).questionUuid, QUuid("11111111-2222-3333-4444-555555555555"));
    EXPECT_EQ(process.questions().value(3).correctAnswers, "B");
    // The counter, the last vote session ID and the resume flag all reflect the three loaded
    // questions.
    EXPECT_EQ(process.questionCounter(), 3);
    EXPECT_EQ(course.fixture.stack.getLastVoteSessionID(), 3u);
    EXPECT_TRUE(course.fixture.stack.getResumeSession());
    EXPECT_EQ(process.answers().value(3).value("0000000A").usedAnswer, "B");
}

// Flattens each p into one string so two documents can be compared question by question. The
// string holds nine fixed attributes in order, then the resp_ attributes, the respR counts and the
// v attributes. When name is given, it receives the root's ssnn.
QStringList describe(const QByteArray &bytes, QString *name = nullptr)
{
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(bytes));
    if (name)
        *name = doc.documentElement().attribute("ssnn");
    QStringList out;
    for (QDomElement p = doc.documentElement().firstChildElement("p"); !p.isNull(); p = p.nextSiblingElement("p")) {
        QStringList attributes;
        for (const char *key : {"idx", "qType", "sig", "isap", "isDel", "cans", "quuid", "strt", "stp"})
            attributes << p.attribute(key);
        const QDomNamedNodeMap all = p.attributes();
        for (int i = 0; i < all.count(); ++i) {
            if (all.item(i).nodeName().startsWith("resp_"))
                attributes << all.item(i).nodeName() + "=" + all.item(i).nodeValue();
        }
        for (QDomElement r = p.firstChildElement("respLs").firstChildElement("respR"); !r.isNull();
             r = r.nextSiblingElement("respR"))
            attributes << r.attribute("respS") + "=" + r.attribute("respCP");
        for (QDomElement v = p.firstChildElement("v"); !v.isNull(); v = v.nextSiblingElement("v"))
            attributes << v.attribute("id") + ":" + v.attribute("ans") + ":" + v.attribute("fans") + ":"
                              + v.attribute("att") + ":" + v.attribute("scr") + ":" + v.attribute("tscr");
        // Sorting everything after the nine fixed entries makes the comparison ignore the order of
        // attributes and child elements.
        std::sort(attributes.begin() + 9, attributes.end());
        out << attributes.join(QLatin1Char(' '));
    }
    return out;
}

// A file the real writer made, edited in the gradebook, resumed and written
// again before any new question reads back the same.
TEST(ResumeSessionParserTest, RewriteKeepsTheFile)
{
    ResumeCourse course;
    course.fixture.settings.setSessionName(QStringLiteral("L1309231102"));
    course.fixture.settings.setPerformanceScore(1.0f);
    course.fixture.settings.setPerformanceParticipation(0.5f);
    // From here on storeData writes through this exporter, which the existence check after the
    // polls relies on.
    VoteSessionStackExporter writer{&course.fixture.stack, &course.fixture.process, &course.fixture.settings, nullptr};
    // Four questions: multiple choice with B correct, an anonymous one with no correct answer, a
    // numeric one with precision 2, and a question with a single vote.
    course.poll(IVoteConstants::MultipleChoice, false, {"B"}, {{"1A2B3C4D", "A"}, {"5E6F7A8B", "B"}, {"0A0B0C0D", "B"}});
    course.poll(IVoteConstants::MultipleChoice, true, {}, {{"1A2B3C4D", "C"}, {"5E6F7A8B", "C"}, {"0A0B0C0D", "D"}});
    course.poll(IVoteConstants::Numeric, false, {"3.1"}, {{"1A2B3C4D", "3.14"}, {"5E6F7A8B", "3.19"}, {"0A0B0C0D", "2.5"}},
                2);
    course.poll(IVoteConstants::MultipleChoice, false, {}, {{"5E6F7A8B", "E"}});
    const QString path = course.coursePath + QStringLiteral("/SessionData/L1309231102.xml");
    ASSERT_TRUE(QFile::exists(path));
    {
        // The gradebook deletes question 4 and renames the session in the file. The block ends the
        // gradebook object's lifetime before the file is read back.
        clsSession gradebook(1, path, course.coursePath, QStringLiteral("L1309231102.xml"));
        ASSERT_TRUE(gradebook.deleteQuestion(4));
        ASSERT_TRUE(gradebook.setSessionName(QStringLiteral("Lab day")));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray edited = file.readAll();
    file.close();

    // Both reInit calls empty the in-memory state, so everything that follows comes only from the
    // edited file.
    course.fixture.process.reInit();
    course.fixture.stack.reInit();
    int reason = -1;
    ASSERT_TRUE(course.resume(reason));
    ASSERT_TRUE(writer.exportDataToXML(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rewritten = file.readAll();
    QString nameBefore;
    QString nameAfter;
    const QStringList before = describe(edited, &nameBefore);
    const QStringList after = describe(rewritten, &nameAfter);
    // The gradebook's session name survives both the resume and the rewrite. All four questions,
    // the deleted one included, must come out identical.
    EXPECT_EQ(nameAfter, QStringLiteral("Lab day"));
    ASSERT_EQ(after.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(after.at(i), before.at(i)) << "question " << i + 1;
}

} // namespace
