/*
 * Checks VoteControlWidget against the fixture's parameters, settings, actions, events and style.
 * The tests cover the question type it selects and writes to params.m_voteMode, and its left/right
 * cycle with and without Long Answer. They also cover the lock during a poll, the anonymous flag
 * and label, and the reset on a language change. Each test builds its own widget with make(), then
 * drives it through direct calls, shared actions, base events or Qt events.
 */
#include "toolbar/toolbarfixture.h"
#include "toolbar/votecontrolwidget.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

namespace {

class VoteControlWidgetTest : public ToolbarFixture
{
protected:
    std::unique_ptr<VoteControlWidget> make()
    {
        // Each call returns a new widget that the test owns, bound to the fixture's members.
        return std::make_unique<VoteControlWidget>(&params, &settings, &actions, &events, &style);
    }

    QStringList menuTexts(const VoteControlWidget &w) const
    {
        // Texts come back in menu order, so comparing them with a list also checks the order of
        // the entries.
        QStringList texts;
        for (QAction *a : w.voteModeMenu()->actions())
            texts << a->text();
        return texts;
    }
};

// The line break is part of the expected text, on the button and in the menu alike.
const QString McText = QStringLiteral("Multiple\nChoice");

} // namespace

TEST_F(VoteControlWidgetTest, StartsOnMultipleChoiceWithoutAnonymity)
{
    // Both values are set to something else first, so the checks below show that construction
    // overwrites them with 102 and false.
    params.m_voteMode = 104;
    params.m_anonymous = true;
    auto w = make();
    EXPECT_EQ(w->selectedMode(), IVoteConstants::MultipleChoice);
    EXPECT_EQ(params.m_voteMode, 102);
    EXPECT_FALSE(params.m_anonymous);
    EXPECT_EQ(w->voteTriggerButton()->text(), McText);
    EXPECT_TRUE(w->apModeLabel()->isHidden());
    EXPECT_EQ(w->voteTriggerButton()->menu(), w->voteModeMenu());
    // Without a call to updateVoteModeMenu(true), the menu has only these three entries.
    EXPECT_EQ(menuTexts(*w), QStringList({McText, "Numeric", "Short\nAnswer"}));
}

// The instructor remote's left and right commands walk the cycle, which holds
// Long Answer only while long-answer polling is offered.
TEST_F(VoteControlWidgetTest, QuestionTypeCycleWithAndWithoutLongAnswer)
{
    // longAnswer is passed to updateVoteModeMenu, from is the mode reached before the move, right
    // picks the arrow, and expected is the mode after it.
    struct Step {
        bool longAnswer;
        int from;
        bool right;
        int expected;
    };
    // Without Long Answer, right goes 102→103→104→102 and left goes the other way. With Long
    // Answer, 107 sits between 104 and 102.
    const QList<Step> steps = {
        {false, 102, true, 103}, {false, 103, true, 104}, {false, 104, true, 102}, {false, 102, false, 104},
        {false, 103, false, 102}, {true, 104, true, 107},  {true, 107, true, 102},  {true, 102, false, 107},
        {true, 107, false, 104},
    };
    auto w = make();
    for (const Step &s : steps) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(s.longAnswer).arg(s.from).arg(s.right).toStdString());
        w->updateVoteModeMenu(s.longAnswer);
        // Walk to the starting mode through the same commands.
        for (int i = 0; i < 5 && w->selectedMode() != s.from; ++i)
            w->rightArrowClicked();
        ASSERT_EQ(w->selectedMode(), s.from);
        s.right ? w->rightArrowClicked() : w->leftArrowClicked();
        EXPECT_EQ(w->selectedMode(), s.expected);
        // Every move also writes the new mode into the shared parameters.
        EXPECT_EQ(params.m_voteMode, s.expected);
    }
    w->updateVoteModeMenu(true);
    // Offering Long Answer twice must not add a second entry: exactly four texts are expected.
    w->updateVoteModeMenu(true);
    EXPECT_EQ(menuTexts(*w), QStringList({McText, "Numeric", "Short\nAnswer", "Long\nAnswer"}));
}

