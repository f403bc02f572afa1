/*
 * Drives the chart window's correct-answer dialog through its list and buttons, and checks both
 * what it lists and what it changes on the question. Each test gets a poll and its votes from the
 * session fixture, opens a chart window over that session and builds the dialog for the question
 * inside that window. A ChartWindowProbe attached to the window records every correctAnswerSignal.
 * The tests can then check the question's final correct answers and also the order of the set and
 * unset notifications that Apply produced.
 */
#include <gtest/gtest.h>

#include "chart/chartcontainer.h"
#include "chart/correctanswersdialog.h"
#include "chartsessionfixture.h"
#include "chartwindowprobe.h"
#include "qtprinters.h"
#include "votemodel/totalanswers.h"

#include <QListWidget>
#include <QPushButton>

namespace {

class CorrectAnswersDialogTest : public ::testing::Test
{
protected:
    // Builds a chart window over the fixture's stack, events and settings, with the same fixed
    // arguments in every test. Dialogs are declared after the window, so they are destroyed before
    // it.
    std::unique_ptr<ChartContainer> openWindow()
    {
        return std::make_unique<ChartContainer>(&session.stack(), &session.events(), &session.settings(), false,
                                                false, 0, false, 0, 0, QStringList(), nullptr);
    }

    // Ticks or unticks a row of answersList as a user would. The row must exist, because
    // QListWidget::item gives null past the end.
    static void check(CorrectAnswersDialog &dialog, int row, bool checked)
    {
        dialog.findChild<QListWidget *>("answersList")->item(row)->setCheckState(checked ? Qt::Checked
                                                                                         : Qt::Unchecked);
    }

    // Clicks each button whose text equals the given text exactly. If none matches, nothing
    // happens, and the test then fails only through its later expectations.
    static void press(CorrectAnswersDialog &dialog, const QString &text)
    {
        for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
            if (button->text() == text)
                button->click();
        }
    }

    // Returns the row texts of answersList in display order, for comparison with the ordering
    // expected for each vote mode.
    static QStringList itemTexts(CorrectAnswersDialog &dialog)
    {
        QStringList texts;
        auto *list = dialog.findChild<QListWidget *>("answersList");
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }

    ChartSessionFixture session;
};

// Pins the texts of the two catch-all entries that the listing tests expect to find.
TEST_F(CorrectAnswersDialogTest, catchAllNames)
{
    EXPECT_EQ(CorrectAnswersDialog::OtherCorrectAnswerQString, "Other");
    EXPECT_EQ(CorrectAnswersDialog::OtherResponseCorrectAnswerQString, "[ Other Response ]");
}

TEST_F(CorrectAnswersDialogTest, listsTheChartsAnswersWithTheCatchAll)
{
    // One row per vote mode: the votes cast before the window opens, and the rows the dialog must
    // then list.
    struct Case {
        IVoteConstants::VoteMode mode;
        QStringList votes;
        QStringList items;
    } cases[] = {
        {IVoteConstants::MultipleChoice, {}, {"A", "B", "C", "D", "E", "Other"}},
        {IVoteConstants::Numeric, {"10", "9.5", "2"}, {"2", "9.5", "10", "Other"}},
        {IVoteConstants::ShortAnswer, {"pear", "apple"}, {"Other", "apple", "pear"}},
        {IVoteConstants::LongAnswer, {"because"}, {"[ Other Response ]", "because"}},
    };
    // Multiple choice lists its letters and then Other, even with no votes. Numeric answers are
    // ordered by value (2, 9.5, 10) with Other last. Short answers put Other before the texts, and
    // long answers use the bracketed catch-all.
    for (const Case &c : cases) {
        IVoteSession *question = session.poll(c.mode);
        session.votes(question, c.votes);
        // A fresh window for each case, so no window from an earlier mode is reused.
        auto window = openWindow();
        CorrectAnswersDialog dialog(question, window.get());
        EXPECT_EQ(itemTexts(dialog), c.items);
        EXPECT_EQ(dialog.windowTitle(), "Correct Answer");
        EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    }
}

