/*
 * Table-driven tests of SessionRowsBuilder run through SessionFixture. Each Case polls questions
 * with real votes, writes the XML and reads it back. It then checks chosen attributes on the root,
 * on a p, or on one voter's v, which elementFor locates. Separate tests cover the time and
 * response formats, the participation minimum and its text, number formatting, and the Missing
 * report when stored questions or answers are gone.
 */
#include "sessionfixture.h"
#include "sessionlog/sessionrowsbuilder.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

using Attributes = QMap<QString, QString>;
using Mode = IVoteConstants::VoteMode;

struct PollPlan
{
    Mode mode;
    bool anonymous;
    QStringList correct;
    std::vector<FixtureVote> votes;
};

// Attributes expected on question `poll` (from 0), on its v of `voter`
// ("#" + ID) or on the p itself when voter is empty.
struct Expect
{
    int poll;
    QString voter;
    Attributes attributes;
};

// One scenario: polls in order, scoring, loans by remote ID, expected root attributes and
// per-element expectations.
struct Case
{
    const char *name;
    std::vector<PollPlan> polls;
    ScoringValues scoring;
    QMap<QString, QString> loans;
    Attributes root;
    std::vector<Expect> expects;
};

// Arguments go to ScoringValues' brace initializer in this order: cap, participation points,
// correct points, any-answer points and requirement code.
ScoringValues scoring(float cap, float participation, float correct, float any, unsigned requirement)
{
    return {cap, participation, correct, any, requirement};
}

// Steps e.poll siblings past the first p. It returns that p when voter is empty, otherwise the v
// whose id equals voter, and a null element when either one is missing.
QDomElement elementFor(const QDomElement &root, const Expect &e)
{
    QDomElement poll = root.firstChildElement(QStringLiteral("p"));
    for (int i = 0; i < e.poll && !poll.isNull(); ++i)
        poll = poll.nextSiblingElement(QStringLiteral("p"));
    if (e.voter.isEmpty() || poll.isNull())
        return poll;
    for (QDomElement v = poll.firstChildElement(QStringLiteral("v")); !v.isNull();
         v = v.nextSiblingElement(QStringLiteral("v"))) {
        if (v.attribute(QStringLiteral("id")) == e.voter)
            return v;
    }
    return QDomElement();
}

const Mode MC = IVoteConstants::MultipleChoice;
const Mode AN = IVoteConstants::ShortAnswer;
const Mode NU = IVoteConstants::Numeric;

} // namespace