TEST_F(VoteControlWidgetTest, LongAnswerLeftSelectedAfterItsRemovalRestartsTheCycle)
{
    auto w = make();
    w->updateVoteModeMenu(true);
    // From Multiple Choice, left wraps to the last entry, which is Long Answer once it is offered.
    w->leftArrowClicked();
    ASSERT_EQ(w->selectedMode(), IVoteConstants::LongAnswer);
    w->updateVoteModeMenu(false);
    // With Long Answer no longer in the cycle, moving right from it restarts at Multiple Choice.
    w->rightArrowClicked();
    EXPECT_EQ(w->selectedMode(), IVoteConstants::MultipleChoice);
    w->updateVoteModeMenu(true);
    w->leftArrowClicked();
    w->updateVoteModeMenu(false);
    // Here left from the removed Long Answer goes to Short Answer, which was its left neighbour.
    w->leftArrowClicked();
    EXPECT_EQ(w->selectedMode(), IVoteConstants::ShortAnswer);
}

TEST_F(VoteControlWidgetTest, RemoteCommandsArriveThroughTheBaseEvents)
{
    auto w = make();
    w->updateVoteModeMenu(false);
    // The signals are emitted directly, so this checks the widget's connections to the base events
    // and nothing else.
    emit events.instructorRemoteCommandRightSignal();
    EXPECT_EQ(w->selectedMode(), IVoteConstants::Numeric);
    emit events.instructorRemoteCommandLeftSignal();
    EXPECT_EQ(w->selectedMode(), IVoteConstants::MultipleChoice);
}

TEST_F(VoteControlWidgetTest, TypeChangesAreIgnoredDuringAPoll)
{
    auto w = make();
    w->updateVoteModeMenu(false);
    // Once polling has started, the arrows and a menu choice must all leave Multiple Choice
    // selected. The trigger button loses its menu, and the option button is disabled.
    w->refreshUiOnStartVotes(false);
    w->setPolling(true);
    w->rightArrowClicked();
    w->leftArrowClicked();
    // Index 2 is Short Answer in the three-entry menu.
    w->modeSelected(w->voteModeMenu()->actions().at(2));
    EXPECT_EQ(w->selectedMode(), IVoteConstants::MultipleChoice);
    EXPECT_EQ(w->voteTriggerButton()->text(), McText);
    EXPECT_EQ(w->voteTriggerButton()->menu(), nullptr);
    EXPECT_FALSE(w->optionButton()->isEnabled());
}

TEST_F(VoteControlWidgetTest, SelfPacedPollShowsItsNameUntilTheNextSelection)
{
    auto w = make();
    w->rightArrowClicked();
    // A self-paced start replaces the button text, but the selected mode stays Numeric.
    w->refreshUiOnStartVotes(true);
    EXPECT_EQ(w->voteTriggerButton()->text(), QStringLiteral("Self-Paced\nPolling"));
    EXPECT_EQ(w->selectedMode(), IVoteConstants::Numeric);
    w->refreshUiOnStopVotes();
    EXPECT_FALSE(w->voteTriggerButton()->isEnabled());
    w->refreshWindowForVote();
    // After the stop, refreshWindowForVote and setPolling(false) restore the menu. The mode name
    // only comes back after a menu choice.
    w->setPolling(false);
    EXPECT_EQ(w->voteTriggerButton()->menu(), w->voteModeMenu());
    // Index 1 is Numeric.
    w->modeSelected(w->voteModeMenu()->actions().at(1));
    EXPECT_EQ(w->voteTriggerButton()->text(), QStringLiteral("Numeric"));
}

TEST_F(VoteControlWidgetTest, MultipleChoiceOnlyHasNoMenuAndNoCycle)
{
    // With Multiple Choice only, there is no menu, the arrows do nothing, and refreshWindowForVote
    // does not bring the menu back.
    settings.setMcPollingOnly(true);
    auto w = make();
    EXPECT_EQ(w->voteTriggerButton()->menu(), nullptr);
    w->rightArrowClicked();
    w->leftArrowClicked();
    EXPECT_EQ(w->selectedMode(), IVoteConstants::MultipleChoice);
    w->refreshWindowForVote();
    EXPECT_EQ(w->voteTriggerButton()->menu(), nullptr);
}

