/*
 * Tests the editing methods of clsSession against session XML files written into a scratch course
 * folder: each test writes a file, constructs a session on it, calls one or more edits, then reads
 * the stored bytes back through QDomDocument, QXmlStreamReader or libxml2 to check what was
 * written. The helpers at the top parse bytes and pick elements by tag or by question index, and
 * the EditsTest fixture owns the folder, the current file path and the session. Later tests drive
 * the refusal paths: a full disk, a truncated or undecodable file, unkeepable character
 * references, DOCTYPE internal subsets and other encodings. In each of them a refused edit must
 * return false, leave the bytes as they were and, where checked, write its reason to errorlog.txt.
 */
#include "gradebook/model/clssession.h"
#include "sessionfiles.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

// Session file name used by load, stored and every course.read(kName); the deleted copy in
// DeleteSessionReplacesOlderDeletedCopy is this name with an x in front.
const QString kName = QStringLiteral("L1309231102.xml");

// A parse failure is recorded with the bytes printed, but the empty document is still returned, so
// later lookups on it find nothing and their checks fail instead of the test crashing.
QDomDocument parse(const QByteArray &bytes)
{
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(bytes)) << bytes.constData();
    return doc;
}

// Copies every element with the tag, at any depth and in document order, out of the QDomNodeList
// so callers can use a range-for and count or take first().
QList<QDomElement> all(const QDomDocument &doc, const QString &name)
{
    QList<QDomElement> found;
    const QDomNodeList list = doc.elementsByTagName(name);
    for (int i = 0; i < list.size(); ++i)
        found.append(list.at(i).toElement());
    return found;
}

// The first p whose idx attribute parses to the number; a missing or non-numeric idx reads as 0
// through toInt.
QDomElement question(const QDomDocument &doc, int idx)
{
    for (const QDomElement &p : all(doc, QStringLiteral("p"))) {
        if (p.attribute(QStringLiteral("idx")).toInt() == idx)
            return p;
    }
    // A null element when no question matches, so attribute() on it yields empty strings and
    // firstChildElement() a null element.
    return QDomElement();
}

// Makes every write larger than a few bytes fail, as a full disk would;
// unlike file permissions it holds for root too.
class FileSizeLimit
{
public:
    // Saves the current limit and the SIGXFSZ handler, then ignores the signal: without that, a
    // write past the limit would end the test process instead of failing. Only the soft limit is
    // lowered, so the destructor can raise it back.
    FileSizeLimit()
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        // Sixteen bytes is less than any session file the edits write, so each write fails.
        limit.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the handler, so no write in between can raise SIGXFSZ with its
    // default action still in place.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    // Limit as it was at construction, put back by the destructor.
    rlimit m_previous{};
    void (*m_handler)(int) = nullptr;
};

// Fixture shared by the tests below: course is the scratch folder, path the file the current
// session reads, session the object under test.
struct EditsTest : ::testing::Test
{
    // Writes the file from root (attributes for the session element) and body (its children), then
    // builds session number 2 on it. The previous session is replaced, so a pointer from an
    // earlier load must not be used after the next one.
    clsSession *load(const QString &root, const QString &body)
    {
        path = course.write(kName, root, body);
        session.reset(new clsSession(2, path, course.course(), kName));
        return session.get();
    }
    // Reads the file from disk on every call, so checks see what an edit wrote, not what the
    // session holds in memory.
    QDomDocument stored() { return parse(course.read(kName)); }

    CourseFolder course;
    QString path;
    std::unique_ptr<clsSession> session;
};

// Question 1 is numeric with 8 figures, three correct answers that repeat 3.1, and four votes, one
// of them not a number; questions 2 to 5 have no votes and cover a numeric question without sig, a
// short answer with sig 16, AN_QUIZ and a question without a type.
const QString kNumeric = QStringLiteral(
    "<p idx=\"1\" qType=\"NU\" sig=\"8\" cans=\"3.1|3.1|2.7\" anspt=\"2\" anypt=\"1\">"
    "<v id=\"#1\" ans=\"3.14159\"/><v id=\"#2\" ans=\"3.14\"/><v id=\"#3\" ans=\"2.71828\"/><v id=\"#4\" ans=\"abc\"/>"
    "<respLs><respR respLS=\"x\" respCP=\"1||9\"/></respLs></p>"
    "<p idx=\"2\" qType=\"NU\"/><p idx=\"3\" qType=\"AN\" sig=\"16\"/><p idx=\"4\" qType=\"AN_QUIZ\"/><p idx=\"5\"/>");

TEST_F(EditsTest, SignificantFiguresOfNumericQuestions)
{
    clsSession *s = load(QString(), kNumeric);
    // Figure counts as read back: a numeric question without sig reads 8, while the short-answer
    // ones, the untyped one and the unknown index 9 all read 16.
    const struct
    {
        int idx;
        int value;
    } sig[] = {{1, 8}, {2, 8}, {3, 16}, {4, 16}, {5, 16}, {9, 16}};
    for (const auto &c : sig)
        EXPECT_EQ(s->getSigCharacters(c.idx), c.value) << c.idx;

    // With 2 figures, 3.14159 and 3.14 both become 3.1, 2.71828 becomes 2.7, and abc counts as 0.
    // The rows come out with counts 1, 1 and 2, and the old row for x is gone. A correct row
    // scores anspt 2 plus anypt 1, that is 3, and a wrong one 1. The repeated 3.1 in cans
    // collapses to 3.1|2.7, and student #2, who answered 3.14, now scores 3.
    EXPECT_TRUE(s->setSigCharacters(1, 2));
    const QDomElement p = question(stored(), 1);
    EXPECT_EQ(p.attribute("sig"), "2");
    EXPECT_EQ(responseRows(p), QStringList({"0/0/1||1", "2.7/2.7/1||3", "3.1/3.1/2||3"}));
    EXPECT_EQ(p.attribute("cans"), "3.1|2.7");
    EXPECT_DOUBLE_EQ(s->studentScores.value("#2").value(clsSession::student_Score), 3.0);

    // Setting the count a question already has, or setting one on a question without votes,
    // returns true and must leave the bytes exactly as they were.
    const QByteArray before = course.read(kName);
    EXPECT_TRUE(s->setSigCharacters(1, 2));
    EXPECT_TRUE(s->setSigCharacters(2, 3));  // no votes: nothing written
    EXPECT_EQ(course.read(kName), before);
}

TEST_F(EditsTest, SignificantCharactersOfShortAnswers)
{
    // One short-answer question with the correct answer PAR, answered Paris, PARIS with a trailing
    // space, and Rome.
    clsSession *s = load(QString(), QStringLiteral("<p idx=\"1\" qType=\"AN\" sig=\"16\"><cansLs><cansR cans=\"PAR\"/></cansLs>"
                                                   "<v id=\"#1\" ans=\"Paris\"/><v id=\"#2\" ans=\"PARIS \"/>"
                                                   "<v id=\"#3\" ans=\"Rome\"/></p>"));
    // Cut to 3 characters, the answers become Par, PAR and Rom. The rows group them
    // case-insensitively (two votes for PAR, one for ROM), the full answers move into ansO, the
    // single cansR is kept and the question now reports 3.
    EXPECT_TRUE(s->setSigCharactersForAN(QString(), 1, 3));
    QDomElement p = question(stored(), 1);
    EXPECT_EQ(responseRows(p), QStringList({"PAR/par/2,0.00", "ROM/rom/1,0.00"}));
    QStringList cut;
    QStringList whole;
    for (const QDomElement &v : all(stored(), "v")) {
        cut << v.attribute("ans");
        whole << v.attribute("ansO");
    }
    EXPECT_EQ(cut, QStringList({"Par", "PAR", "Rom"}));
    EXPECT_EQ(whole, QStringList({"Paris", "PARIS ", "Rome"}));
    EXPECT_EQ(all(stored(), "cansR").size(), 1);
    EXPECT_EQ(s->getSigCharacters(1), 3);

    // Raising the count to 5 cuts again from the full answers kept in ansO, not from the
    // 3-character ones: PARIS comes back without its trailing space and Rome stays whole at 4
    // characters.
    EXPECT_TRUE(s->setSigCharactersForAN(QString(), 1, 5));
    cut.clear();
    for (const QDomElement &v : all(stored(), "v"))
        cut << v.attribute("ans");
    EXPECT_EQ(cut, QStringList({"Paris", "PARIS", "Rome"}));
    // A question without sig, or an unknown index, is copied unchanged but the file is still written.
    EXPECT_TRUE(s->setSigCharactersForAN(QString(), 9, 2));
}