TEST(SessionRowsBuilder, StoredQuestionsBecomeQuestionAndVoterAttributes)
{
    // Uses cap -1, participation 1, correct 1, any 0 and requirement code 1. With one question the
    // expected minrep is 0, since 75% of 1 is 0.75, rounded down.
    const ScoringValues plain = scoring(-1, 1, 1, 0, 1);
    // With plain scoring a wrong answer gets scr 0.00 and tscr 1, and a right one gets 1.00 and
    // tscr 2. With correct 2 and any 0.25, B and D score 2.25 and C scores 0.25. The anonymous
    // case gives every voter 0.50, the any points alone, although resp_b lists 1.50. The cap of 5
    // cuts 4 + 2 down to tscr 5 but leaves scr at 4.00. A voter who answered one of two questions
    // under code 3 (minrep 2) gets tscr 0.
    const std::vector<Case> cases = {
        {"multiple choice, correct B, two voters",
         {{MC, false, {"B"}, {{"1A2B3C4D", "A"}, {"0012ABCD", "B"}}}},
         plain, {},
         {{"perf", "-1"}, {"part", "1"}, {"minrep", "0"}, {"MinPart_S", "at least 75% of the questions"},
          {"spp", "false"}, {"suuid", "00000000-0000-0000-0000-000000000000"}},
         {{0, "", {{"qn", "Question 1"}, {"idx", "1"}, {"qType", "MC"}, {"isap", "N"}, {"cans", "B"},
                   {"anspt", "1"}, {"anypt", "0"}, {"resp_a", "1||0.00"}, {"resp_b", "1||1.00"},
                   {"resp_c", "0||0.00"}, {"quuid", "00000000-0000-0000-0000-000000000000"}}},
          {0, "#1A2B3C4D", {{"lto", ""}, {"tscr", "1"}, {"ans", "A"}, {"scr", "0.00"}, {"att", "1"}, {"fans", "A"}}},
          {0, "#0012ABCD", {{"tscr", "2"}, {"ans", "B"}, {"scr", "1.00"}}}}},
        {"anonymous question scores any answer with the any-answer points",
         {{MC, true, {"B"}, {{"1A2B3C4D", "B"}, {"0012ABCD", "C"}}}},
         scoring(-1, 0, 1, 0.5f, 1), {}, {},
         {{0, "", {{"isap", "Y"}, {"anypt", "0.5"}, {"resp_b", "1||1.50"}, {"resp_c", "1||0.50"}}},
          {0, "#1A2B3C4D", {{"ans", "%ap%"}, {"fans", "%ap%"}, {"scr", "0.50"}, {"tscr", "0.5"}}},
          {0, "#0012ABCD", {{"ans", "%ap%"}, {"scr", "0.50"}}}}},
        {"correct answers B and D",
         {{MC, false, {"B", "D"}, {{"11111111", "B"}, {"22222222", "C"}, {"33333333", "D"}}}},
         scoring(-1, 0, 2, 0.25f, 1), {}, {},
         {{0, "", {{"resp_b", "1||2.25"}, {"resp_c", "1||0.25"}, {"resp_d", "1||2.25"}}},
          {0, "#11111111", {{"scr", "2.25"}}},
          {0, "#22222222", {{"scr", "0.25"}}},
          {0, "#33333333", {{"scr", "2.25"}}}}},
        {"cap limits the total including participation",
         {{MC, false, {"A"}, {{"11111111", "A"}, {"22222222", "B"}}}},
         scoring(5, 2, 4, 0, 4), {}, {{"perf", "5"}, {"part", "2"}, {"minrep", "1"}},
         {{0, "#11111111", {{"scr", "4.00"}, {"tscr", "5"}}}, {0, "#22222222", {{"scr", "0.00"}, {"tscr", "2"}}}}},
        {"answers with commas stay in their cells",
         {{AN, false, {"Paris, France"}, {{"11111111", "Paris, France"}, {"22222222", "Lyon"}}},
          {MC, false, {"C"}, {{"11111111", "C"}, {"22222222", "E"}}}},
         scoring(-1, 1, 1, 0, 3), {}, {{"minrep", "2"}},
         {{0, "", {{"qType", "AN"}, {"cans", "Paris, France"}}},
          {0, "#11111111", {{"ans", "Paris, France"}, {"scr", "1.00"}, {"att", "1"}, {"fans", "Paris, France"},
                            {"tscr", "3"}}},
          {0, "#22222222", {{"ans", "Lyon"}, {"scr", "0.00"}, {"tscr", "1"}}},
          {1, "", {{"resp_c", "1||1.00"}, {"resp_e", "1||0.00"}}},
          {1, "#11111111", {{"ans", "C"}, {"scr", "1.00"}, {"att", "1"}, {"fans", "C"}}}}},
        {"a voter of the second question has an empty v in the first",
         {{MC, false, {}, {{"11111111", "A"}}}, {MC, false, {}, {{"22222222", "B"}}}},
         scoring(-1, 1, 1, 0, 3), {{"22222222", "Ann"}}, {},
         {{0, "#22222222", {{"lto", "Ann"}, {"tscr", "0"}, {"ans", ""}, {"scr", ""}, {"fanst", ""}, {"att", ""},
                            {"fans", ""}, {"tm", ""}}},
          {1, "#22222222", {{"lto", "Ann"}, {"tscr", "0"}, {"ans", "B"}}},
          {0, "#11111111", {{"lto", ""}, {"ans", "A"}, {"scr", "0.00"}}}}},
        {"repeated votes count as attempts, the last one is the answer",
         {{MC, false, {"C"}, {{"11111111", "A"}, {"11111111", "B"}, {"11111111", "C"}}}},
         plain, {}, {},
         {{0, "", {{"resp_a", "0||0.00"}, {"resp_c", "1||1.00"}}},
          {0, "#11111111", {{"ans", "C"}, {"fans", "A"}, {"att", "3"}, {"scr", "1.00"}}}}},
        {"numeric question",
         {{NU, false, {"42"}, {{"11111111", "42"}, {"22222222", "7"}}}},
         plain, {}, {},
         {{0, "", {{"qType", "NU"}, {"cans", "42"}}}, {0, "#11111111", {{"scr", "1.00"}}},
          {0, "#22222222", {{"scr", "0.00"}}}}},
    };

    // Each case gets a fresh folder and fixture, so vote session IDs and stored questions start
    // over.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkingFolder folder;
        SessionFixture fixture;
        // Loans are set before writing so that lto can be filled from them.
        fixture.loans.loans = c.loans;
        for (const PollPlan &p : c.polls)
            fixture.poll(p.mode, p.anonymous, p.correct, p.votes);
        // A voter seen only in a later question still gets a v with empty cells in earlier ones.
        // Three votes A, B and C give att 3, fans A and ans C, and only C is counted in the
        // responses.
        const QDomDocument doc = fixture.writeAndParse(folder.filePath(QStringLiteral("L1.xml")), c.scoring);
        const QDomElement root = doc.documentElement();
        ASSERT_FALSE(root.isNull());
        for (auto it = c.root.cbegin(); it != c.root.cend(); ++it)
            EXPECT_EQ(root.attribute(it.key()), it.value()) << it.key().toStdString();
        for (const Expect &e : c.expects) {
            const QDomElement element = elementFor(root, e);
            // A failed ASSERT here ends the whole test, not just this case.
            ASSERT_FALSE(element.isNull()) << e.poll << " " << e.voter.toStdString();
            for (auto it = e.attributes.cbegin(); it != e.attributes.cend(); ++it) {
                EXPECT_EQ(element.attribute(it.key()), it.value())
                    << "question " << e.poll << " " << e.voter.toStdString() << " " << it.key().toStdString();
            }
        }
    }
}

