/*
 * Tests ChartContainer, the chart window that draws the bound question's votes in an embedded web
 * page and handles correct-answer marking, scrolling, navigation and dialogs. Each test takes a
 * fresh ChartSessionFixture for its stack, events and settings, adds polls and votes to it, and
 * opens a window over them through openWindow. ChartWindowProbe reads the page's script state and
 * records emitted correct-answer signals. Page checks wait for loading and drawing, because the
 * window redraws on a timer and the page transitions take time.
 */
#include <gtest/gtest.h>

#include "chart/chartcontainer.h"
#include "chart/chartwebkit.h"
#include "chart/correctanswersdialog.h"
#include "settings/ichartsettings.h"
#include "chartsessionfixture.h"
#include "chartwindowprobe.h"
#include "cloud/client/nimboquestion.h"
#include "qtprinters.h"
#include "support/dialoganswerer.h"
#include "support/waitfor.h"
#include "support/windowtexts.h"
#include "votemodel/totalanswers.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

class ChartContainerTest : public ::testing::Test
{
protected:
    // With spp set it forwards the question index and 3; otherwise both are 0. The 20 ms update
    // delay keeps redraw waits short; the burst test raises it to measure the delay.
    std::unique_ptr<ChartContainer> openWindow(int sppQuestionIndex = 0, bool spp = false)
    {
        auto window = std::make_unique<ChartContainer>(&session.stack(), &session.events(), &session.settings(), false,
                                                       false, 0, spp, sppQuestionIndex, spp ? 3 : 0, QStringList(),
                                                       nullptr);
        window->setUpdateDelay(20);
        return window;
    }

    // Finds a child button by object name; a missing name returns null.
    QPushButton *button(ChartContainer &window, const char *name) { return window.findChild<QPushButton *>(name); }

    // Test-body windows are locals destroyed before the fixture, so the session outlives every
    // window that points into it.
    ChartSessionFixture session;
};

// Twelve answers with one vote each are shown five at a time. Index 7 is the last start that still
// fills five rows, since 12 - 5 = 7, so an eighth scroll step is refused.
TEST_F(ChartContainerTest, twelveAnswersScrollFiveAtATimeAndANewVoteStartsAgainAtTheTop)
{
    IVoteSession *question = session.poll(IVoteConstants::ShortAnswer);
    QStringList answers;
    // Two-digit padding makes the answers answer01 to answer12.
    for (int i = 1; i <= 12; ++i)
        answers << QString("answer%1").arg(i, 2, 10, QChar('0'));
    session.votes(question, answers);
    auto window = openWindow();
    ChartWindowProbe probe(*window);
    ASSERT_TRUE(probe.waitForPage());
    ASSERT_TRUE(probe.waitForBars());

    EXPECT_EQ(probe.shownKeys(), answers.mid(0, 5));
    EXPECT_EQ(window->currentIndex(), 0u);
    // binSize is the number of distinct answers, here 12.
    EXPECT_EQ(probe.page("binSize").toInt(), 12);

    for (int step = 0; step < 7; ++step)
        window->scrollDownRequest();
    EXPECT_EQ(window->currentIndex(), 7u);
    window->scrollDownRequest();
    EXPECT_EQ(window->currentIndex(), 7u);
    // Gives the delayed redraw and its transitions time to show entries 8 to 12.
    probe.settle(400);
    EXPECT_EQ(probe.shownKeys(), answers.mid(7, 5));
    EXPECT_EQ(probe.page("currentIndex").toInt(), 7);

    // A new vote redraws the first five; page and next step agree on that.
    session.vote(question, "late", "answer01");
    // The total is 13: twelve votes plus the late one.
    ASSERT_TRUE(probe.waitForTotal(13));
    EXPECT_EQ(window->currentIndex(), 0u);
    EXPECT_EQ(probe.page("currentIndex").toInt(), 0);
    window->scrollDownRequest();
    EXPECT_EQ(window->currentIndex(), 1u);
    probe.settle(400);
    EXPECT_EQ(probe.shownKeys(), answers.mid(1, 5));

    window->scrollUpRequest();
    window->scrollUpRequest();
    EXPECT_EQ(window->currentIndex(), 0u);
}