// Deleting moves the live file onto the x-prefixed name, replacing a copy that is already there.
TEST_F(EditsTest, DeleteSessionReplacesOlderDeletedCopy)
{
    load(QString(), QStringLiteral("<p idx=\"1\"/>"));
    // A different older copy is written first, so the byte comparison below shows it was replaced,
    // not kept.
    course.write(QStringLiteral("xL1309231102.xml"), QStringLiteral("old=\"1\""), QString());
    const QByteArray live = course.read(kName);
    EXPECT_TRUE(session->deleteSession());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(course.read(QStringLiteral("xL1309231102.xml")), live);
    // A second attempt has nothing to move and says so.
    EXPECT_FALSE(session->deleteSession());
}

// Votes for one remote stored in several forms: with leading zeros, with surrounding spaces, in
// lower case, and a non-hex name with and without a zero.
TEST_F(EditsTest, RemoveClickerMatchesBothFormsIgnoringCase)
{
    clsSession *s = load(QString(), QStringLiteral("<p idx=\"1\"><v id=\"#000012AB\" ans=\"A\"/><v id=\"#12AB\" ans=\"A\"/>"
                                                   "<v id=\" #1234abcd \" ans=\"A\"/><v id=\"#55\" ans=\"A\"/></p>"
                                                   "<p idx=\"2\"><v id=\"#DEVICE1234\" ans=\"A\"/><v id=\"#0DEVICE1234\" ans=\"A\"/></p>"));
    // 12AB removes both #000012AB and #12AB; #1234ABCD removes the lower-case, space-padded one;
    // device1234 removes #DEVICE1234 but leaves #0DEVICE1234. Only #55 and #0DEVICE1234 remain,
    // which is the student count of 2.
    EXPECT_TRUE(s->removeClicker(QStringLiteral("12AB")));
    EXPECT_TRUE(s->removeClicker(QStringLiteral("#1234ABCD")));
    EXPECT_TRUE(s->removeClicker(QStringLiteral("device1234")));
    QStringList left;
    for (const QDomElement &v : all(stored(), "v"))
        left << v.attribute("id");
    EXPECT_EQ(left, QStringList({"#55", "#0DEVICE1234"}));
    EXPECT_EQ(s->numberOfStudents(), 2);
    const QByteArray before = course.read(kName);
    // An ID nobody used still returns true. The check compares the parsed content rather than the
    // bytes, so the file may be written again as long as it says the same thing.
    EXPECT_TRUE(s->removeClicker(QStringLiteral("FFFF")));
    EXPECT_EQ(parse(course.read(kName)).toString(), parse(before).toString());
}

// The two-ID overload takes the file path. The ID with quotes and an or-expression must match only
// a vote with exactly that text: it and #1 go, and #2, which neither names, stays.
TEST_F(EditsTest, RemoveClickerByStylesheetBindsTheIds)
{
    load(QString(), QStringLiteral("<p idx=\"1\"><v id=\"#1\" ans=\"A\"/><v id=\"#x' or '1'='1\" ans=\"A\"/>"
                                   "<v id=\"#2\" ans=\"B\"/></p>"));
    EXPECT_TRUE(session->removeClicker(path, QStringLiteral("#x' or '1'='1"), QStringLiteral("#1")));
    QStringList left;
    for (const QDomElement &v : all(stored(), "v"))
        left << v.attribute("id");
    EXPECT_EQ(left, QStringList({"#2"}));
    // A null ID matches nothing, as an empty one does.
    EXPECT_TRUE(session->removeClicker(path, QString(), QString()));
    EXPECT_EQ(all(stored(), "v").size(), 1);
    // One ID with a null second one removes just that remote, leaving no votes.
    EXPECT_TRUE(session->removeClicker(path, QStringLiteral("#2"), QString()));
    EXPECT_TRUE(all(stored(), "v").isEmpty());
}

// Loan marks in several cases and spacings (s1, S1 with spaces, S1) across two questions, plus a
// vote without a mark.
TEST_F(EditsTest, RemoveStudentLoanClearsEveryMark)
{
    clsSession *s = load(QString(), QStringLiteral("<p idx=\"1\"><v id=\"#1\" ans=\"A\" lto=\"s1\"/><v id=\"#2\" ans=\"A\" lto=\" S1 \"/>"
                                                   "<v id=\"#3\" ans=\"A\"/></p><p idx=\"2\"><v id=\"#1\" ans=\"A\" lto=\"S1\"/></p>"));
    const QByteArray before = course.read(kName);
    // An empty name and a name nobody has both return true without changing a byte.
    EXPECT_TRUE(s->removeStudentLoanInfo(QString()));
    EXPECT_TRUE(s->removeStudentLoanInfo(QStringLiteral("nobody")));
    EXPECT_EQ(course.read(kName), before);
    // S1 clears every mark whatever its case or surrounding spaces, and the session's loanClickers
    // map empties with them.
    EXPECT_TRUE(s->removeStudentLoanInfo(QStringLiteral("S1")));
    for (const QDomElement &v : all(stored(), "v"))
        EXPECT_TRUE(v.attribute("lto").isEmpty());
    EXPECT_TRUE(s->loanClickers.isEmpty());
}

// Eight questions, question 4 deleted, so seven are live. The multiple-choice votes are stored
// partly in the older comma form, the numeric question has two rows for 3.2 and one with an empty
// value, and the short-answer list is empty.
TEST_F(EditsTest, SessionScoringRewritesEveryResponse)
{
    clsSession *s = load(QStringLiteral("part=\"1\" perf=\"5\""),
                         QStringLiteral("<p idx=\"1\" qType=\"MC\" cans=\"A|C\" resp_a=\"3,1.00\" resp_b=\"2||0\" resp_c=\"1||0\"/>"
                                        "<p idx=\"2\" qType=\"NU\" sig=\"2\" cans=\"3.1\"><respLs><respR respLS=\"3.14\" respCP=\"2||0\"/>"
                                        "<respR respLS=\"3.2\" respCP=\"1||0\"/><respR respLS=\"3.2\" respCP=\"5||0\"/>"
                                        "<respR respLS=\"\" respCP=\"1||0\"/></respLs></p>"
                                        "<p idx=\"3\" qType=\"AN\"><respLs/></p>"
                                        "<p idx=\"4\" isDel=\"Y\" resp_a=\"1||0\"/><p idx=\"5\"/><p idx=\"6\"/><p idx=\"7\"/><p idx=\"8\"/>"));
    // With 2 points for a correct answer and 1 for any: 75% of 7 live questions is 5.25, stored as
    // minrep 5, and perf takes the last argument, 0. The correct answers A and C score 3.00 and B
    // scores 1.00, all in the || form; at 2 figures 3.14 reads 3.1, which is correct. Of the two
    // 3.2 rows one remains, with the later count 5, and the row with an empty value goes. The
    // empty list is removed, and deleted question 4 is rescored too.
    EXPECT_TRUE(s->setSessionScoring(2, 1, QStringLiteral("at least 75% of the questions"), -1, 0));
    const QDomDocument doc = stored();
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.attribute("minrep"), "5");
    EXPECT_EQ(root.attribute("perf"), "0.00");
    EXPECT_EQ(root.attribute("part"), "1");
    EXPECT_EQ(root.attribute("MinPart_S"), "at least 75% of the questions");
    const QDomElement mc = question(doc, 1);
    EXPECT_EQ(mc.attribute("resp_a"), "3||3.00");
    EXPECT_EQ(mc.attribute("resp_b"), "2||1.00");
    EXPECT_EQ(mc.attribute("resp_c"), "1||3.00");
    EXPECT_EQ(mc.attribute("anspt"), "2.00");
    EXPECT_EQ(mc.attribute("anypt"), "1.00");
    EXPECT_EQ(responseRows(question(doc, 2)), QStringList({"3.14/3.14/2||3.00", "3.2/3.2/5||1.00"}));
    EXPECT_TRUE(question(doc, 3).firstChildElement("respLs").isNull());
    EXPECT_EQ(question(doc, 4).attribute("resp_a"), "1||1.00");

    // all but one question gives 7 - 1 = 6. Any-points is 0, so a correct answer scores exactly
    // 1000.5, written with a group separator, and perf becomes 3.00.
    EXPECT_TRUE(s->setSessionScoring(1000.5, 0, QStringLiteral("all but one question"), 2, 3));
    EXPECT_EQ(stored().documentElement().attribute("minrep"), "6");
    EXPECT_EQ(question(stored(), 1).attribute("resp_a"), "3||1,000.50");
    EXPECT_EQ(stored().documentElement().attribute("perf"), "3.00");
}

