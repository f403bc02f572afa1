/*
 * Writes small session XML files into a CourseFolder, loads each into clsSession and checks the
 * scores, counts and tables it builds. Root attributes (perf, part, minrep, MinPart_S) come first,
 * and the body holds question elements 'p' with votes 'v' and 'count||points' resp_x attributes.
 * The fixture owns one session at a time, so each load replaces the last. Tests cover scoring and
 * caps, participation, clicker ID normalisation, loans, requirement text, per-question tables and
 * image paths.
 */
#include "gradebook/model/clssession.h"
#include "sessionfiles.h"

#include <gtest/gtest.h>

namespace {

// Default file name; image names are built from its stem.
const QString kName = QStringLiteral("L1309231102.xml");

struct ScoringTest : ::testing::Test
{
    // Resetting the unique_ptr destroys the session from any earlier load, so a pointer returned
    // before must not be used after the next call.
    clsSession *load(const QString &root, const QString &body, const QString &name = kName)
    {
        const QString path = course.write(name, root, body);
        session.reset(new clsSession(7, path, course.course(), name));
        return session.get();
    }

    CourseFolder course;
    std::unique_ptr<clsSession> session;
};

// Correct answer A earns 0.5 plus 0.5 for any answer; resp_a lists 3 votes at 1.00 and resp_b 2 at
// 0.50, and voter C answers nothing.
const QString kMcQuestion = QStringLiteral(
    "<p idx=\"1\" qType=\"MC\" cans=\"A\" anspt=\"0.5\" anypt=\"0.5\" resp_a=\"3||1.00\" resp_b=\"2||0.50\">"
    "<v id=\"#0000000A\" ans=\"A\"/><v id=\"#0000000B\" ans=\"b\"/><v id=\"#0000000C\" ans=\"\"/></p>");

TEST_F(ScoringTest, MultipleChoicePointsAndPointsPossible)
{
    // Lowercase 'b' still earns response b's 0.5; the empty answer shows '(NR)' and is not
    // counted, leaving 2 responses and 2 students, and pointsPossible is 0.5 + 0.5.
    clsSession *s = load(QString(), kMcQuestion);
    EXPECT_DOUBLE_EQ(s->studentVotes.value("#0000000A").value(1).points, 1.0);
    EXPECT_DOUBLE_EQ(s->studentVotes.value("#0000000B").value(1).points, 0.5);
    EXPECT_EQ(s->studentVotes.value("#0000000C").value(1).vote, QStringLiteral("(NR)"));
    EXPECT_EQ(s->responseCountByQuestion.value(1), 2);
    EXPECT_DOUBLE_EQ(s->pointsPossible, 1.0);
    EXPECT_EQ(s->numberOfStudents(), 2);
    EXPECT_EQ(s->studentVotes.value("#0000000A").value(1).correctAnswer, QStringLiteral("A"));
}

TEST_F(ScoringTest, WithoutCorrectAnswerTheBestVoteIsPossible)
{
    // Without cans the best resp_x points (1.00) become possible, but a question whose only vote
    // is empty gives 0 despite resp_a listing 1.00.
    QString body = kMcQuestion;
    body.replace(QStringLiteral("cans=\"A\" "), QString());
    EXPECT_DOUBLE_EQ(load(QString(), body)->pointsPossible, 1.0);
    EXPECT_DOUBLE_EQ(load(QString(), QStringLiteral("<p idx=\"1\" resp_a=\"0||1.00\"><v id=\"#1\" ans=\"\"/></p>"))
                         ->pointsPossible,
                     0.0);
}

TEST_F(ScoringTest, OlderCommaValuesScoreAlike)
{
    // Older files use ',' instead of '||' between count and points; scores stay the same.
    QString body = kMcQuestion;
    body.replace(QStringLiteral("||"), QStringLiteral(","));
    clsSession *s = load(QString(), body);
    EXPECT_DOUBLE_EQ(s->studentVotes.value("#0000000A").value(1).points, 1.0);
    EXPECT_DOUBLE_EQ(s->studentVotes.value("#0000000B").value(1).points, 0.5);
}

TEST_F(ScoringTest, CapLimitsVotesAndTotals)
{
    // perf='2' caps the performance score: #1 earns 1.5 + 1.0 = 2.5 and #3 earns 3, and both are
    // cut to 2.0.
    clsSession *s = load(QStringLiteral("perf=\"2\""),
                         QStringLiteral("<p idx=\"1\" resp_a=\"1||1.5\"><v id=\"#1\" ans=\"A\"/><v id=\"#2\" ans=\"A\"/></p>"
                                        "<p idx=\"2\" resp_b=\"1||1.0\" resp_c=\"1||3\"><v id=\"#1\" ans=\"B\"/>"
                                        "<v id=\"#3\" ans=\"C\"/></p>"));
    EXPECT_DOUBLE_EQ(s->studentScores.value("#1").value(clsSession::student_Score), 2.0);
    EXPECT_DOUBLE_EQ(s->studentScores.value("#1").value(clsSession::student_PerfPoints), 2.0);
    EXPECT_DOUBLE_EQ(s->studentScores.value("#3").value(clsSession::student_Score), 2.0);
}

TEST_F(ScoringTest, SessionPointsPossibleCappedPlusParticipation)
{
    // Three 1-point questions make 3, capped by perf to 2, and part adds 1 participation point for
    // 3 possible.
    const QString q = QStringLiteral("<p idx=\"%1\" cans=\"A\" anspt=\"1\" anypt=\"0\"/>");
    clsSession *s = load(QStringLiteral("perf=\"2\" part=\"1\""), q.arg(1) + q.arg(2) + q.arg(3));
    EXPECT_DOUBLE_EQ(s->pointsPossible, 3.0);
    EXPECT_DOUBLE_EQ(s->performancePointsPossible, 2.0);
    EXPECT_DOUBLE_EQ(s->getPerformancePoints(), 2.0);
}

TEST_F(ScoringTest, ParticipationNeedsMinimumResponses)
{
    // minrep='2' needs two answered questions: #1 gets 1 + 1 + 1 participation = 3, #2 answers
    // once and gets 1. Sums: 4 = 3 performance + 1 participation, average 4 / 2 = 2.
    clsSession *s = load(QStringLiteral("minrep=\"2\" part=\"1\""),
                         QStringLiteral("<p idx=\"1\" resp_a=\"2||1.00\"><v id=\"#1\" ans=\"A\"/><v id=\"#2\" ans=\"A\"/></p>"
                                        "<p idx=\"2\" resp_a=\"1||1.00\"><v id=\"#1\" ans=\"A\"/></p>"));
    EXPECT_DOUBLE_EQ(s->studentScores.value("#1").value(clsSession::student_Score), 3.0);
    EXPECT_DOUBLE_EQ(s->studentScores.value("#1").value(clsSession::student_PartPoints), 1.0);
    EXPECT_DOUBLE_EQ(s->studentScores.value("#2").value(clsSession::student_Score), 1.0);
    EXPECT_DOUBLE_EQ(s->studentScores.value("#2").value(clsSession::student_PartPoints), 0.0);
    EXPECT_DOUBLE_EQ(s->totalScoreSum, 4.0);
    EXPECT_DOUBLE_EQ(s->performanceScoreSum, 3.0);
    EXPECT_DOUBLE_EQ(s->participationScoreSum, 1.0);
    EXPECT_DOUBLE_EQ(s->averageScore, 2.0);
}

TEST_F(ScoringTest, DeletedQuestionOnlyRecordsVotes)
{
    // Padded lowercase isDel still deletes, and ' #12AB ' is trimmed and normalised; the vote and
    // clicker are kept, but the question adds no students, points or response count.
    clsSession *s = load(QString(), QStringLiteral("<p idx=\"4\" isDel=\" y \" resp_a=\"1||1.00\" cans=\"A\" anspt=\"1\">"
                                                   "<v id=\" #12AB \" ans=\"A\"/></p>"));
    EXPECT_TRUE(s->deletedQuestions.value(4));
    EXPECT_TRUE(s->votesByQuestion.value(4).contains("#000012AB"));
    EXPECT_TRUE(s->sessionClickers.contains("#000012AB"));
    EXPECT_EQ(s->numberOfStudents(), 0);
    EXPECT_DOUBLE_EQ(s->pointsPossible, 0.0);
    EXPECT_FALSE(s->responseCountByQuestion.contains(4));
}

TEST_F(ScoringTest, AnyResponsePointsNeverDrop)
{
    // The larger anypt (1) is kept although 0.5 comes later, and the possible total is 4.0 = 2 ×
    // (1 + 1) rather than 3.5.
    clsSession *s = load(QString(), QStringLiteral("<p idx=\"1\" cans=\"A\" anspt=\"1\" anypt=\"1\"/>"
                                                   "<p idx=\"2\" cans=\"A\" anspt=\"1\" anypt=\"0.5\"/>"));
    EXPECT_DOUBLE_EQ(s->anyResponsePoints, 1.0);
    EXPECT_DOUBLE_EQ(s->pointsPossible, 4.0);
}

TEST_F(ScoringTest, AnonymousVotesCountButShowMask)
{
    // Anonymous votes show '-NA-' and earn nothing, yet still count as responses, so minrep 1
    // grants the 2 participation points.
    clsSession *s = load(QStringLiteral("minrep=\"1\" part=\"2\""),
                         QStringLiteral("<p idx=\"1\" isap=\"Y\"><v id=\"#1\" ans=\"%AP%\"/></p>"));
    const clsSession::QuestionInformation info = s->studentVotes.value("#1").value(1);
    EXPECT_EQ(info.vote, QStringLiteral("-NA-"));
    EXPECT_DOUBLE_EQ(info.points, 0.0);
    EXPECT_DOUBLE_EQ(s->studentScores.value("#1").value(clsSession::student_PartPoints), 2.0);
}

TEST_F(ScoringTest, NumericAnswersMatchAtSignificantFigures)
{
    // At two significant figures 3.1 and 3.19 both become 3.1 and match 3.14, earning 2.00, while
    // 3.2 misses; numericVote stores the cut value.
    clsSession *s = load(QString(), QStringLiteral("<p idx=\"1\" qType=\"NU\" sig=\"2\"><respLs>"
                                                   "<respR respLS=\"3.14\" respCP=\"2||2.00\"/></respLs>"
                                                   "<v id=\"#1\" ans=\"3.1\"/><v id=\"#2\" ans=\"3.19\"/>"
                                                   "<v id=\"#3\" ans=\"3.2\"/></p>"));
    EXPECT_DOUBLE_EQ(s->studentVotes.value("#1").value(1).points, 2.0);
    EXPECT_DOUBLE_EQ(s->studentVotes.value("#2").value(1).points, 2.0);
    EXPECT_DOUBLE_EQ(s->studentVotes.value("#3").value(1).points, 0.0);
    EXPECT_EQ(s->studentVotes.value("#2").value(1).numericVote, QStringLiteral("3.1"));
}

// The file keeps the answer as typed while its row holds it cut, as the live count cut it.
TEST_F(ScoringTest, ShortAnswersCompareCutToSignificantCharacters)
{
    // At sig 3 'PARIS' cuts to 'PAR' and matches, giving a correct count of '1'; question 2 has no
    // sig, yet its longer answer still scores against the lowercase 16-character row.
    clsSession *s = load(QString(), QStringLiteral("<p idx=\"1\" qType=\"AN\" sig=\"3\" cans=\"PAR\"><respLs>"
                                                   "<respR respLS=\"par\" respS=\"PAR\" respCP=\"1||2.00\"/></respLs>"
                                                   "<v id=\"#1\" ans=\"PARIS\"/></p>"
                                                   "<p idx=\"2\" qType=\"AN\" cans=\"LONGANSWERTEXT16\"><respLs>"
                                                   "<respR respLS=\"longanswertext16\" respCP=\"1||1.00\"/></respLs>"
                                                   "<v id=\"#1\" ans=\"LongAnswerText16AndMore\"/></p>"));
    EXPECT_DOUBLE_EQ(s->studentVotes.value("#1").value(1).points, 2.0);
    EXPECT_DOUBLE_EQ(s->studentVotes.value("#1").value(2).points, 1.0);
    EXPECT_EQ(s->questionParams.value(1).value(clsSession::question_correctResponseCount).value(0), "1");
}

// An emoji is one character and is never cut in half, as in the live count
// and the significant-characters change.
TEST_F(ScoringTest, ShortAnswersAreComparedCutByWholeCharacters)
{
    // Question 2's two rows differ only in the last character, and each voter earns only their own
    // row's points (1.00 and 0.50).
    clsSession *s = load(QString(), QString::fromUtf8(
        "<p idx=\"1\" qType=\"AN\" sig=\"3\" cans=\"AB\xF0\x9F\x98\x80\"><respLs>"
        "<respR respLS=\"ab\xF0\x9F\x98\x80\" respS=\"AB\xF0\x9F\x98\x80\" respCP=\"1||2.00\"/></respLs>"
        "<v id=\"#1\" ans=\"AB\xF0\x9F\x98\x80Z\"/></p>"
        "<p idx=\"2\" qType=\"AN\"><respLs>"
        "<respR respLS=\"paris is great \xF0\x9F\x98\x80\" respCP=\"1||1.00\"/>"
        "<respR respLS=\"paris is great \xF0\x9F\x98\x81\" respCP=\"1||0.50\"/></respLs>"
        "<v id=\"#1\" ans=\"Paris is great \xF0\x9F\x98\x80\"/><v id=\"#2\" ans=\"Paris is great \xF0\x9F\x98\x81\"/></p>"));
    EXPECT_DOUBLE_EQ(s->studentVotes.value("#1").value(1).points, 2.0);
    EXPECT_EQ(s->questionParams.value(1).value(clsSession::question_correctResponseCount).value(0), "1");
    EXPECT_DOUBLE_EQ(s->studentVotes.value("#1").value(2).points, 1.0);
    EXPECT_DOUBLE_EQ(s->studentVotes.value("#2").value(2).points, 0.5);
}

TEST_F(ScoringTest, RepeatedVotesAndSharedIndex)
{
    // Both of #1's votes score (1 + 2 = 3) and count as 2 responses, but the stored vote is the
    // last, 'B'; the repeated index 1 takes the later name.
    clsSession *s = load(QString(), QStringLiteral("<p idx=\"1\" resp_a=\"1||1.00\" resp_b=\"1||2.00\">"
                                                   "<v id=\"#1\" ans=\"A\"/><v id=\"#1\" ans=\"B\"/></p>"
                                                   "<p idx=\"1\" qn=\"later\"/>"));
    EXPECT_DOUBLE_EQ(s->studentScores.value("#1").value(clsSession::student_Score), 3.0);
    EXPECT_DOUBLE_EQ(s->studentScores.value("#1").value(clsSession::student_ResponseCount), 2.0);
    EXPECT_EQ(s->studentVotes.value("#1").value(1).vote, QStringLiteral("B"));
    EXPECT_EQ(s->questionParams.value(1).value(clsSession::question_Name).value(0), QStringLiteral("later"));
    // The later question without responses leaves the earlier response table.
    EXPECT_TRUE(s->questionDetails.value(1).contains("a"));
}

TEST_F(ScoringTest, QuestionWithoutVotesHasNoCounts)
{
    // A question without votes leaves no entry in either map.
    clsSession *s = load(QString(), QStringLiteral("<p idx=\"2\"/>"));
    EXPECT_FALSE(s->responseCountByQuestion.contains(2));
    EXPECT_FALSE(s->pointsByQuestion.contains(2));
}

TEST_F(ScoringTest, RawIdsKeyRecordsNormalisedIdsKeyClickers)
{
    // '#00ABCDEF' and '#ABCDEF' stay two students by raw ID but one clicker once normalised; '#77'
    // answers nothing yet its clicker is listed, keeping 2 clickers.
    clsSession *s = load(QString(), QStringLiteral("<p idx=\"1\"><v id=\"#00ABCDEF\" ans=\"A\"/>"
                                                   "<v id=\"#ABCDEF\" ans=\"A\"/><v id=\"#77\" ans=\"\"/></p>"));
    EXPECT_EQ(s->numberOfStudents(), 2);
    EXPECT_EQ(s->sessionClickers.size(), 2);
    EXPECT_TRUE(s->sessionClickers.contains("#00000077"));
}

TEST_F(ScoringTest, MissingFileScoresEmpty)
{
    // No file exists here, so the session is empty and named from its number; setSessionFileName
    // takes a folder and adds '/SessionData/' plus the file name.
    clsSession s(7, course.path(QStringLiteral("L0000000000.xml")), course.course(), QStringLiteral("L0000000000.xml"));
    EXPECT_EQ(s.numberOfStudents(), 0);
    EXPECT_EQ(s.getPollCount(), 0);
    EXPECT_DOUBLE_EQ(s.pointsPossible, 0.0);
    EXPECT_EQ(s.sessionName, QStringLiteral("Session 7"));
    s.setSessionFileName(QStringLiteral("/elsewhere"));
    EXPECT_EQ(s.getSessionFileName(), QStringLiteral("/elsewhere/SessionData/L0000000000.xml"));
}

TEST_F(ScoringTest, LoansFromAnsweredVotes)
{
    // Loans come only from answered votes and are trimmed, so '#34CD' records none; the student
    // map keys lowercase IDs, grouping ' S1 ' and 's1' with two clickers.
    clsSession *s = load(QString(), QStringLiteral("<p idx=\"1\"><v id=\"#12AB\" ans=\"A\" lto=\" S1 \"/>"
                                                   "<v id=\"#34CD\" ans=\"\" lto=\"S2\"/><v id=\"#56EF\" ans=\"B\" lto=\"s1\"/></p>"));
    EXPECT_EQ(s->loanClickers.value("#000012AB"), QStringLiteral("S1"));
    EXPECT_FALSE(s->loanClickers.contains("#000034CD"));
    const QMap<QString, QStringList> &byStudent = s->getStudentIDToLoanClickerIDListMap();
    EXPECT_EQ(byStudent.size(), 1);
    EXPECT_EQ(byStudent.value("s1").size(), 2);
    EXPECT_FALSE(s->isClickerNotLoaned("#99"));
}

TEST_F(ScoringTest, ParticipationRequirementValues)
{
    QString body;
    // With eight questions: 100% gives 8, 75% gives 6, 50% gives 4, all but one 7; case and
    // trailing spaces are ignored, and unknown or empty text gives 1.
    for (int i = 1; i <= 8; ++i)
        body += QStringLiteral("<p idx=\"%1\"/>").arg(i);
    clsSession *s = load(QString(), body);
    const struct
    {
        const char *text;
        int value;
    } cases[] = {{"100% of questions", 8},       {"at least 75% of the questions", 6},
                 {"at least 50% of the questions", 4}, {"all but one question", 7},
                 {"at least one question", 1},   {"ALL BUT ONE QUESTION ", 7},
                 {"75%", 1},                     {"", 1}};
    for (const auto &c : cases)
        EXPECT_EQ(s->getPartRequirementValue(QString::fromUtf8(c.text)), c.value) << c.text;
    // Deleted question 4 is left out, leaving 3: 75% gives 2.25 and 50% gives 1.5, rounded down to
    // 2 and 1.
    clsSession *three = load(QString(), QStringLiteral("<p idx=\"1\"/><p idx=\"2\"/><p idx=\"3\" isDel=\"N\"/><p idx=\"4\" isDel=\"Y\"/>"));
    EXPECT_EQ(three->getPartRequirementValue("at least 75% of the questions"), 2);
    EXPECT_EQ(three->getPartRequirementValue("at least 50% of the questions"), 1);
    // With no questions 'all but one' gives 0, yet 'at least one' still gives 1.
    clsSession *none = load(QString(), QString());
    EXPECT_EQ(none->getPartRequirementValue("all but one question"), 0);
    EXPECT_EQ(none->getPartRequirementValue("at least one question"), 1);
}

TEST_F(ScoringTest, ParticipationRequirementTextDerivedForOlderFiles)
{
    // Without MinPart_S the text comes from minrep against the question count: 3 of 4 is 75%, 9 of
    // 10 all but one, 1 of 3 at least one, 1 of 2 50%, 2 of 2 100%. Other pairs, including 19 of
    // 20, 6 of 10 and any zero, give empty text.
    const struct
    {
        int questions;
        int minrep;
        const char *text;
    } cases[] = {{4, 3, "at least 75% of the questions"}, {10, 9, "all but one question"},
                 {3, 1, "at least one question"},          {2, 1, "at least 50% of the questions"},
                 {2, 2, "100% of questions"},              {20, 19, ""},
                 {100, 89, ""},                            {100, 69, ""},
                 {100, 39, ""},                            {100, 1, ""},
                 {10, 6, ""},                              {4, 0, ""},
                 {0, 1, ""}};
    for (const auto &c : cases) {
        QString body;
        for (int i = 1; i <= c.questions; ++i)
            body += QStringLiteral("<p idx=\"%1\"/>").arg(i);
        clsSession *s = load(QStringLiteral("minrep=\"%1\"").arg(c.minrep), body);
        EXPECT_EQ(s->getParticipationRequirementSetting(), QString::fromUtf8(c.text)) << c.questions << "/" << c.minrep;
    }
    // A stored MinPart_S is returned as is, whatever minrep says.
    EXPECT_EQ(load(QStringLiteral("minrep=\"3\" MinPart_S=\"kept\""), QStringLiteral("<p idx=\"1\"/>"))
                  ->getParticipationRequirementSetting(),
              QStringLiteral("kept"));
}

TEST_F(ScoringTest, ParticipantLookUp)
{
    // Short, '#'-prefixed and padded forms find the same clicker, but lowercase '#00ab12cd' is
    // stored raw, so '#00AB12CD' misses, returns 0 and sets notFound.
    clsSession *s = load(QString(), QStringLiteral("<p idx=\"1\" resp_a=\"1||2.00\"><v id=\"#000012AB\" ans=\"A\"/>"
                                                   "<v id=\"#34CD\" ans=\"A\"/><v id=\"#00ab12cd\" ans=\"A\"/></p>"));
    for (const char *id : {"12AB", "#12AB", "#000012AB"})
        EXPECT_DOUBLE_EQ(s->getParticipant_Score(QString::fromUtf8(id)), 2.0) << id;
    EXPECT_DOUBLE_EQ(s->getParticipant_Score("#000034CD"), 2.0);
    bool notFound = false;
    EXPECT_DOUBLE_EQ(s->getParticipant_Score("#00AB12CD", &notFound), 0.0);
    EXPECT_TRUE(notFound);
    EXPECT_DOUBLE_EQ(s->getParticipant_PerfPoints("12AB"), 2.0);
    EXPECT_DOUBLE_EQ(s->getParticipant_PartPoints("12AB"), 0.0);
    QStringList found;
    // found is replaced with the present IDs in input order, and the result is true only when two
    // or more are found.
    EXPECT_TRUE(s->isMultipleClickersInSession({"12AB", "#9999", "34CD"}, found));
    EXPECT_EQ(found, QStringList({"12AB", "34CD"}));
    EXPECT_FALSE(s->isMultipleClickersInSession({"#9999", "34CD"}, found));
    EXPECT_EQ(found, QStringList({"34CD"}));
}

TEST_F(ScoringTest, ResponseTablesAndCounts)
{
    // Percent is each count over the sum of counts (3 of 4 = 75; q2's c is 1 of 9 = 11.1111), zero
    // reads '0.00', and a resp_b without points reads '0'.
    clsSession *s = load(QString(), QStringLiteral(
        "<p idx=\"1\" qType=\"MC\" cans=\"B\" anspt=\"1\" anypt=\"0.5\" resp_a=\"3||1.00\" resp_b=\"1||0.00\" resp_c=\"0||0.00\">"
        "<v id=\"#1\" ans=\"B\"/><v id=\"#2\" ans=\"C\"/><v id=\"#3\" ans=\"\"/><v id=\"#4\" ans=\"B\"/></p>"
        "<p idx=\"2\" resp_a=\"3,1.00\" resp_b=\"3\" resp_c=\"1||0\" resp_d=\"1||0\" resp_e=\"1||0\"><v id=\"#1\" ans=\"B\"/></p>"
        "<p idx=\"3\" qType=\"AN\" cans=\"A|C\"><v id=\"#1\" ans=\"A\"/></p>"
        "<p idx=\"4\" qType=\"MC\" cans=\"A|C\" anspt=\"1\"/>"
        "<p idx=\"5\" cans=\"B\" anspt=\"1\"/><p idx=\"6\" anypt=\"0.5\"/><p idx=\"7\" cans=\"B\" anspt=\"1,000\" anypt=\"200\"/>"));
    const auto a = s->questionDetails.value(1).value("a");
    EXPECT_EQ(a.value("VoteCount"), "3");
    EXPECT_EQ(a.value("Percentage"), "75");
    EXPECT_EQ(a.value("Points"), "1.00");
    EXPECT_EQ(s->questionDetails.value(1).value("b").value("Percentage"), "25");
    EXPECT_EQ(s->questionDetails.value(1).value("c").value("Percentage"), "0.00");
    EXPECT_EQ(s->questionDetails.value(2).value("a").value("Points"), "1.00");
    EXPECT_EQ(s->questionDetails.value(2).value("b").value("Points"), "0");
    EXPECT_EQ(s->questionDetails.value(2).value("c").value("Percentage"), "11.1111");
    // Correct and incorrect counts come from actual votes (two B, one C, one empty);
    // TotalParticipants counts all four votes, and PointsPossible is 1 + 0.5 to two decimals.
    const auto q1 = s->questionParams.value(1);
    EXPECT_EQ(q1.value("CorrectResponseCount").value(0), "2");
    EXPECT_EQ(q1.value("InCorrectResponseCount").value(0), "1");
    EXPECT_EQ(q1.value("ResponseCount").value(0), "0");
    EXPECT_EQ(q1.value("TotalParticipants").value(0), "4");
    EXPECT_EQ(q1.value("PointsPossible").value(0), "1.50");
    EXPECT_EQ(s->questionParams.value(2).value("ResponseCount").value(0), "1");
    EXPECT_EQ(s->questionParams.value(3).value("InCorrectResponseCount").value(0), "1");
    EXPECT_EQ(s->getCorrectAnswer(3), QStringList({"A", "C"}));
    // Several correct answers of a multiple-choice question are all kept.
    EXPECT_EQ(s->getCorrectAnswer(4), QStringList({"A", "C"}));
    // Question 5 has only anspt and 6 only anypt; question 7 reads '1,000' as 1000, adds 200 and
    // prints a group separator.
    EXPECT_EQ(s->questionParams.value(5).value("PointsPossible").value(0), "1.00");
    EXPECT_EQ(s->questionParams.value(6).value("PointsPossible").value(0), "0.50");
    EXPECT_EQ(s->questionParams.value(7).value("PointsPossible").value(0), "1,200.00");
    // No cans yields one empty string, while an unknown index yields an empty list.
    EXPECT_EQ(s->getCorrectAnswer(6), QStringList({""}));
    EXPECT_TRUE(s->getCorrectAnswer(99).isEmpty());
    QStringList order;
    s->getResponses(1, &order);
    EXPECT_EQ(order, QStringList({"a", "b", "c"}));
}

TEST_F(ScoringTest, ResponsesOrderedByVotes)
{
    // Letters are appended most votes first, ties in letter order; an unknown question returns
    // empty and leaves the list untouched.
    clsSession *s = load(QString(), QStringLiteral("<p idx=\"1\" resp_a=\"5||0\" resp_b=\"5||0\" resp_c=\"7||0\"/>"));
    QStringList order{"kept"};
    const auto responses = s->getResponses(1, &order);
    EXPECT_EQ(order, QStringList({"kept", "c", "a", "b"}));
    EXPECT_DOUBLE_EQ(responses.value("c").value("VoteCount"), 7.0);
    QStringList untouched{"x"};
    EXPECT_TRUE(s->getResponses(9, &untouched).isEmpty());
    EXPECT_EQ(untouched, QStringList({"x"}));
}

TEST_F(ScoringTest, ImagePathsAndDefaults)
{
    // Images sit under the course's Images folder as the file stem plus _C or _Q and index, and a
    // missing question gives an empty path, type 'MC', not deleted and a null UUID.
    clsSession *s = load(QString(), QStringLiteral("<p idx=\"3\" qType=\"NU\" quuid=\"{11111111-2222-3333-4444-555555555555}\" isDel=\"y\"/>"),
                         QStringLiteral("xL1309231102.xml"));
    const QString images = course.course() + QStringLiteral("/Images/");
    EXPECT_EQ(s->getChartImage(3), images + QStringLiteral("xL1309231102_C3.jpg"));
    EXPECT_EQ(s->getDesktopImage(3), images + QStringLiteral("xL1309231102_Q3.jpg"));
    EXPECT_EQ(s->getChartImage(4), QString());
    EXPECT_EQ(s->getTypeOfQuestion(3), QStringLiteral("NU"));
    EXPECT_EQ(s->getTypeOfQuestion(4), QStringLiteral("MC"));
    EXPECT_TRUE(s->isQuestionDeleted(3));
    EXPECT_FALSE(s->isQuestionDeleted(4));
    EXPECT_FALSE(s->getQuestionUuid(3).isNull());
    EXPECT_TRUE(s->getQuestionUuid(4).isNull());
    QStringList params;
    QStringList correct{"x"};
    // Even for a missing question the call returns true, fills thirteen default fields and clears
    // the correct-answer list.
    EXPECT_TRUE(s->getAllParamsPerQ(4, params, correct));
    EXPECT_EQ(params, QStringList({"N", "", "", "", "", "", "", "", "N", "N", "MC", "", ""}));
    EXPECT_TRUE(correct.isEmpty());
}

// Only the file's own folder name changes: a course path holding
// "SessionData" elsewhere keeps it.
TEST_F(ScoringTest, ImagePathsKeepOtherSessionDataFolders)
{
    // The Images folder is built beside the file's own folder, not under the course path that is
    // passed separately.
    TempWorkingFolder other;
    const QString path = other.writeFile(QStringLiteral("SessionData.xml stuff/SessionData/L1309231102.xml"),
                                         "<ssn><p idx=\"2\"/></ssn>");
    clsSession s(1, path, other.path(), kName);
    EXPECT_EQ(s.getChartImage(2),
              other.path() + QStringLiteral("/SessionData.xml stuff/Images/L1309231102_C2.jpg"));
}

} // namespace
