/*
 * Tests for LCDScreenMessage, which builds the base display's two lines from the current poll. The
 * fixture wires settings, a vote session stack, a controller holding the recording base, a
 * VoteTimer whose clock reads the fixture's `now`, and the LCD message object. Each test applies
 * display settings, opens a running poll through startPoll, starts the LCD timer and calls tick(),
 * which runs the callback directly. It then reads the (line, text) pairs the base recorded. Only
 * the last test waits on the real timer through the event loop; the static helpers topAnswerLine
 * and orderVoteSummary are also tested on their own.
 */
#include "core/actionlist.h"
#include "core/controller.h"
#include "core/sessionsparameters.h"
#include "core/votetimer.h"
#include "settings/tallyosettings.h"
#include "support/fakecoresettings.h"
#include "support/nopollingtoolbarstyles.h"
#include "toolbar/displayrecordingbase.h"
#include "toolbar/lcdscreenmessage.h"
#include "votemodel/isppprogress.h"
#include "votemodel/ivotesession.h"
#include "votemodel/totalanswers.h"
#include "votemodel/votesessionstack.h"

#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

// Readable failures for the texts compared below.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// A self-paced progress source with no answer key and a fixed average, which the self-paced case
// shows as "Avg Compl: 40%".
class FixedProgress final : public ISppProgress
{
public:
    QMap<int, QStringList> answerKeyCorrectAnswers() const override { return {}; }
    QString averageCompleteText() const override { return QStringLiteral("40%"); }
};

using Counts = QList<QPair<QString, int>>;

// The display settings apply() writes; a default-built value is what the fixture starts with.
struct DisplaySettings {
    unsigned mcDisplay = 0;      // 0 counts, 1 percentages, 2 alternating
    // Ticks each view lasts in the alternating mode: 2 gives NUM, NUM, PCT, PCT, and so on.
    unsigned mcDetail = 2;
    // apply() turns this flag into display index 1 for percentages or 0 for counts; the same holds
    // for alphaPercent.
    bool numPercent = false;
    unsigned numSecIdx = 0;      // 2, 5, 10 seconds
    // Index 1 shows the top two answers: the numeric cycle runs PARIS, ROME, PARIS.
    unsigned numTopIdx = 1;      // top 1..5
    bool alphaPercent = false;
    unsigned alphaSecIdx = 0;
    unsigned alphaTopIdx = 1;
};

class LcdScreenMessageTest : public ::testing::Test
{
protected:
    // The base is registered first so the LCD's output reaches it. The timer's clock is replaced
    // by `now`, so elapsed time is whatever the test sets rather than wall time.
    LcdScreenMessageTest()
    {
        controller.addBaseInterface(&base);
        timer.setClock([this] { return now; });
        apply(DisplaySettings());
    }

    // Writes every field, so a case in a loop never inherits the settings of the case before it.
    void apply(const DisplaySettings &d)
    {
        settings.setMcBaseDisplay(d.mcDisplay);
        settings.setMcDetail(d.mcDetail);
        settings.setNumBaseDisplayIdx(d.numPercent ? 1 : 0);
        settings.setNumSecIdx(d.numSecIdx);
        settings.setNumTopIdx(d.numTopIdx);
        settings.setAlphaBaseDisplayIdx(d.alphaPercent ? 1 : 0);
        settings.setAlphaSecIdx(d.alphaSecIdx);
        settings.setAlphaTopIdx(d.alphaTopIdx);
    }

    // Opens a running poll with the given counts, `seconds` into its time.
    IVoteSession *startPoll(IVoteConstants::VoteMode mode, const Counts &counts, int seconds)
    {
        // Self-paced polls need the progress source; other modes use the plain session
        // constructor.
        if (mode == IVoteConstants::SelfPaced)
            stack.newSppVoteSession(mode, false, 3, 1, &progress);
        else
            stack.newVoteSession(mode, false);
        IVoteSession *session = stack.currentVoteSession();
        if (mode == IVoteConstants::Numeric)
            session->setChartTypeNotHisto(true, 0);
        if (mode == IVoteConstants::SelfPaced)
            session->ptrTotalAnswers()->changePrecision(0, 0, 3, 1, &progress);
        // Adds each answer's count; Example adds up to 42 votes.
        for (const auto &count : counts)
            session->ptrTotalAnswers()->insertAnswers(count.first, unsigned(count.second), 0, 0);
        // The timer is stopped, restarted while the clock reads 0, then the clock jumps forward.
        // Elapsed time is then exactly `seconds`: 65 shows as 01:05 and 7200 as 120:00.
        session->setVoteStatus(IVoteSessionMutators::Running);
        timer.stop();
        now = 0;
        timer.start();
        now = qint64(seconds) * 1000;
        return session;
    }