// Ten apples and five pears give 15 votes and two distinct answers. The chart data lists apple
// first, with the larger count.
TEST_F(ChartContainerTest, aPollReachesThePageAsTotalIndexAndBars)
{
    IVoteSession *question = session.poll(IVoteConstants::ShortAnswer);
    QStringList answers;
    for (int i = 0; i < 15; ++i)
        answers << (i < 10 ? "apple" : "pear");
    session.votes(question, answers);
    auto window = openWindow();
    ChartWindowProbe probe(*window);
    ASSERT_TRUE(probe.waitForPage());
    ASSERT_TRUE(probe.waitForBars());

    EXPECT_EQ(probe.page("totalVotes").toInt(), 15);
    EXPECT_EQ(probe.page("currentIndex").toInt(), 0);
    EXPECT_EQ(probe.page("binSize").toInt(), 2);
    EXPECT_EQ(probe.page("JSON.stringify(chartData)").toString(),
              "[{\"key\":\"apple\",\"value\":10},{\"key\":\"pear\",\"value\":5}]");
    EXPECT_EQ(window->findChild<QLabel *>("votesLabel")->text(), "Votes: 15");
}

// With nine answers and a window of five, the index can reach 4. Each row is a direction, the
// position passed and the expected index. Row two repeats position 0 and leaves the index at 1, so
// only a new position takes a step.
TEST_F(ChartContainerTest, dragReportsStepOncePerNewPosition)
{
    IVoteSession *question = session.poll(IVoteConstants::ShortAnswer);
    QStringList answers;
    for (int i = 0; i < 9; ++i)
        answers << QString("a%1").arg(i);
    session.votes(question, answers);
    auto window = openWindow();
    ChartWindowProbe probe(*window);
    ASSERT_TRUE(probe.waitForPage());
    ASSERT_TRUE(probe.waitForBars());

    struct Step {
        bool down;
        int position;
        unsigned int index;
    } steps[] = {{true, 0, 1}, {true, 0, 1}, {true, 2, 2}, {true, 1, 1}, {false, 0, 0}, {false, 1, 0}};
    for (const Step &step : steps) {
        step.down ? window->dragScrollDownRequest(step.position) : window->dragScrollUpRequest(step.position);
        EXPECT_EQ(window->currentIndex(), step.index) << (step.down ? "down " : "up ") << step.position;
    }
    // Stopping forgets the last drag position, so the next drag at 0 counts as new and takes one
    // step.
    window->dragStopScrollRequest();
    window->dragScrollUpRequest(0);   // from -1 again: a step back, which stops at 0
    EXPECT_EQ(window->currentIndex(), 0u);
    window->dragScrollDownRequest(0);
    EXPECT_EQ(window->currentIndex(), 1u);
}

TEST_F(ChartContainerTest, aBurstOfVotesGivesOneRedrawAfterTheDelay)
{
    IVoteSession *question = session.poll(IVoteConstants::MultipleChoice);
    auto window = openWindow();
    ChartWindowProbe probe(*window);
    ASSERT_TRUE(probe.waitForPage());
    probe.settle(600); // the redraw the window scheduled when it opened
    window->setUpdateDelay(200);
    // Wraps the page's updateData so every redraw increments a counter the test can read back.
    probe.page("var redraws = 0; var plainUpdate = updateData;"
               "updateData = function (d, m) { redraws++; plainUpdate(d, m); };");

    // The burst arrives as one: on a loaded machine, votes handed in between
    // event-loop turns could straddle the delay and rightly draw twice.
    QElapsedTimer clock;
    clock.start();
    // Ten votes for B, all handed in before the event loop turns again.
    for (int i = 0; i < 10; ++i)
        session.vote(question, QString("B%1").arg(i), "B");
    QCoreApplication::processEvents();
    // The vote label updates at once, while the chart drawing waits for the timer.
    EXPECT_EQ(window->findChild<QLabel *>("votesLabel")->text(), "Votes: 10");
    ASSERT_TRUE(waitFor([&] { return probe.page("redraws").toInt() > 0; }, 30000));
    // A timer never fires early: the redraw waited for the delay.
    EXPECT_GE(clock.elapsed(), 190);
    probe.settle(300);
    EXPECT_EQ(probe.page("redraws").toInt(), 1);
    // All ten votes are for B, which is the second entry in the chart data.
    EXPECT_EQ(probe.page("chartData[1].value").toInt(), 10);
}