TEST_F(EditsTest, ResponsePoints)
{
    clsSession *s = load(QString(), QStringLiteral("<p idx=\"1\" resp_a=\"3,1.00\"/><p idx=\"2\" qType=\"AN\"><respLs>"
                                                   "<respR respLS=\"par\" respCP=\"2||1.00\"/><respR respLS=\"par\" respCP=\"1||1.00\"/>"
                                                   "</respLs></p>"));
    // An unknown question, an upper-case letter and a letter without a resp_z attribute all return
    // true and leave the bytes untouched, so the letter must match the attribute's case.
    const QByteArray before = course.read(kName);
    EXPECT_TRUE(s->setResponsePoints(9, "a", 2, false));
    EXPECT_TRUE(s->setResponsePoints(1, "A", 2, false));
    EXPECT_TRUE(s->setResponsePoints(1, "z", 2, false));
    EXPECT_EQ(course.read(kName), before);
    // The lower-case letter sets the points of resp_a and rewrites the older comma form with ||.
    EXPECT_TRUE(s->setResponsePoints(1, "a", 2, false));
    EXPECT_EQ(question(stored(), 1).attribute("resp_a"), "3||2.00");
    // For a short answer every row with that response, here both par rows, takes the new points.
    EXPECT_TRUE(s->setResponsePoints(2, "par", 1, false));
    EXPECT_EQ(responseRows(question(stored(), 2)), QStringList({"/par/2||1.00", "/par/1||1.00"}));
}

TEST_F(EditsTest, CorrectAnswerMovesPoints)
{
    clsSession *s = load(QString(), QStringLiteral(
        "<p idx=\"1\" qType=\"MC\" cans=\"B\" anspt=\"2.00\" anypt=\"1.00\" resp_b=\"4||3.00\" resp_c=\"2,1.00\"/>"
        "<p idx=\"2\" qType=\"AN\" cans=\"PAR\" anspt=\"2\" anypt=\"1\"><cansLs><cansR cans=\"PAR\"/></cansLs>"
        "<respLs><respR respLS=\"par\" respCP=\"3||3.00\"/><respR respLS=\"rom\" respCP=\"1||1.00\"/></respLs></p>"
        "<p idx=\"3\" qType=\"XX\" cans=\"\" anspt=\"2\"/>"));
    // b names B, which is already correct, so nothing is written, and the comparison of answers
    // ignores case.
    const QByteArray before = course.read(kName);
    EXPECT_TRUE(s->setCorrectAnswer(1, {{"b", -1.0}}, false));
    EXPECT_EQ(course.read(kName), before);

    // Moving the answer to C takes the answer points off B (3.00 down to 1.00) and adds them to C
    // (1.00 up to 3.00), rewriting C's comma form.
    EXPECT_TRUE(s->setCorrectAnswer(1, {{"C", -1.0}}, false));
    QDomElement mc = question(stored(), 1);
    EXPECT_EQ(mc.attribute("resp_b"), "4||1.00");
    EXPECT_EQ(mc.attribute("resp_c"), "2||3.00");
    EXPECT_EQ(mc.attribute("cans"), "C");

    // For the short answer the former par row drops to the 1 point for responding and rom rises to
    // 3.00. cans keeps the answers as typed, while each of the two cansR rows holds an answer in
    // upper case.
    EXPECT_TRUE(s->setCorrectAnswer(2, {{"Rom", -1.0}, {"Venice", -1.0}}, false));
    const QDomElement typed = question(stored(), 2);
    EXPECT_EQ(responseRows(typed), QStringList({"/par/3||1", "/rom/1||3.00"}));
    EXPECT_EQ(typed.attribute("cans"), "Rom|Venice");
    EXPECT_EQ(all(stored(), "cansR").size(), 2);
    EXPECT_EQ(all(stored(), "cansR").first().attribute("cans"), "ROM");

    // Question 3 has no votes for D, so a resp_d attribute is created with 0 votes and 2 answer
    // points plus the fallback 1.
    EXPECT_TRUE(s->setCorrectAnswer(3, {{"D", -1.0}}, false));
    // Without anypt the session's fallback points for responding (1) are added.
    EXPECT_EQ(question(stored(), 3).attribute("resp_d"), "0||3.00");
    // An empty list of answers removes the letter attribute for question 3 and, for the short
    // answer, the whole cansLs element.
    EXPECT_TRUE(s->setCorrectAnswer(3, {}, false));
    EXPECT_FALSE(question(stored(), 3).hasAttribute("resp_d"));
    EXPECT_TRUE(s->setCorrectAnswer(2, {}, false));
    EXPECT_TRUE(question(stored(), 2).firstChildElement("cansLs").isNull());
}

// One question per character of marks: '-' leaves out isDel and any other character becomes its
// value. Each question holds one vote by #1 for A worth 1 point.
QString fiveQuestions(const QString &marks = QStringLiteral("NNNNN"))
{
    QString body;
    for (int i = 1; i <= marks.size(); ++i) {
        const QString mark = marks.at(i - 1) == QLatin1Char('-') ? QString() : QStringLiteral(" isDel=\"%1\"").arg(marks.at(i - 1));
        body += QStringLiteral("<p idx=\"%1\"%2 resp_a=\"1||1.00\"><v id=\"#1\" ans=\"A\"/></p>").arg(i).arg(mark);
    }
    return body;
}

// Five live questions under at least 75%, with minrep 3 as the starting point.
TEST_F(EditsTest, DeleteAndRestoreQuestions)
{
    clsSession *s = load(QStringLiteral("minrep=\"3\" MinPart_S=\"at least 75% of the questions\""), fiveQuestions());
    // After one deletion, 75% of the 4 live questions is exactly 3, so minrep stays 3.
    EXPECT_TRUE(s->deleteQuestion(2));
    EXPECT_EQ(question(stored(), 2).attribute("isDel"), "Y");
    EXPECT_EQ(stored().documentElement().attribute("minrep"), "3");
    // After a second one, 75% of 3 is 2.25, which becomes 2. Student #1 now scores only the 3 live
    // questions at 1 point each.
    EXPECT_TRUE(s->deleteQuestion(3));
    EXPECT_EQ(stored().documentElement().attribute("minrep"), "2");
    EXPECT_DOUBLE_EQ(s->studentScores.value("#1").value(clsSession::student_Score), 3.0);
    // Restoring writes N, not an absent mark, and 4 live questions bring minrep back to 3.
    EXPECT_TRUE(s->undeleteQuestion(3));
    EXPECT_EQ(question(stored(), 3).attribute("isDel"), "N");
    EXPECT_EQ(stored().documentElement().attribute("minrep"), "3");
    EXPECT_TRUE(s->deleteQuestion(2));
    EXPECT_EQ(question(stored(), 2).attribute("isDel"), "Y");
    // With the path overload, y is stored as Y, but yes becomes N: only the single letter marks a
    // question.
    EXPECT_TRUE(s->MarkQuestionForDelete(path, 1, QStringLiteral("y")));
    EXPECT_EQ(question(stored(), 1).attribute("isDel"), "Y");
    EXPECT_TRUE(s->MarkQuestionForDelete(path, 1, QStringLiteral("yes")));
    EXPECT_EQ(question(stored(), 1).attribute("isDel"), "N");
    // An index with no question still returns true.
    EXPECT_TRUE(s->deleteQuestion(42));
}