    // The clock does not move between ticks; the tests count one tick as one second of the seconds
    // settings.
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            lcd.callback();
    }

    FakeCoreSettings coreSettings;
    TallyoSettings settings;
    // Members are built in declaration order: everything a later member takes a pointer to is
    // declared before it.
    VoteSessionStack stack{nullptr, &settings, nullptr, nullptr};
    ActionList actions{QStringLiteral("Tallyo")};
    NoPollingToolbarStyles styles;
    // Registered with the controller, so it must outlive it.
    DisplayRecordingBase base;
    Controller controller{&coreSettings, &stack, new SessionsParameters, nullptr, nullptr, &actions, &styles};
    FixedProgress progress;
    qint64 now = 0;
    VoteTimer timer{0, 10};
    // Declared last, so it is built after, and destroyed before, the settings, controller, stack
    // and timer it points to.
    LCDScreenMessage lcd{&settings, &controller, &stack, &timer};
};

// One poll's input and the two lines its first tick must send.
struct FirstTickCase {
    const char *name;
    IVoteConstants::VoteMode mode;
    DisplaySettings display;
    Counts counts;
    int seconds;
    QString line1;
    QString line2;
};

DisplaySettings mcPercent()
{
    DisplaySettings d;
    d.mcDisplay = 1;
    return d;
}

DisplaySettings numPercent()
{
    DisplaySettings d;
    d.numPercent = true;
    return d;
}

// Total 42; as percentages 3/42 gives 7, 12/42 gives 29 (28.6 rounded), 20/42 gives 48 and 7/42
// gives 17.
const Counts Example{{"A", 3}, {"B", 12}, {"C", 0}, {"D", 20}, {"E", 7}};
// Total 12; PARIS shows 5 or, as a percentage, 5/12 = 41.7, which rounds to 42%.
const Counts Cities{{"PARIS", 5}, {"ROME", 3}, {"LONDON", 3}, {"OSLO", 1}};

} // namespace

// The first tick of a poll sends both lines; each case is one poll.
TEST_F(LcdScreenMessageTest, FirstTickLinesByQuestionType)
{
    const QList<FirstTickCase> cases = {
        {"mc counts", IVoteConstants::MultipleChoice, {}, Example, 65, "01:05 NUM     42", "  3 12  0 20  7"},
        {"mc percentages", IVoteConstants::MultipleChoice, mcPercent(), Example, 65, "01:05 PCT     42",
         "  7 29  0 48 17"},
        {"mc over 99", IVoteConstants::MultipleChoice, {}, {{"A", 120}, {"B", 8}, {"E", 1}}, 65, "01:05 NUM    129",
         "+99  8  0  0  1"},
        {"mc exactly 100 and 99", IVoteConstants::MultipleChoice, {}, {{"A", 100}, {"B", 99}}, 1, "00:01 NUM    199",
         "+99 99  0  0  0"},
        {"mc all on one answer", IVoteConstants::MultipleChoice, mcPercent(), {{"A", 5}}, 20, "00:20 PCT      5",
         " 100  0  0  0  0"},
        {"mc half rounds up", IVoteConstants::MultipleChoice, mcPercent(), {{"A", 1}, {"B", 7}}, 10,
         "00:10 PCT      8", " 13 88  0  0  0"},
        {"mc two of three", IVoteConstants::MultipleChoice, mcPercent(), {{"A", 2}, {"B", 1}}, 10,
         "00:10 PCT      3", " 67 33  0  0  0"},
        {"mc no votes in counts", IVoteConstants::MultipleChoice, {}, {}, 3, "00:03 NUM      0", "  0  0  0  0  0"},
        {"mc no votes in percentages", IVoteConstants::MultipleChoice, mcPercent(), {}, 3, "00:03 PCT      0",
         "  0  0  0  0  0"},
        {"poll over 100 minutes", IVoteConstants::MultipleChoice, {}, {{"A", 7}}, 7200, "120:00 NUM     7",
         "  7  0  0  0  0"},
        {"numeric counts", IVoteConstants::Numeric, {}, Cities, 45, "00:45         12", "PARIS          5"},
        {"numeric percentages", IVoteConstants::Numeric, numPercent(), Cities, 45, "00:45         12",
         "PARIS        42%"},
        {"short answer cut to the room", IVoteConstants::ShortAnswer, {}, {{"CONSTANTINOPLE IS", 7}, {"ROME", 2}},
         30, "00:30          9", "CONSTANTINOPLE 7"},
        {"numeric no votes", IVoteConstants::Numeric, {}, {}, 10, "00:10          0", "No votes"},
        {"self-paced quiz", IVoteConstants::SelfPaced, {}, {{"A", 8}}, 130, "02:10          8", "Avg Compl: 40%"},
    };
    // The same fixture serves every case, so the recorded lines are cleared and the settings
    // reapplied before each poll.
    for (const FirstTickCase &c : cases) {
        SCOPED_TRACE(c.name);
        base.lines.clear();
        apply(c.display);
        startPoll(c.mode, c.counts, c.seconds);
        lcd.startTimer();
        tick();
        // Stopping after one tick makes the next case start its cycle afresh.
        lcd.stopTimer();
        ASSERT_EQ(base.lines.size(), 2);
        EXPECT_EQ(base.lines.at(0).first, 1);
        EXPECT_EQ(base.lines.at(0).second, c.line1);
        EXPECT_EQ(base.lines.at(1).first, 2);
        EXPECT_EQ(base.lines.at(1).second, c.line2);
        EXPECT_EQ(c.line1.size(), 16);
    }
}