TEST(SessionRowsBuilder, TimesAndTypedResponses)
{
    TempWorkingFolder folder;
    SessionFixture fixture;
    // The correct answer "Paris" is checked against "Paris", "paris" and an answer containing a
    // comma.
    fixture.poll(AN, false, {"Paris"}, {{"11111111", "Paris"}, {"22222222", "paris"}, {"33333333", "Rome, Italy"}});
    const QDomDocument doc = fixture.writeAndParse(folder.filePath(QStringLiteral("L1.xml")), scoring(-1, 1, 1, 0, 1));
    const QDomElement poll = doc.documentElement().firstChildElement(QStringLiteral("p"));
    // Start and stop times are HH:MM:SS, and fanst and tm carry two decimals.
    const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    EXPECT_TRUE(time.match(poll.attribute(QStringLiteral("strt"))).hasMatch());
    EXPECT_TRUE(time.match(poll.attribute(QStringLiteral("stp"))).hasMatch());

    const QRegularExpression seconds(QStringLiteral("^\\d+\\.\\d\\d$"));
    const QDomElement v = poll.firstChildElement(QStringLiteral("v"));
    EXPECT_TRUE(seconds.match(v.attribute(QStringLiteral("fanst"))).hasMatch());
    EXPECT_TRUE(seconds.match(v.attribute(QStringLiteral("tm"))).hasMatch());

    QStringList responses;
    for (QDomElement r = poll.firstChildElement(QStringLiteral("respLs")).firstChildElement(QStringLiteral("respR"));
         !r.isNull(); r = r.nextSiblingElement(QStringLiteral("respR"))) {
        responses << r.attribute(QStringLiteral("respLS")) + QLatin1Char('=') + r.attribute(QStringLiteral("respCP"));
    }
    // The correct answer is listed upper-cased in cansLs, while response labels in respLS are
    // lower-cased with their commas kept.
    EXPECT_EQ(poll.firstChildElement(QStringLiteral("cansLs")).firstChildElement().attribute(QStringLiteral("cans")),
              QStringLiteral("PARIS"));
    EXPECT_FALSE(responses.isEmpty());
    EXPECT_TRUE(responses.contains(QStringLiteral("rome, italy=1||0.00"))) << responses.join(' ').toStdString();
}

TEST(SessionRowsBuilder, ParticipationMinimum)
{
    // minimumReplies rounds down: code 1 with 3 questions is 2.25, giving 2, and code 2 is 1.5,
    // giving 1. Code 0 gives the question count minus one but not below 0. The unknown code 7
    // gives 0 and empty text.
    struct Case { unsigned code; int questions; unsigned minimum; const char *text; };
    const Case cases[] = {
        {0, 3, 2, "all but one question"},
        {1, 3, 2, "at least 75% of the questions"},
        {2, 3, 1, "at least 50% of the questions"},
        {3, 3, 3, "100% of questions"},
        {4, 3, 1, "at least one question"},
        {7, 3, 0, ""},
        {0, 0, 0, "all but one question"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SessionRowsBuilder::minimumReplies(c.code, c.questions), c.minimum) << c.code;
        EXPECT_EQ(SessionRowsBuilder::requirementText(c.code), QString::fromUtf8(c.text));
    }
    // generalNumber output matches printf's %g: six significant digits, no trailing zeros, and
    // exponent form for 1234567.
    EXPECT_EQ(SessionRowsBuilder::generalNumber(-1), QStringLiteral("-1"));
    EXPECT_EQ(SessionRowsBuilder::generalNumber(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(SessionRowsBuilder::generalNumber(1234567), QStringLiteral("1.23457e+06"));
}

TEST(SessionRowsBuilder, MissingStoredDataIsReported)
{
    SessionFixture fixture;
    fixture.poll(MC, false, {}, {{"11111111", "A"}});
    fixture.poll(MC, false, {}, {{"11111111", "B"}});
    // storeData ran the counting exporter once for each polled question.
    EXPECT_EQ(fixture.writes.calls, 2);

    // answers() and questions() are changed in place, so the builder sees the gaps.
    fixture.process.answers().remove(2);
    SessionRowsBuilder answersGone(fixture.process, fixture.stack, ScoringValues(), nullptr);
    EXPECT_FALSE(answersGone.build());
    EXPECT_EQ(answersGone.missing(), SessionRowsBuilder::Missing::Answers);
    // Question 2 has no stored answers, so the build fails and names that question.
    EXPECT_EQ(answersGone.missingNumber(), 2);

    fixture.process.questions().remove(1);
    SessionRowsBuilder questionGone(fixture.process, fixture.stack, ScoringValues(), nullptr);
    EXPECT_FALSE(questionGone.build());
    // With question 1 gone and question 2's answers still missing, the report names question 1.
    EXPECT_EQ(questionGone.missing(), SessionRowsBuilder::Missing::Question);
    EXPECT_EQ(questionGone.missingNumber(), 1);
}