// Three votes from 2 to 4 split into three intervals of width 2/3. The lower ticks are therefore
// 2, 2.66667 and 3.33333, and only the last interval is closed at 4.
TEST_F(CorrectAnswersDialogTest, histogramListsIntervalsAndMarksTheirLowerTicks)
{
    IVoteSession *question = session.poll(IVoteConstants::Numeric);
    question->setChartTypeNotHisto(false, 0);
    session.votes(question, {"2", "4", "3"});
    // Requested before the window and dialog exist, with the same count of three intervals that
    // the expected rows show.
    question->ptrTotalAnswers()->getHistogramDataJSON(3);
    auto window = openWindow();
    ChartWindowProbe probe(*window);
    CorrectAnswersDialog dialog(question, window.get());
    EXPECT_EQ(itemTexts(dialog),
              QStringList({"[2 ; 2.66667[", "[2.66667 ; 3.33333[", "[3.33333 ; 4]", "Other"}));
    // listedAnswers gives the value behind each row: for an interval, its lower tick as text,
    // which is what a stored correct answer holds.
    EXPECT_EQ(dialog.listedAnswers(), QStringList({"2", "2.66667", "3.33333", "Other"}));

    // Row 1 is the second interval. Applying it stores its lower tick and accepts the dialog.
    check(dialog, 1, true);
    press(dialog, "Apply");
    EXPECT_EQ(question->getCorrectAnswers(), QList<QString>({"2.66667"}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // A new dialog on the same question starts with that tick checked, so stored answers are
    // matched back to their interval rows.
    CorrectAnswersDialog again(question, window.get());
    EXPECT_EQ(again.checkedAnswers(), QStringList({"2.66667"}));
}

TEST_F(CorrectAnswersDialogTest, applyTogglesOnlyTheChangedAnswers)
{
    IVoteSession *question = session.poll(IVoteConstants::ShortAnswer);
    session.votes(question, {"apple", "kiwi", "pear"});
    question->setCorrectAnswer("apple");
    question->setCorrectAnswer("kiwi");
    auto window = openWindow();
    ChartWindowProbe probe(*window);

    {
        // Apply with the starting checks unchanged emits nothing, so only differences from the
        // stored answers are sent.
        CorrectAnswersDialog dialog(question, window.get());
        EXPECT_EQ(dialog.checkedAnswers(), QStringList({"apple", "kiwi"}));
        press(dialog, "Apply");
        EXPECT_TRUE(probe.emitted.isEmpty());
    }
    {
        CorrectAnswersDialog dialog(question, window.get());
        // Clear unticks every row, but Cancel rejects the dialog and neither emits anything nor
        // touches the two stored answers.
        press(dialog, "Clear");
        EXPECT_TRUE(dialog.checkedAnswers().isEmpty());
        press(dialog, "Cancel");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(probe.emitted.isEmpty());
        EXPECT_EQ(question->getCorrectAnswers().size(), 2);
    }
    {
        CorrectAnswersDialog dialog(question, window.get());
        // Built from the stored answers in their stored order: one unset per old answer, then the
        // new set, each carrying the question record.
        QStringList expected;
        for (const QString &answer : question->getCorrectAnswers())
            expected << "unset " + answer + " +record";
        expected << "set pear +record";
        press(dialog, "Clear");
        // Rows are Other, apple, kiwi and pear, so row 3 is pear.
        check(dialog, 3, true); // pear
        press(dialog, "Apply");
        EXPECT_EQ(probe.answersOfSignals(), expected);
        EXPECT_EQ(question->getCorrectAnswers(), QList<QString>({"pear"}));
    }
}

TEST_F(CorrectAnswersDialogTest, twoNewMultipleChoiceAnswersLeaveTheLowerOne)
{
    IVoteSession *question = session.poll(IVoteConstants::MultipleChoice);
    auto window = openWindow();
    ChartWindowProbe probe(*window);
    CorrectAnswersDialog dialog(question, window.get());
    check(dialog, 1, true); // B
    check(dialog, 3, true); // D
    press(dialog, "Apply");
    // Multiple choice keeps one correct answer. Ticking B and then D first sets B, then unsets it
    // without the record, and then sets D, leaving D alone.
    EXPECT_EQ(probe.answersOfSignals(), QStringList({"set B +record", "unset B", "set D +record"}));
    EXPECT_EQ(question->getCorrectAnswers(), QList<QString>({"D"}));
}

TEST_F(CorrectAnswersDialogTest, anonymousQuestionsAndMissingSessionsChangeNothing)
{
    // Polled with the extra true argument. Row 1 is the vote x after Other, and applying it leaves
    // the question with no correct answers.
    IVoteSession *question = session.poll(IVoteConstants::ShortAnswer, true);
    session.votes(question, {"x"});
    auto window = openWindow();
    ChartWindowProbe probe(*window);
    CorrectAnswersDialog dialog(question, window.get());
    check(dialog, 1, true);
    press(dialog, "Apply");
    EXPECT_TRUE(question->getCorrectAnswers().isEmpty());

    // A dialog with no question lists nothing, and its Apply emits nothing. The emitted check
    // below also covers the first dialog above.
    CorrectAnswersDialog empty(nullptr, window.get());
    EXPECT_TRUE(itemTexts(empty).isEmpty());
    press(empty, "Apply");
    EXPECT_TRUE(probe.emitted.isEmpty());
}

} // namespace