TEST_F(LcdScreenMessageTest, TopAnswersCycleFromTheMostFrequent)
{
    startPoll(IVoteConstants::Numeric, Cities, 45);
    lcd.startTimer();
    // Five ticks: 0 through 4.
    tick(5);
    // Two seconds per screen: line 2 at ticks 0, 2 and 4; ROME and LONDON tie
    // and the later one in code-unit order comes first.
    EXPECT_EQ(base.linesNumbered(2), QStringList({"PARIS          5", "ROME           3", "PARIS          5"}));
    EXPECT_EQ(base.linesNumbered(1).size(), 5);
}

TEST_F(LcdScreenMessageTest, NumericLine2FollowsItsSecondsSetting)
{
    DisplaySettings d;
    d.numSecIdx = 1;   // 5 seconds
    apply(d);
    startPoll(IVoteConstants::Numeric, Cities, 45);
    lcd.startTimer();
    QList<int> ticksWithLine2;
    // Ticks 0 to 10, eleven in all, noting each tick on which the number of line-2 texts grew.
    for (int t = 0; t <= 10; ++t) {
        const int before = base.linesNumbered(2).size();
        tick();
        if (base.linesNumbered(2).size() > before)
            ticksWithLine2 << t;
    }
    EXPECT_EQ(ticksWithLine2, QList<int>({0, 5, 10}));
    EXPECT_EQ(base.linesNumbered(1).size(), 11);
}

TEST_F(LcdScreenMessageTest, TopLargerThanTheAnswersCyclesThroughThoseThereAre)
{
    DisplaySettings d;
    d.alphaTopIdx = 2;   // top 3
    apply(d);
    // Two answers with a top-3 setting: the cycle wraps to YES instead of showing an empty third
    // place, on ticks 0, 2 and 4.
    startPoll(IVoteConstants::ShortAnswer, {{"YES", 4}, {"NO", 2}}, 5);
    lcd.startTimer();
    tick(5);
    EXPECT_EQ(base.linesNumbered(2),
              QStringList({"YES            4", "NO             2", "YES            4"}));
}

TEST_F(LcdScreenMessageTest, LongAnswerFollowsTheShortAnswerSetting)
{
    DisplaySettings d;
    d.alphaPercent = true;
    // Percent is on only for short answers, so the 75% (3 of 4) shows that long answers follow
    // that setting.
    d.numPercent = false;
    apply(d);
    startPoll(IVoteConstants::LongAnswer, {{"BECAUSE", 1}, {"MAYBE", 3}}, 5);
    lcd.startTimer();
    tick();
    EXPECT_EQ(base.linesNumbered(2), QStringList({"MAYBE        75%"}));
}