// Older files lack the mark; deleting such a question still works and the
// minimum is counted as scoring counts.
TEST_F(EditsTest, DeletingInOlderFilesAddsTheMark)
{
    // 100% of questions with no marks at all: deleting question 2 adds Y and leaves 4 live
    // questions, so minrep stays 4, and the session's deletedQuestions map records the deletion.
    clsSession *s = load(QStringLiteral("minrep=\"4\" MinPart_S=\"100% of questions\""), fiveQuestions("-----"));
    EXPECT_TRUE(s->deleteQuestion(2));
    EXPECT_EQ(question(stored(), 2).attribute("isDel"), "Y");
    EXPECT_EQ(stored().documentElement().attribute("minrep"), "4");
    EXPECT_TRUE(s->deletedQuestions.value(2));
}

TEST_F(EditsTest, AllButOneWithEveryQuestionDeletedIsZero)
{
    // Four questions are already deleted, so deleting the fifth leaves none live; all but one of
    // zero is stored as 0, not -1.
    clsSession *s = load(QStringLiteral("minrep=\"4\" MinPart_S=\"all but one question\""), fiveQuestions("YYYYN"));
    EXPECT_TRUE(s->deleteQuestion(5));
    EXPECT_EQ(stored().documentElement().attribute("minrep"), "0");
    // Without a MinPart_S rule a deletion leaves minrep as it was. This load replaces the session
    // s pointed to, so s is not used after it.
    clsSession *other = load(QStringLiteral("minrep=\"4\""), fiveQuestions());
    EXPECT_TRUE(other->deleteQuestion(1));
    EXPECT_EQ(stored().documentElement().attribute("minrep"), "4");
}

TEST_F(EditsTest, FailedWritesLeaveTheFileAndReportFalse)
{
    clsSession *s = load(QStringLiteral("minrep=\"3\" MinPart_S=\"at least 75% of the questions\" ssnn=\"\""),
                         fiveQuestions());
    // Every edit in the scope below must fail while the limit holds.
    const QByteArray before = course.read(kName);
    {
        // The limit is lifted when this scope ends, before the bytes are compared.
        FileSizeLimit full;
        EXPECT_FALSE(s->setSessionScoring(2, 1, QStringLiteral("100% of questions"), 1, 0));
        EXPECT_FALSE(s->setResponsePoints(1, "a", 5, true));
        EXPECT_FALSE(s->setCorrectAnswer(1, {{"A", -1.0}}, true));
        EXPECT_FALSE(s->deleteQuestion(1));
        EXPECT_FALSE(s->setSigCharactersForAN(QString(), 1, 2));
        EXPECT_FALSE(s->removeClicker(QStringLiteral("#1")));
        EXPECT_FALSE(s->setSessionName(QStringLiteral("New")));
    }
    // None of the failed edits changed the file, and the in-memory scores still hold the 5 points
    // of five live questions, so a failed write does not update them either.
    EXPECT_EQ(course.read(kName), before);
    EXPECT_DOUBLE_EQ(s->studentScores.value("#1").value(clsSession::student_Score), 5.0);
    // A folder in the file's place cannot be replaced either.
    QDir().mkpath(course.path(QStringLiteral("folder.xml")));
    // Saving onto a path held by a folder fails and leaves the folder, and the error log names the
    // file; a path whose parent folder is missing fails as well.
    EXPECT_FALSE(s->saveXmlFile(QStringLiteral("<ssn/>"), course.path(QStringLiteral("folder.xml"))));
    EXPECT_TRUE(QFileInfo(course.path(QStringLiteral("folder.xml"))).isDir());
    const QByteArray log = course.folder.readFile(QStringLiteral("errorlog.txt"));
    EXPECT_TRUE(log.contains("folder.xml")) << log.constData();
    EXPECT_FALSE(s->saveXmlFile(QStringLiteral("<ssn/>"), course.path(QStringLiteral("no/such/folder.xml"))));
}

TEST_F(EditsTest, TruncatedFileIsNeverOverwritten)
{
    const QString whole = QStringLiteral("<ssn ssnn=\"\" minrep=\"1\"><p idx=\"1\" resp_a=\"1||1.00\"><v id=\"#1\" ans=\"A\"/></p>"
                                         "<p idx=\"2\" resp_a=\"1||1.00\"><v id=\"#1\" ans=\"A\"/></p></ssn>");
    // The file is cut 12 characters into the second question's start tag, so the document ends
    // inside a tag.
    const QByteArray cut = whole.left(whole.indexOf(QStringLiteral("<p idx=\"2\"")) + 12).toUtf8();
    path = course.folder.writeFile(QStringLiteral("Classes/Biology 101/SessionData/") + kName, cut);
    // Session number 4 on the truncated file.
    clsSession s(4, path, course.course(), kName);
    // The reader keeps what it read before the cut: the first question's 1 point, and, with an
    // empty ssnn, the name Session 4. Each edit below then refuses the file and the bytes stay the
    // cut ones.
    EXPECT_FALSE(s.isFileReadWhole());
    EXPECT_DOUBLE_EQ(s.studentScores.value("#1").value(clsSession::student_Score), 1.0);
    EXPECT_EQ(s.getSessionName(), QStringLiteral("Session 4"));
    EXPECT_FALSE(s.setSessionScoring(1, 1, QStringLiteral("100% of questions"), 1, 0));
    EXPECT_FALSE(s.removeClicker(QStringLiteral("#1")));
    EXPECT_FALSE(s.setCorrectAnswer(1, {{"A", -1}}, true));
    EXPECT_FALSE(s.deleteQuestion(1));
    EXPECT_FALSE(s.setSigCharactersForAN(QString(), 1, 2));
    EXPECT_EQ(course.read(kName), cut);
}