TEST_F(ChartContainerTest, votesOfAnotherQuizQuestionAreIgnored)
{
    IVoteSession *question = session.poll(IVoteConstants::MultipleChoice);
    session.votes(question, {"A"});
    auto window = openWindow();
    ChartWindowProbe probe(*window);
    ASSERT_TRUE(probe.waitForPage());
    auto *label = window->findChild<QLabel *>("votesLabel");
    EXPECT_EQ(label->text(), "Votes: 1");
    // Marking the label shows whether updateGUI for a different identifier touches the window: any
    // redraw would overwrite the mark.
    label->setText("untouched");
    window->updateGUI("R9", true, 2);
    EXPECT_EQ(label->text(), "untouched");
}

// Multiple choice keeps one correct answer. Clicking B after A first unsets A and then sets B, and
// only the last signal of each click carries the cloud record. Clicking B again unsets it and
// sends a record with no answers.
TEST_F(ChartContainerTest, multipleChoiceKeepsOneCorrectAnswerAndSendsTheRecordOnce)
{
    IVoteSession *question = session.poll(IVoteConstants::MultipleChoice);
    auto window = openWindow();
    ChartWindowProbe probe(*window);

    window->correctAnswerSlot("A");
    window->correctAnswerSlot("B");
    EXPECT_EQ(probe.answersOfSignals(), QStringList({"set A +record", "unset A", "set B +record"}));
    EXPECT_EQ(question->getCorrectAnswers(), QList<QString>({"B"}));
    EXPECT_EQ(probe.emitted.last().recordAnswers, QStringList({"B"}));

    probe.emitted.clear();
    window->correctAnswerSlot("B");
    EXPECT_EQ(probe.answersOfSignals(), QStringList({"unset B +record"}));
    EXPECT_TRUE(probe.emitted.last().recordAnswers.isEmpty());
    EXPECT_EQ(probe.emitted.last().id, question->getVoteSessionID());
}

// For an anonymous question a click on an answer emits nothing. The remote's next-answer request
// and the clear command still change the correct answers and send the record.
TEST_F(ChartContainerTest, anonymousQuestionsIgnoreClicksButNotClearOrTheRemote)
{
    IVoteSession *question = session.poll(IVoteConstants::ShortAnswer, true);
    session.votes(question, {"A", "C"});
    auto window = openWindow();
    ChartWindowProbe probe(*window);

    window->correctAnswerSlot("A");
    EXPECT_TRUE(probe.emitted.isEmpty());
    window->nextAnswerSelectionRequest();
    EXPECT_EQ(question->getCorrectAnswers(), QList<QString>({"A"}));
    window->clearAnswersSlot();
    EXPECT_TRUE(question->getCorrectAnswers().isEmpty());
    EXPECT_EQ(probe.answersOfSignals(), QStringList({"set A +record", "unset A +record"}));
}