TEST_F(LcdScreenMessageTest, AlternatingMultipleChoiceSwitchesEveryDetailTicks)
{
    DisplaySettings d;
    d.mcDisplay = 2;
    d.mcDetail = 2;
    apply(d);
    startPoll(IVoteConstants::MultipleChoice, Example, 10);
    lcd.startTimer();
    tick(6);
    QStringList markers;
    for (const QString &line : base.linesNumbered(1))
        markers << line.mid(6, 3);
    EXPECT_EQ(markers, QStringList({"NUM", "NUM", "PCT", "PCT", "NUM", "NUM"}));
}

TEST_F(LcdScreenMessageTest, StoppedPollSendsOneIdleUpdateThenNothing)
{
    IVoteSession *session = startPoll(IVoteConstants::MultipleChoice, Example, 65);
    lcd.startTimer();
    tick();
    // Once the poll stops, three ticks send one more pair, with the time shown as "--:--", and
    // then nothing.
    session->setVoteStatus(IVoteSessionMutators::Stopping);
    base.lines.clear();
    tick(3);
    ASSERT_EQ(base.lines.size(), 2);
    EXPECT_EQ(base.linesNumbered(1), QStringList({"--:-- NUM     42"}));
    EXPECT_EQ(base.linesNumbered(2), QStringList({"  3 12  0 20  7"}));
}

TEST_F(LcdScreenMessageTest, NothingIsSentWithoutAPoll)
{
    // The stack holds no poll here, so the ticks send nothing.
    lcd.startTimer();
    tick(2);
    EXPECT_TRUE(base.lines.isEmpty());
}

// A new question must show its own answers at once, not the previous
// question's line until the seconds setting comes round again.
TEST_F(LcdScreenMessageTest, ANewPollStartsItsOwnCycle)
{
    DisplaySettings d;
    d.alphaSecIdx = 1;   // 5 seconds
    apply(d);
    // The second pass reuses the fixture, so its stack already holds the first pass's polls.
    // Either way, the tick right after SECOND starts, three ticks into a five-second cycle, must
    // show SECOND.
    for (const bool restartTimer : {true, false}) {
        SCOPED_TRACE(restartTimer ? "timer restarted" : "timer kept running");
        startPoll(IVoteConstants::ShortAnswer, {{"FIRST", 2}}, 5);
        lcd.startTimer();
        tick(3);
        if (restartTimer) {
            lcd.stopTimer();
            startPoll(IVoteConstants::ShortAnswer, {{"SECOND", 4}}, 1);
            lcd.startTimer();
        } else {
            startPoll(IVoteConstants::ShortAnswer, {{"SECOND", 4}}, 1);
        }
        base.lines.clear();
        tick();
        EXPECT_EQ(base.linesNumbered(2), QStringList({"SECOND         4"}));
    }
}

TEST_F(LcdScreenMessageTest, ShownTotalWithoutAnswersShowsNoVotes)
{
    quint32 counter = 3;
    // An empty summary gives "No votes", and so does a one-answer summary with the other arguments
    // of the second call; the counter is passed by reference.
    EXPECT_EQ(LCDScreenMessage::topAnswerLine(VoteSummary(), 5, 2, false, counter), QStringLiteral("No votes"));
    EXPECT_EQ(LCDScreenMessage::topAnswerLine(VoteSummary({{"A", 1}}), 5, 0, true, counter),
              QStringLiteral("No votes"));
}

TEST_F(LcdScreenMessageTest, OrderingIsByCountThenAnswerText)
{
    LCDScreenMessage::SummaryFlat flat;
    LCDScreenMessage::orderVoteSummary({{"b", 2}, {"a", 2}, {"Z", 1}, {"c", 5}}, flat);
    // Ascending by count, with ties in code-unit order: uppercase "Z" sorts before lowercase, and
    // "a" before "b". Read from the end, ROME comes before LONDON, as in the numeric cycle.
    const LCDScreenMessage::SummaryFlat expected{{1, "Z"}, {2, "a"}, {2, "b"}, {5, "c"}};
    EXPECT_EQ(flat, expected);
}

TEST_F(LcdScreenMessageTest, TimerTicksAtTheSetPeriodUntilStopped)
{
    startPoll(IVoteConstants::MultipleChoice, Example, 1);
    lcd.setTickInterval(10);
    lcd.startTimer();
    EXPECT_TRUE(lcd.isTimerActive());
    EXPECT_TRUE(QTest::qWaitFor([this] { return base.linesNumbered(1).size() >= 2; }, 2000));
    lcd.stopTimer();
    EXPECT_FALSE(lcd.isTimerActive());
}