// Output the gradebook's streaming reader cannot read to its end would be
// read only up to the fault, and every later edit, an undo included, would
// refuse the file: such output is never written, and the log says why.
TEST_F(EditsTest, TemplateOutputTheReaderCannotReadIsNotWritten)
{
    // Each case wraps one template in this stylesheet head and tail before it is applied.
    const QString head = QStringLiteral("<xsl:stylesheet version=\"2.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">");
    const QString tail = QStringLiteral("</xsl:stylesheet>");
    const struct
    {
        const char *name;
        QString templates;
    } stylesheets[] = {
        {"two roots", QStringLiteral("<xsl:template match=\"/\"><ssn/><ssn/></xsl:template>")},
        {"no element", QStringLiteral("<xsl:template match=\"/\"><xsl:value-of select=\"'text'\"/></xsl:template>")},
        {"half of a character",
         QStringLiteral("<xsl:template match=\"/\"><ssn><v ans=\"{substring(ssn/p/v/@ans, 1, 3)}\" id=\"#1\"/></ssn></xsl:template>")},
    };
    // One short-answer vote whose answer holds a character above U+FFFF, so the substring case can
    // cut it in half.
    load(QStringLiteral("ssnn=\"Week 3\""), QString::fromUtf8("<p idx=\"1\" qType=\"AN\" sig=\"16\"><v id=\"#1\" ans=\"AB\xF0\x9F\x98\x80Z\"/></p>"));
    const QByteArray before = course.read(kName);
    for (const auto &c : stylesheets) {
        SCOPED_TRACE(c.name);
        // The log is emptied before each case so the check below sees only this case's message.
        course.folder.writeFile(QStringLiteral("errorlog.txt"), QByteArray());
        // Applying each template must return false, keep the file's bytes and log why.
        EXPECT_FALSE(session->helper_ApplyAndSave(head + c.templates + tail, path));
        EXPECT_EQ(course.read(kName), before);
        const QByteArray log = course.folder.readFile(QStringLiteral("errorlog.txt"));
        EXPECT_TRUE(log.contains("the edit's output cannot be read")) << log.constData();
    }
}

// A vote ID with a byte that is not UTF-8 would come back as a replacement
// character and belong to nobody: no edit rewrites such a file, and each says
// why in the error log.
TEST_F(EditsTest, FileWithInvalidTextIsNeverOverwritten)
{
    // The first vote ID holds a byte that is not valid UTF-8; the rest of the file carries a loan
    // mark, a deleted short answer and a numeric question so that every edit below has something
    // to act on.
    const QByteArray damaged = QByteArrayLiteral(
        "<ssn ssnn=\"Week 3\" minrep=\"1\"><p idx=\"1\" qType=\"MC\" cans=\"B\" anspt=\"1\" anypt=\"1\" "
        "resp_a=\"1||1.00\"><v id=\"#\xff\x31\" ans=\"A\" lto=\"S1\"/><v id=\"#2\" ans=\"A\"/></p>"
        "<p idx=\"2\" qType=\"AN\" sig=\"16\" isDel=\"Y\"><v id=\"#2\" ans=\"CAT\"/>"
        "<respLs><respR respLS=\"cat\" respS=\"CAT\" respCP=\"1||1.00\"/></respLs></p>"
        "<p idx=\"3\" qType=\"NU\" sig=\"3\"><v id=\"#2\" ans=\"3.14\"/></p></ssn>\n");
    const struct
    {
        const char *name;
        std::function<bool(clsSession &, const QString &)> edit;
    } edits[] = {
        {"delete question", [](clsSession &s, const QString &) { return s.deleteQuestion(1); }},
        {"restore question", [](clsSession &s, const QString &) { return s.undeleteQuestion(2); }},
        {"mark question", [](clsSession &s, const QString &p) { return s.MarkQuestionForDelete(p, 1, "Y"); }},
        {"short-answer characters", [](clsSession &s, const QString &) { return s.setSigCharactersForAN({}, 2, 2); }},
        {"remove remotes", [](clsSession &s, const QString &p) { return s.removeClicker(p, "#2", "#2"); }},
        {"remove remote", [](clsSession &s, const QString &) { return s.removeClicker(QStringLiteral("#2")); }},
        {"correct answer", [](clsSession &s, const QString &) { return s.setCorrectAnswer(1, {{"A", -1}}, true); }},
        {"response points", [](clsSession &s, const QString &) { return s.setResponsePoints(1, "a", 5, true); }},
        {"figures", [](clsSession &s, const QString &) { return s.setSigCharacters(3, 1); }},
        {"scoring", [](clsSession &s, const QString &) { return s.setSessionScoring(2, 1, "100% of questions", 1, 0); }},
        {"name", [](clsSession &s, const QString &) { return s.setSessionName(QStringLiteral("Renamed")); }},
        {"loan", [](clsSession &s, const QString &) { return s.removeStudentLoanInfo(QStringLiteral("S1")); }},
    };
    // Each edit gets a fresh copy of the file, a new session and an empty log, so one edit's
    // outcome cannot affect the next.
    for (const auto &c : edits) {
        SCOPED_TRACE(c.name);
        course.folder.writeFile(QStringLiteral("errorlog.txt"), QByteArray());
        path = course.folder.writeFile(QStringLiteral("Classes/Biology 101/SessionData/") + kName, damaged);
        clsSession s(3, path, course.course(), kName);
        EXPECT_FALSE(s.isFileReadWhole());
        EXPECT_FALSE(c.edit(s, path));
        EXPECT_EQ(course.read(kName), damaged);
        // A refused edit must leave the session still reporting the file as not read whole.
        EXPECT_FALSE(s.isFileReadWhole());
    }
    // The XSLT edits say why in the error log.
    clsSession s(3, path, course.course(), kName);
    course.folder.writeFile(QStringLiteral("errorlog.txt"), QByteArray());
    EXPECT_FALSE(s.deleteQuestion(1));
    const QByteArray log = course.folder.readFile(QStringLiteral("errorlog.txt"));
    EXPECT_TRUE(log.contains("could not be read whole")) << log.constData();
}

// What an edit must carry whole: the session and question names, the vote
// IDs and the loan marks, read back as the scoring reader reads them.
struct CarriedTexts
{
    QString sessionName;
    QStringList questionNames;
    QStringList ids;
    QStringList loans;
};

// Reads bytes with QXmlStreamReader, as the gradebook's scoring reader does: the ssnn of ssn, the
// qn of each p that has one, and the id and lto of each v in document order, with a missing lto
// read as an empty string. A read error is recorded as a failure with the bytes printed.
CarriedTexts carriedTexts(const QByteArray &bytes)
{
    CarriedTexts texts;
    QXmlStreamReader reader(bytes);
    while (reader.readNext() != QXmlStreamReader::EndDocument && !reader.hasError()) {
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name() == QLatin1String("ssn"))
            texts.sessionName = a.value(QLatin1String("ssnn")).toString();
        else if (reader.name() == QLatin1String("p") && a.hasAttribute(QLatin1String("qn")))
            texts.questionNames << a.value(QLatin1String("qn")).toString();
        if (reader.name() == QLatin1String("v")) {
            texts.ids << a.value(QLatin1String("id")).toString();
            texts.loans << a.value(QLatin1String("lto")).toString();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << bytes.constData();
    return texts;
}

// Written elsewhere or by hand: characters above U+FFFF as references, in
// hexadecimal and decimal, beside one as raw UTF-8 and one that merely
// shares the low 16 bits of another.
const QByteArray kWideCharacters = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made by hand: &#x1F600; -->\n"
    "<ssn ssnn=\"Week &#x1F600; 3\" minrep=\"1\">"
    "<p idx=\"1\" qn=\"Q&#128512;\" qType=\"MC\" cans=\"B\" anspt=\"1\" anypt=\"1\" resp_a=\"2||1.00\">"
    "<v id=\"#&#x1F601;1\" ans=\"A\" lto=\"S&#x1F602;\"/><v id=\"#2\" ans=\"A\" lto=\"S&#xF602;\"/></p>"
    "<p idx=\"2\" qn=\"\xF0\x9F\x98\x83 raw\" qType=\"AN\" sig=\"16\" isDel=\"Y\"><v id=\"#&#x1F601;1\" ans=\"CAT\"/>"
    "<respLs><respR respLS=\"cat\" respS=\"CAT\" respCP=\"1||1.00\"/></respLs></p>"
    "<p idx=\"3\" qType=\"NU\" sig=\"3\"><v id=\"#2\" ans=\"3.14\"/><v id=\"#&#x1F601;1\" ans=\"2.72\"/></p>"
    "</ssn>\n");

// QDomDocument alone keeps only the low 16 bits of such a reference: an
// edit would rename the session, give a loan to another student and make an
// ID that is not XML. Every edit keeps each character whole.
TEST_F(EditsTest, CharactersAboveTheBasicPlaneStayWhole)
{
    // What a reader must see when an edit keeps every text: the session name, the two question
    // names, the five vote IDs in order and their loan marks, empty where a vote has none.
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x81");
    const CarriedTexts whole{QString::fromUtf8("Week \xF0\x9F\x98\x80 3"),
                             {QString::fromUtf8("Q\xF0\x9F\x98\x80"), QString::fromUtf8("\xF0\x9F\x98\x83 raw")},
                             {QStringLiteral("#") + grin + QStringLiteral("1"), QStringLiteral("#2"),
                              QStringLiteral("#") + grin + QStringLiteral("1"), QStringLiteral("#2"),
                              QStringLiteral("#") + grin + QStringLiteral("1")},
                             {QString::fromUtf8("S\xF0\x9F\x98\x82"), QStringLiteral("S") + QChar(0xF602), QString(),
                              QString(), QString()}};
    // Removing #2 drops its two votes, leaving three votes of the wide ID, of which only the first
    // carries a loan.
    CarriedTexts withoutTwo = whole;
    withoutTwo.ids = QStringList{whole.ids.at(0), whole.ids.at(0), whole.ids.at(0)};
    withoutTwo.loans = QStringList{whole.loans.at(0), QString(), QString()};
    CarriedTexts renamed = whole;
    renamed.sessionName = QString::fromUtf8("Renamed \xF0\x9F\x98\x8E");
    // Returning the loan of the wide-character student clears only the first mark; the second one,
    // which shares its low 16 bits, stays.
    CarriedTexts returned = whole;
    returned.loans[0].clear();
    const struct
    {
        const char *name;
        std::function<bool(clsSession &, const QString &)> edit;
        const CarriedTexts &expected;
    } edits[] = {
        {"delete question", [](clsSession &s, const QString &) { return s.deleteQuestion(1); }, whole},
        {"restore question", [](clsSession &s, const QString &) { return s.undeleteQuestion(2); }, whole},
        {"short-answer characters", [](clsSession &s, const QString &) { return s.setSigCharactersForAN({}, 2, 2); }, whole},
        {"remove remotes", [](clsSession &s, const QString &p) { return s.removeClicker(p, "#2", "#2"); }, withoutTwo},
        {"remove remote", [](clsSession &s, const QString &) { return s.removeClicker(QStringLiteral("#2")); }, withoutTwo},
        {"correct answer", [](clsSession &s, const QString &) { return s.setCorrectAnswer(1, {{"A", -1}}, true); }, whole},
        {"response points", [](clsSession &s, const QString &) { return s.setResponsePoints(1, "a", 5, true); }, whole},
        {"figures", [](clsSession &s, const QString &) { return s.setSigCharacters(3, 1); }, whole},
        {"scoring", [](clsSession &s, const QString &) { return s.setSessionScoring(2, 1, "100% of questions", 1, 0); }, whole},
        {"name", [](clsSession &s, const QString &) { return s.setSessionName(QString::fromUtf8("Renamed \xF0\x9F\x98\x8E")); }, renamed},
        {"loan", [](clsSession &s, const QString &) { return s.removeStudentLoanInfo(QString::fromUtf8("S\xF0\x9F\x98\x82")); }, returned},
    };
    // Each edit starts from the original bytes and a new session.
    for (const auto &c : edits) {
        SCOPED_TRACE(c.name);
        path = course.folder.writeFile(QStringLiteral("Classes/Biology 101/SessionData/") + kName, kWideCharacters);
        clsSession s(3, path, course.course(), kName);
        ASSERT_TRUE(s.isFileReadWhole());
        EXPECT_TRUE(c.edit(s, path));
        const QByteArray stored = course.read(kName);
        // The bytes must change even for edits whose expected texts equal whole, which shows the
        // file was written and not skipped.
        EXPECT_NE(stored, kWideCharacters);
        const CarriedTexts texts = carriedTexts(stored);
        EXPECT_EQ(texts.sessionName, c.expected.sessionName);
        EXPECT_EQ(texts.questionNames, c.expected.questionNames);
        EXPECT_EQ(texts.ids, c.expected.ids);
        EXPECT_EQ(texts.loans, c.expected.loans);
        // The next edit still finds the file whole, and the scores keep the ID.
        EXPECT_TRUE(s.isFileReadWhole());
        // The scores are keyed by the full wide ID, so a truncated character would show up here as
        // a missing key.
        EXPECT_TRUE(s.studentScores.contains(whole.ids.at(0)));
    }
}

// A reference that cannot be carried whole (beyond the last code point, or
// beside a document type declaration, whose entities the parser reads by its
// own rules) keeps the file as it is: the edit fails and says why.
TEST_F(EditsTest, CharactersAnEditCannotCarryLeaveTheFileAlone)
{
    // One file with an entity in an internal subset and a reference past the last code point, and
    // three whose declaration literals hold the openings of a comment, a processing instruction or
    // CDATA; the last three put the wide reference in a question name.
    const QByteArray files[] = {
        QByteArrayLiteral("<!DOCTYPE ssn [<!ENTITY e \"&#x1F600;\">]>\n<ssn ssnn=\"W&#x1F600;\" minrep=\"1\">"
                          "<p idx=\"1\" qType=\"MC\" resp_a=\"1||1.00\"><v id=\"#1\" ans=\"A\" lto=\"S1\"/></p></ssn>\n"),
        QByteArrayLiteral("<ssn ssnn=\"W&#x110000;\" minrep=\"1\">"
                          "<p idx=\"1\" qType=\"MC\" resp_a=\"1||1.00\"><v id=\"#1\" ans=\"A\" lto=\"S1\"/></p></ssn>\n"),
        // A literal of the declaration that holds what would open a comment,
        // a CDATA section or a processing instruction hides nothing.
        QByteArrayLiteral("<!DOCTYPE ssn SYSTEM \"x<?y<!--z<![CDATA[\">\n<ssn ssnn=\"W\" minrep=\"1\">"
                          "<p idx=\"1\" qn=\"&#x1F600;\" qType=\"MC\" resp_a=\"1||1.00\"><v id=\"#1\" ans=\"A\" lto=\"S1\"/></p></ssn>\n"),
        QByteArrayLiteral("<!DOCTYPE ssn PUBLIC \"-//x<?<!--<![CDATA[//EN\" \"ssn.dtd\">\n<ssn ssnn=\"W\" minrep=\"1\">"
                          "<p idx=\"1\" qn=\"&#x1F600;\" qType=\"MC\" resp_a=\"1||1.00\"><v id=\"#1\" ans=\"A\" lto=\"S1\"/></p></ssn>\n"),
        QByteArrayLiteral("<!DOCTYPE ssn [<!ENTITY e \"x<?y<!--z<![CDATA[\">]>\n<ssn ssnn=\"W\" minrep=\"1\">"
                          "<p idx=\"1\" qn=\"&#x1F600;\" qType=\"MC\" resp_a=\"1||1.00\"><v id=\"#1\" ans=\"A\" lto=\"S1\"/></p></ssn>\n"),
    };
    // Each file gets a new session and an empty log; every edit must fail, keep the bytes and log
    // the same reason.
    for (const QByteArray &file : files) {
        SCOPED_TRACE(file.constData());
        path = course.folder.writeFile(QStringLiteral("Classes/Biology 101/SessionData/") + kName, file);
        clsSession s(3, path, course.course(), kName);
        course.folder.writeFile(QStringLiteral("errorlog.txt"), QByteArray());
        EXPECT_FALSE(s.setSessionName(QStringLiteral("Renamed")));
        EXPECT_FALSE(s.removeStudentLoanInfo(QStringLiteral("S1")));
        EXPECT_FALSE(s.setSessionScoring(2, 1, QStringLiteral("100% of questions"), 1, 0));
        EXPECT_FALSE(s.setCorrectAnswer(1, {{"A", -1}}, true));
        EXPECT_FALSE(s.removeClicker(QStringLiteral("#1")));
        EXPECT_EQ(course.read(kName), file);
        const QByteArray log = course.folder.readFile(QStringLiteral("errorlog.txt"));
        EXPECT_TRUE(log.contains("character reference an edit cannot keep")) << log.constData();
    }
}

// What a reader takes from a session file: the session name, each
// question's name and deletion mark, and the vote IDs.
struct ReadTexts
{
    // read stays false until a parser gets through the file; questions holds qn and isDel joined
    // by a slash, with an absent attribute as empty.
    bool read = false;
    QString sessionName;
    QStringList questions;
    QStringList ids;
    QStringList answers;
};

// A missing attribute gives a null QString; the copy xmlGetProp allocates is freed before
// returning.
QString libxmlAttribute(xmlNodePtr node, const char *name)
{
    xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
    const QString text = value ? QString::fromUtf8(reinterpret_cast<const char *>(value)) : QString();
    xmlFree(value);
    return text;
}

// Depth-first walk over siblings and their children, so the lists keep document order and elements
// nested anywhere are found.
void libxmlWalk(xmlNodePtr node, ReadTexts &texts)
{
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        const QByteArray name(reinterpret_cast<const char *>(node->name));
        if (name == "ssn")
            texts.sessionName = libxmlAttribute(node, "ssnn");
        else if (name == "p")
            texts.questions << libxmlAttribute(node, "qn") + QLatin1Char('/') + libxmlAttribute(node, "isDel");
        else if (name == "v") {
            texts.ids << libxmlAttribute(node, "id");
            texts.answers << libxmlAttribute(node, "ans");
        }
        libxmlWalk(node->children, texts);
    }
}