// The received answers C and A are offered as A then C. Each press moves the mark one step: A, C,
// none, and back to A. The signal list shows one record per press.
TEST_F(ChartContainerTest, theRemoteCyclesThroughTheReceivedAnswers)
{
    IVoteSession *question = session.poll(IVoteConstants::ShortAnswer);
    session.votes(question, {"C", "A"});
    auto window = openWindow();
    ChartWindowProbe probe(*window);

    QStringList states;
    for (int press = 0; press < 4; ++press) {
        window->nextAnswerSelectionRequest();
        states << QStringList(question->getCorrectAnswers()).join("+");
    }
    EXPECT_EQ(states, QStringList({"A", "C", "", "A"}));
    EXPECT_EQ(probe.answersOfSignals(),
              QStringList({"set A +record", "unset A", "set C +record", "unset C +record", "set A +record"}));

    // Two correct answers: one press clears both and sets none.
    question->setCorrectAnswer("C");
    probe.emitted.clear();
    window->nextAnswerSelectionRequest();
    EXPECT_TRUE(question->getCorrectAnswers().isEmpty());
    // The two unset signals; only the second carries the record.
    EXPECT_EQ(probe.emitted.size(), 2);
    EXPECT_TRUE(probe.emitted.last().withRecord);

    // A correct answer nobody gave starts the cycle again at the first answer.
    question->setCorrectAnswer(CorrectAnswersDialog::OtherCorrectAnswerQString);
    window->nextAnswerSelectionRequest();
    EXPECT_EQ(question->getCorrectAnswers(), QList<QString>({"A"}));
}

// Each row maps a question mode to the type the cloud record must report. Non-multiple-choice
// questions first get the other-answer mark, and afterwards the record both lists A and reports
// the other-answer flag.
TEST_F(ChartContainerTest, cloudQuestionRecordMirrorsTheQuestion)
{
    struct Case {
        IVoteConstants::VoteMode mode;
        int type;
    } cases[] = {{IVoteConstants::MultipleChoice, 1}, {IVoteConstants::Numeric, 2},
                 {IVoteConstants::ShortAnswer, 3}, {IVoteConstants::LongAnswer, 1}};
    for (const Case &c : cases) {
        IVoteSession *question = session.poll(c.mode);
        question->setQuestionUuid(QUuid::createUuid());
        auto window = openWindow();
        if (c.mode != IVoteConstants::MultipleChoice)
            question->setCorrectAnswer(CorrectAnswersDialog::OtherCorrectAnswerQString);
        window->correctAnswerSlot("A");
        NimboQuestion *record = window->nimboQuestion();
        EXPECT_EQ(record->getQuestionType(), c.type);
        EXPECT_EQ(record->getQuestionNumber(), int(question->getVoteSessionID()));
        EXPECT_EQ(record->getQuestionId(), question->getQuestionUuid());
        EXPECT_EQ(record->getCorrectAnswers(), QList<QString>({"A"}));
        EXPECT_EQ(record->getCorrectAnswerOther(), c.mode != IVoteConstants::MultipleChoice);
    }
}

// A single question leaves both arrows off. While polling, the list and both arrows stay locked
// even with two questions. Once polling stops, only the arrow toward the earlier question is on,
// because the window sits on the last one.
TEST_F(ChartContainerTest, navigationFollowsTheQuestionsAndLocksWhilePolling)
{
    session.poll(IVoteConstants::MultipleChoice);
    auto window = openWindow();
    QPushButton *prev = button(*window, "prevButton");
    QPushButton *next = button(*window, "nextButton");
    auto *list = window->findChild<QComboBox *>("questionList");
    EXPECT_FALSE(prev->isEnabled());
    EXPECT_FALSE(next->isEnabled());

    window->setPolling(false);
    session.poll(IVoteConstants::ShortAnswer);
    window->setPolling(true);
    window->resetForNewVoteSession();
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(prev->isEnabled());
    EXPECT_FALSE(next->isEnabled());
    window->setPolling(false);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(prev->isEnabled());
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(1), "Question 2");

    // prev stops at question 1, and next stops at question 2 with its arrow turned off.
    window->prevClicked();
    EXPECT_EQ(window->boundVoteSessionID(), 1u);
    EXPECT_EQ(window->getCurrentQuestionListIndex(), 0);
    EXPECT_FALSE(prev->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    window->prevClicked();
    EXPECT_EQ(window->boundVoteSessionID(), 1u);
    window->nextClicked();
    window->nextClicked();
    EXPECT_EQ(window->boundVoteSessionID(), 2u);
    EXPECT_FALSE(next->isEnabled());
}