TEST_F(VoteControlWidgetTest, AnonymousPollingShowsTheLabelAndSetsTheFlag)
{
    auto w = make();
    QAction *anonymous = actions.action(ActionList::ActionAnonymousPolling);
    // The widget follows the shared action by itself: checking it sets the flag and shows the
    // label, and unchecking reverses both.
    anonymous->setChecked(true);
    EXPECT_TRUE(params.m_anonymous);
    EXPECT_FALSE(w->apModeLabel()->isHidden());
    anonymous->setChecked(false);
    EXPECT_FALSE(params.m_anonymous);
    EXPECT_TRUE(w->apModeLabel()->isHidden());
}

// After a language change the next question is multiple choice and not
// anonymous, and nothing on the toolbar may still claim it is.
TEST_F(VoteControlWidgetTest, LanguageChangeLeavesFlagAndLabelInAgreement)
{
    auto w = make();
    // Moving to Numeric and turning on anonymity first makes each part of the reset visible.
    w->rightArrowClicked();
    QAction *anonymous = actions.action(ActionList::ActionAnonymousPolling);
    anonymous->setChecked(true);
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers the event synchronously, so the checks right after it see its effect.
    QApplication::sendEvent(w.get(), &change);
    EXPECT_EQ(w->selectedMode(), IVoteConstants::MultipleChoice);
    EXPECT_EQ(params.m_voteMode, 102);
    EXPECT_FALSE(params.m_anonymous);
    EXPECT_TRUE(w->apModeLabel()->isHidden());
    EXPECT_FALSE(anonymous->isChecked());
    EXPECT_EQ(w->voteTriggerButton()->text(), McText);
}

TEST_F(VoteControlWidgetTest, ButtonsTriggerTheirActionsOncePerClick)
{
    auto w = make();
    QSignalSpy startStop(actions.action(ActionList::ActionStartStop), &QAction::triggered);
    QSignalSpy chart(actions.action(ActionList::ActionShowHideChart), &QAction::triggered);
    // Counting the triggered signals shows each click fires its action exactly once. An extra
    // connection would give 2 and 4 instead.
    w->voteTriggerButton()->click();
    w->showBarchartButton()->click();
    w->showBarchartButton()->click();
    EXPECT_EQ(startStop.count(), 1);
    EXPECT_EQ(chart.count(), 2);
}

TEST_F(VoteControlWidgetTest, FrequencyAlertDisablesEveryButtonAndReInitSelectsMultipleChoice)
{
    auto w = make();
    w->rightArrowClicked();
    // The widget starts on Numeric, so reInit must change the mode back rather than leave it where
    // it was.
    w->disableControl();
    EXPECT_FALSE(w->voteTriggerButton()->isEnabled());
    EXPECT_FALSE(w->optionButton()->isEnabled());
    EXPECT_FALSE(w->showBarchartButton()->isEnabled());
    w->reInit();
    EXPECT_EQ(w->selectedMode(), IVoteConstants::MultipleChoice);
}

TEST_F(VoteControlWidgetTest, TooltipPropertiesReachTheButtons)
{
    auto w = make();
    // The property names must match the widget's properties exactly for the text to reach the
    // buttons and read back.
    w->setProperty("toolTipVoteTrigger", QStringLiteral("Start/Stop polling"));
    w->setProperty("toolTipShowHideCharts", QStringLiteral("Show/Hide results"));
    EXPECT_EQ(w->voteTriggerButton()->toolTip(), QStringLiteral("Start/Stop polling"));
    EXPECT_EQ(w->showBarchartButton()->toolTip(), QStringLiteral("Show/Hide results"));
    EXPECT_EQ(w->property("toolTipVoteTrigger").toString(), QStringLiteral("Start/Stop polling"));
}