// As libxml2 reads the file.
ReadTexts libxmlTexts(const QString &path)
{
    ReadTexts texts;
    // NONET keeps libxml2 from fetching anything over the network, such as a named external DTD;
    // NOERROR and NOWARNING keep its messages out of the test output.
    xmlDocPtr doc = xmlReadFile(QFile::encodeName(path).constData(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR
                                                                                 | XML_PARSE_NOWARNING);
    if (!doc)
        return texts;
    texts.read = true;
    libxmlWalk(xmlDocGetRootElement(doc), texts);
    xmlFreeDoc(doc);
    return texts;
}

// As the gradebook's streaming reader reads the file.
ReadTexts streamTexts(const QByteArray &bytes)
{
    ReadTexts texts;
    QXmlStreamReader reader(bytes);
    while (reader.readNext() != QXmlStreamReader::EndDocument && !reader.hasError()) {
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name() == QLatin1String("ssn"))
            texts.sessionName = a.value(QLatin1String("ssnn")).toString();
        else if (reader.name() == QLatin1String("p"))
            texts.questions << a.value(QLatin1String("qn")).toString() + QLatin1Char('/')
                                   + a.value(QLatin1String("isDel")).toString();
        else if (reader.name() == QLatin1String("v")) {
            texts.ids << a.value(QLatin1String("id")).toString();
            texts.answers << a.value(QLatin1String("ans")).toString();
        }
    }
    texts.read = !reader.hasError();
    return texts;
}