// A numeric question opens on the numeric bar page. The histogram request swaps the page and
// records the chart type on the question, and the horizontal request restores both.
TEST_F(ChartContainerTest, numericViewsSwitchPagesAndChartType)
{
    IVoteSession *question = session.poll(IVoteConstants::Numeric);
    auto window = openWindow();
    ChartWindowProbe probe(*window);
    ASSERT_TRUE(probe.waitForPage());
    EXPECT_EQ(probe.url(), "qrc:/html/barchartNU.html");

    window->histogramRequest();
    ASSERT_TRUE(probe.waitForPage());
    EXPECT_FALSE(question->isChartTypeNotHisto());
    EXPECT_EQ(probe.url(), "qrc:/html/histogram.html");
    // Without votes the histogram keeps its placeholder.
    EXPECT_EQ(probe.shownKeys(), QStringList({"0", "1", "2"}));

    window->horizontalRequest();
    ASSERT_TRUE(probe.waitForPage());
    EXPECT_TRUE(question->isChartTypeNotHisto());
    EXPECT_EQ(probe.url(), "qrc:/html/barchartNU.html");
}

// A precision change emits recomputePrecision with the bound question's identifier. The page
// applies precision and correct-bin updates only when they name that identifier; one that is off
// by one is ignored.
TEST_F(ChartContainerTest, precisionAndCorrectBinsReachOnlyTheBoundQuestion)
{
    IVoteSession *question = session.poll(IVoteConstants::ShortAnswer);
    auto window = openWindow();
    ChartWindowProbe probe(*window);
    ASSERT_TRUE(probe.waitForPage());
    QList<QPair<int, VoteSessionID>> requests;
    QObject::connect(window.get(), &ChartContainer::recomputePrecision,
                     [&requests](int precision, VoteSessionID id) { requests.append({precision, id}); });

    window->precisionChangeRequest(5);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().first, 5);
    EXPECT_EQ(requests.first().second, question->getVoteSessionID());

    window->setPrecision(5, question->getVoteSessionID() + 1);
    window->setCorrectBin("x", question->getVoteSessionID() + 1);
    EXPECT_FALSE(probe.page("$('#5').hasClass('checkmark')").toBool());
    EXPECT_FALSE(probe.page("answers.has('x')").toBool());
    window->setPrecision(5, question->getVoteSessionID());
    window->setCorrectBin("x", question->getVoteSessionID());
    EXPECT_TRUE(probe.page("$('#5').hasClass('checkmark')").toBool());
    EXPECT_TRUE(probe.page("answers.has('x')").toBool());
    window->unsetCorrectBin("x", question->getVoteSessionID());
    EXPECT_FALSE(probe.page("answers.has('x')").toBool());
}

TEST_F(ChartContainerTest, openingTheCorrectAnswersDialogAgainKeepsOnlyTheNewOne)
{
    session.poll(IVoteConstants::MultipleChoice);
    auto window = openWindow();
    DialogAnswerer answerer;
    // Two Cancels are queued because the test opens the dialog twice.
    answerer.answer(QString("Cancel"));
    answerer.answer(QString("Cancel"));
    // The page's "Answer" command opens the dialog once its script call has returned.
    emit window->chartView()->correctAnswerSignal();
    // Right after the signal no dialog exists yet; the one-millisecond wait lets it open.
    EXPECT_FALSE(window->correctAnswersDialog());
    QTest::qWait(1);
    QPointer<CorrectAnswersDialog> first = window->correctAnswersDialog();
    ASSERT_TRUE(first);
    // Opening again deletes the first dialog, so its QPointer goes null, and keeps only the new
    // one.
    window->correctAnswerDialogSlot();
    EXPECT_FALSE(first);
    EXPECT_TRUE(window->correctAnswersDialog());
    EXPECT_EQ(answerer.answeredCount(), 2);
}