// The document object drops a DOCTYPE's internal subset: a file written
// back from it would lose the text of the entities declared there, and the
// default and fixed values of attributes that the elements leave out would
// read as empty. An edit through it must not write that loss back. The
// template edits read the file as libxml2 does and write the values out.
TEST_F(EditsTest, InternalSubsetsLeaveTheFileAlone)
{
    // The common end of each case: one question with a vote that carries loan mark S1.
    const QByteArray question =
        "<p idx=\"1\" qType=\"MC\" resp_a=\"1||1.00\"><v id=\"#1\" ans=\"A\" lto=\"S1\"/></p></ssn>\n";
    // Each case holds a file, the reason the log must give, the question name a full reader sees,
    // and whether QXmlStreamReader reads the question at all.
    const struct
    {
        QByteArray file;
        const char *reason;
        QString questionName;
        bool streamReads = true;
    } cases[] = {
        {"<!DOCTYPE ssn [<!ENTITY e \"Week\">]>\n<ssn ssnn=\"&e; 3\" minrep=\"1\">"
         "<p idx=\"1\" qn=\"&e; 3 Q1\" qType=\"MC\" resp_a=\"1||1.00\"><v id=\"#1\" ans=\"A\" lto=\"S1\"/></p></ssn>\n",
         "declares entities an edit cannot keep", QStringLiteral("Week 3 Q1")},
        {"<!DOCTYPE ssn [<!ATTLIST p qn CDATA \"DefaultName\">]>\n<ssn ssnn=\"Week 3\" minrep=\"1\">" + question,
         "its document type declaration holds declarations an edit cannot keep", QStringLiteral("DefaultName")},
        {"<!DOCTYPE ssn [<!ATTLIST p qn CDATA #FIXED \"Fixed\">]>\n<ssn ssnn=\"Week 3\" minrep=\"1\">" + question,
         "its document type declaration holds declarations an edit cannot keep", QStringLiteral("Fixed")},
        // The streaming reader stops in the declaration, so the gradebook
        // shows an empty session; the document object reads past it.
        {"<!DOCTYPE ssn SYSTEM \"x<y\" [<!ATTLIST p qn CDATA \"DefaultName\">]>\n<ssn ssnn=\"Week 3\" minrep=\"1\">"
             + question,
         "what comes before its first element cannot be read", QStringLiteral("DefaultName"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.constData());
        // A name followed by a slash is the question read with no isDel mark.
        const QStringList unmarked{c.questionName + QStringLiteral("/")};
        // Before any edit, the streaming reader sees the unmarked question in the first three
        // cases and no question in the last.
        EXPECT_EQ(streamTexts(c.file).questions, c.streamReads ? unmarked : QStringList());
        path = course.folder.writeFile(QStringLiteral("Classes/Biology 101/SessionData/") + kName, c.file);
        clsSession s(3, path, course.course(), kName);
        course.folder.writeFile(QStringLiteral("errorlog.txt"), QByteArray());
        EXPECT_FALSE(s.setSessionName(QStringLiteral("Renamed")));
        EXPECT_FALSE(s.removeStudentLoanInfo(QStringLiteral("S1")));
        EXPECT_FALSE(s.setCorrectAnswer(1, {{"A", -1}}, true));
        EXPECT_FALSE(s.removeClicker(QStringLiteral("#1")));
        EXPECT_EQ(course.read(kName), c.file);
        // The streaming reader supplies the name Week 3, even from the entity in the first case;
        // where it stops in the declaration, the session falls back to Session 3.
        EXPECT_EQ(s.getSessionName(), c.streamReads ? QStringLiteral("Week 3") : QStringLiteral("Session 3"));
        const QByteArray log = course.folder.readFile(QStringLiteral("errorlog.txt"));
        EXPECT_TRUE(log.contains(c.reason)) << log.constData();

        if (!c.streamReads) {
            // The template edits cannot read it either.
            EXPECT_FALSE(s.deleteQuestion(1));
            EXPECT_EQ(course.read(kName), c.file);
            EXPECT_EQ(libxmlTexts(path).questions, unmarked);
            continue;
        }
        // The template delete succeeds on the first three files, and both libxml2 and the
        // streaming reader then see the name the subset gave, now marked Y.
        EXPECT_TRUE(s.deleteQuestion(1));
        EXPECT_EQ(libxmlTexts(path).questions, QStringList{c.questionName + QStringLiteral("/Y")});
        EXPECT_EQ(streamTexts(course.read(kName)).questions, QStringList{c.questionName + QStringLiteral("/Y")});
    }
}

// A web long answer typed over several lines is stored with its line
// breaks and tabs as references. The engine's serializer writes them raw in
// attribute values, where every reader reads them as spaces: a template
// edit must write them so that every value reads as it did.
TEST_F(EditsTest, TemplateEditsKeepLineBreaksAndTabsInValues)
{
    // References for tab, line feed and carriage return sit in the session name, a question name
    // and answers, beside quotes and the three markup characters.
    const QByteArray file =
        "<ssn ssnn=\"Week&#9;3\" minrep=\"1\" MinPart_S=\"at least one question\">"
        "<p idx=\"1\" qn=\"Essay&#10;one\" qType=\"LA\">"
        "<v id=\"#1\" ans=\"First line&#10;second&#9;line&#13;&#10;third\"/><v id=\"#2\" ans=\"&quot;Short&quot; &lt;&amp;&gt; it's&#10;\"/></p>"
        "<p idx=\"2\" qn=\"Two\" qType=\"AN\" sig=\"16\" isDel=\"Y\"><v id=\"#1\" ans=\"Cat&#13;dog\"/></p></ssn>\n";
    const QString essay = QStringLiteral("First line\nsecond\tline\r\nthird");
    const QString cat = QStringLiteral("Cat\rdog");
    const QString marked = QStringLiteral("\"Short\" <&> it's\n");
    const struct
    {
        const char *name;
        std::function<bool(clsSession &, const QString &)> edit;
        QStringList questions;
        QStringList answers;
    } edits[] = {
        {"delete question", [](clsSession &s, const QString &) { return s.deleteQuestion(1); },
         {"Essay\none/Y", "Two/Y"}, {essay, marked, cat}},
        {"restore question", [](clsSession &s, const QString &) { return s.undeleteQuestion(2); },
         {"Essay\none/", "Two/N"}, {essay, marked, cat}},
        {"short-answer characters", [](clsSession &s, const QString &) { return s.setSigCharactersForAN({}, 2, 12); },
         {"Essay\none/", "Two/Y"}, {essay, marked, cat}},
        {"remove remotes", [](clsSession &s, const QString &p) { return s.removeClicker(p, "#2", "#2"); },
         {"Essay\none/", "Two/Y"}, {essay, cat}},
    };
    for (const auto &c : edits) {
        SCOPED_TRACE(c.name);
        path = course.folder.writeFile(QStringLiteral("Classes/Biology 101/SessionData/") + kName, file);
        clsSession s(3, path, course.course(), kName);
        EXPECT_TRUE(c.edit(s, path));
        const QByteArray stored = course.read(kName);
        // libxml2 and the streaming reader must both read the whole file and agree on every value.
        for (const ReadTexts &texts : {libxmlTexts(path), streamTexts(stored)}) {
            EXPECT_TRUE(texts.read) << stored.constData();
            EXPECT_EQ(texts.sessionName, QStringLiteral("Week\t3")) << stored.constData();
            EXPECT_EQ(texts.questions, c.questions) << stored.constData();
            EXPECT_EQ(texts.answers, c.answers) << stored.constData();
        }
        // The gradebook scores live questions only.
        if (!c.questions.first().endsWith(QLatin1String("/Y")))
            EXPECT_EQ(s.studentVotes.value(QStringLiteral("#1")).value(1).vote, essay);
    }
}

// UTF-16 little-endian with a byte order mark, low byte first; a character above U+FFFF is already
// two units in the QString and comes out as both.
QByteArray inUtf16(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// A session of two students in the declared encoding, with the first
// question's name as written there.
QByteArray declaredSession(const QByteArray &encoding, const QByteArray &questionName)
{
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<ssn ssnn=\"Week 3\" minrep=\"1\">"
           "<p idx=\"1\" qn=\"" + questionName + "\" qType=\"MC\" cans=\"B\" anspt=\"1\" anypt=\"1\" resp_a=\"2||1.00\">"
           "<v id=\"#1\" ans=\"A\"/><v id=\"#2\" ans=\"A\"/></p>"
           "<p idx=\"2\" qn=\"Two\" qType=\"MC\" resp_b=\"1||1.00\"><v id=\"#1\" ans=\"B\"/></p></ssn>\n";
}

// A file that declares another encoding than UTF-8 is written in that
// encoding, or not at all: written as UTF-8 under its declaration, every
// reader would take other characters from it, or none.
TEST_F(EditsTest, FilesInOtherEncodingsAreWrittenInTheirOwn)
{
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString cafe = QString::fromUtf8("Caf\xC3\xA9");
    // The text below is encoded by inUtf16, so it matches its UTF-16 declaration.
    const QString utf16Text = QString::fromUtf8(declaredSession("UTF-16", "Caf\xC3\xA9 \xF0\x9F\x98\x80"));
    const struct
    {
        const char *name;
        QByteArray file;
        QString questionName;
        bool domWrites;
        bool xsltWrites;
    } files[] = {
        {"Latin-1, reference above U+FFFF", declaredSession("ISO-8859-1", "&#x1F600;"), grin, true, true},
        // QDom writes the first half of the character raw, which ASCII cannot hold.
        {"ASCII, reference above U+FFFF", declaredSession("US-ASCII", "&#x1F600;"), grin, false, true},
        {"ASCII, reference", declaredSession("US-ASCII", "Caf&#xE9;"), cafe, true, true},
        {"Latin-1, reference", declaredSession("ISO-8859-1", "Caf&#xE9;"), cafe, true, true},
        {"Latin-1, raw byte", declaredSession("ISO-8859-1", "Caf\xE9"), cafe, true, true},
        {"UTF-16", inUtf16(utf16Text), cafe + QLatin1Char(' ') + grin, true, true},
        // Readers map these by tables that differ between them.
        {"windows-874, reference", declaredSession("windows-874", "&#xE01;"), QString(QChar(0x0E01)), false, false},
        {"CP949, reference", declaredSession("CP949", "&#xAC00;"), QString(QChar(0xAC00)), false, false},
        {"CP949, raw bytes", declaredSession("CP949", "\xB0\xA1"), QString(QChar(0xAC00)), false, false},
    };
    // One character Latin-1 holds, one it does not.
    const QString newName = QString::fromUtf8("Caf\xC3\xA9 \xE0\xB8\x81");
    // dom picks which column of a file decides whether the edit may write: rename uses domWrites,
    // delete uses xsltWrites.
    const struct
    {
        const char *name;
        bool dom;
        std::function<bool(clsSession &)> edit;
    } edits[] = {
        {"rename", true, [&newName](clsSession &s) { return s.setSessionName(newName); }},
        {"delete question", false, [](clsSession &s) { return s.deleteQuestion(2); }},
    };
    for (const auto &f : files) {
        for (const auto &e : edits) {
            SCOPED_TRACE(std::string(f.name) + ", " + e.name);
            path = course.folder.writeFile(QStringLiteral("Classes/Biology 101/SessionData/") + kName, f.file);
            course.folder.writeFile(QStringLiteral("errorlog.txt"), QByteArray());
            clsSession s(3, path, course.course(), kName);
            EXPECT_EQ(s.numberOfStudents(), 2);
            // The texts the untouched file gives, changed below by the one thing this edit alters.
            ReadTexts expected{true, QStringLiteral("Week 3"), {f.questionName + QLatin1Char('/'), QStringLiteral("Two/")},
                               {QStringLiteral("#1"), QStringLiteral("#2"), QStringLiteral("#1")}};
            if (e.dom)
                expected.sessionName = newName;
            else
                expected.questions[1] = QStringLiteral("Two/Y");
            const bool writes = e.dom ? f.domWrites : f.xsltWrites;
            EXPECT_EQ(e.edit(s), writes);
            const QByteArray stored = course.read(kName);
            // When the edit may not write, the bytes must be unchanged and the log must explain.
            if (!writes) {
                EXPECT_EQ(stored, f.file);
                const QByteArray log = course.folder.readFile(QStringLiteral("errorlog.txt"));
                EXPECT_TRUE(log.contains("could not be written")) << log.constData();
                continue;
            }
            // libxml2, the gradebook's streaming reader and the edit's own
            // reader all take the edit and every other character as it was.
            const ReadTexts byLibxml = libxmlTexts(path);
            const ReadTexts byStream = streamTexts(stored);
            for (const ReadTexts &texts : {byLibxml, byStream}) {
                EXPECT_TRUE(texts.read) << stored.toHex().constData();
                EXPECT_EQ(texts.sessionName, expected.sessionName);
                EXPECT_EQ(texts.questions, expected.questions);
                EXPECT_EQ(texts.ids, expected.ids);
            }
            // A new session reads the written file again, so what was written in the declared
            // encoding is still readable by the gradebook with both students present.
            clsSession again(3, path, course.course(), kName);
            EXPECT_TRUE(again.readXmlFile());
            EXPECT_EQ(again.numberOfStudents(), 2);
        }
    }
}

} // namespace