TEST_F(ChartContainerTest, withoutAQuestionTheWindowStaysUnbound)
{
    // With no poll the window binds identifier 0 and lists no questions. The calls below must then
    // leave it unchanged, with the label at zero votes.
    auto window = openWindow();
    EXPECT_EQ(window->boundVoteSessionID(), 0u);
    EXPECT_EQ(window->findChild<QComboBox *>("questionList")->count(), 0);
    window->updateGUI("R1", false, 0);
    window->correctAnswerSlot("A");
    window->nextAnswerSelectionRequest();
    window->updateChart(0);
    EXPECT_EQ(window->findChild<QLabel *>("votesLabel")->text(), "Votes: 0");
}

} // namespace

// The first Escape closes the open Answer menu and leaves the window visible. The second hides the
// window and emits windowClosed once, as the close button does.
TEST_F(ChartContainerTest, escapeClosesAnOpenMenuFirstAndThenTheWindowAsItsButtonDoes)
{
    IVoteSession *question = session.poll(IVoteConstants::MultipleChoice);
    session.votes(question, {"A", "B"});
    auto window = openWindow();
    QSignalSpy closed(window.get(), &ChartContainer::windowClosed);
    window->show();
    ChartWindowProbe probe(*window);
    ASSERT_TRUE(probe.waitForPage());

    probe.page("$('#Answer > a').trigger('click')");
    ASSERT_TRUE(probe.page("$('#Answer').hasClass('menubar-open')").toBool());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(probe.page("$('#Answer').hasClass('menubar-open')").toBool());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(closed.count(), 0);

    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(ChartContainerTest, theAnswerMenuIsGreyedOutOnlyForAnAnonymousQuestion)
{
    // Each pass builds its own fixture and window, so the named case does not see the anonymous
    // question. When disabled, the menu also refuses to open on a click.
    for (const bool anonymous : {true, false}) {
        ChartSessionFixture own;
        IVoteSession *question = own.poll(IVoteConstants::MultipleChoice, anonymous);
        own.votes(question, {"A"});
        ChartContainer window(&own.stack(), &own.events(), &own.settings(), false, false, 0, false, 0, 0,
                              QStringList(), nullptr);
        ChartWindowProbe probe(window);
        ASSERT_TRUE(probe.waitForPage());
        EXPECT_EQ(probe.page("$('#Answer').hasClass('ui-state-disabled')").toBool(), anonymous)
            << (anonymous ? "anonymous" : "named");
        probe.page("$('#Answer > a').trigger('click')");
        EXPECT_EQ(probe.page("$('#Answer').hasClass('menubar-open')").toBool(), !anonymous);
    }
}

// Every text the chart window shows reads in Portuguese once the language
// changes, the sort menu included.
TEST_F(ChartContainerTest, everyTextTheWindowShowsIsPortuguese)
{
    IVoteSession *question = session.poll(IVoteConstants::MultipleChoice);
    session.votes(question, {QStringLiteral("A"), QStringLiteral("B")});
    auto window = openWindow();
    window->show();
    ChartWindowProbe probe(*window);
    ASSERT_TRUE(probe.waitForPage());
    ASSERT_FALSE(WindowTexts::of(window.get()).isEmpty());
    // The lambda exempts one exact text from the check, so that text alone may stay unchanged
    // after the language switch.
    const QStringList found = WindowTexts::stillEnglishAfterSwitch(
        {window.get()}, [](const QString &text) { return text == QLatin1String("Tallyo"); });
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
