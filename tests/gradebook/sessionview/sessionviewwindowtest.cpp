/*
 * Drives a SessionViewWindow over the fixture's course. The tests step through Week 3's five
 * questions and call the row builders directly on a hand-made table of two responses. They also
 * check Week 4 without a correct answer, an empty session, hiding, a language change and the
 * handover of the shared toolbar. Each row builder takes a row index, the response table, the
 * question type, an optional order list and two flags, and the tests pin the text, bar width or
 * colour it returns.
 */
#include "sessionviewfixture.h"

#include "gradebook/sessionview/spinboxwithvalidator.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {

// Three votes over two responses: x has one and y two, so x is 33.3333% and y is 66.6667%. Only x
// carries points.
const QMap<QString, QMap<QString, double>> kThirds = {
    {QStringLiteral("x"), {{QStringLiteral("Percentage"), 33.3333}, {QStringLiteral("VoteCount"), 1}, {QStringLiteral("Points"), 1.5}}},
    {QStringLiteral("y"), {{QStringLiteral("Percentage"), 66.6667}, {QStringLiteral("VoteCount"), 2}, {QStringLiteral("Points"), 0}}},
};

} // namespace

TEST_F(SessionViewFixture, BrowsesAStoredSessionQuestionByQuestion)
{
    SessionViewWindow *w = makeView();
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Week 3 - "))) << w->windowTitle().toStdString();
    auto *list = child<QListWidget>("listWidget");
    // Five items: the deleted question is listed too.
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Capital\n"));
    EXPECT_EQ(list->item(4)->text(), QStringLiteral("Dropped (Deleted) \n"));
    EXPECT_EQ(list->item(4)->foreground().color(), QColor(Qt::red));

    // Question 1: multiple choice, correct answer B.
    EXPECT_EQ(child<QLabel>("questionNum")->text(), QStringLiteral("Question 1"));
    EXPECT_EQ(child<QLabel>("typeOfQuestion")->text(), QStringLiteral("Multiple Choice"));
    EXPECT_EQ(child<QLineEdit>("correctAnswer")->text(), QStringLiteral("B"));
    // Votes A, A, A, B give A 3 of 4 = 75% and B 1 of 4 = 25%. Column 5 shows the points half of
    // each resp_x, with B's 4.00.
    EXPECT_EQ(columnTexts(1), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(columnTexts(3), QStringList({"75%", "25%", "0%", "0%", "0%"}));
    EXPECT_EQ(columnTexts(4), QStringList({"3", "1", "0", "0", "0"}));
    EXPECT_EQ(columnTexts(5), QStringList({"1.00", "4.00", "1.00", "1.00", "1.00"}));
    // Widths grow with the share: 75% gives 236, 25% gives 78 and no votes gives 0.
    EXPECT_EQ(barWidth("A"), 236);
    EXPECT_EQ(barWidth("B"), 78);
    EXPECT_EQ(barWidth("C"), 0);
    EXPECT_TRUE(checked("B"));
    EXPECT_FALSE(checked("A"));
    // The correct answer's bar is green and a wrong answered row's bar is dark red.
    EXPECT_EQ(barColour("B"), QColor(40, 205, 40));
    EXPECT_EQ(barColour("A"), QColor(139, 0, 0));
    EXPECT_FALSE(child<QPushButton>("prevButton")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("nextButton")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>("correctAnswer")->validator() != nullptr);
    auto *table = child<QTableWidget>("tableWidget");
    // Points in column 5 can be edited, the response text in column 1 cannot, and column 0 holds
    // the check box.
    EXPECT_TRUE(table->item(0, 5)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(table->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(table->item(0, 0)->flags() & Qt::ItemIsUserCheckable);

    // Question 2: numeric.
    w->nextButtonClicked();
    auto *spin = child<SpinBoxWithValidator>("significantFigures");
    EXPECT_EQ(child<QLabel>("questionNum")->text(), QStringLiteral("Question 2"));
    EXPECT_EQ(child<QLabel>("significantLabel")->text(), QStringLiteral("Significant Figures:"));
    // The spin box's top follows the type, 8 for numeric and 16 for short answer. Its value comes
    // from the question's sig.
    EXPECT_EQ(spin->maximum(), 8);
    EXPECT_EQ(spin->value(), 3);
    EXPECT_FALSE(spin->isHidden());
    EXPECT_EQ(columnTexts(1), QStringList({"12", "13"}));
    // The numeric question has no validator on the correct answer, unlike question 1.
    EXPECT_EQ(child<QLineEdit>("correctAnswer")->validator(), nullptr);

    // Question 3: short answer.
    w->nextButtonClicked();
    EXPECT_EQ(child<QLabel>("significantLabel")->text(), QStringLiteral("Significant Characters:"));
    EXPECT_EQ(spin->maximum(), 16);
    // Answers CAT, cat and DOG show as two responses, in capitals.
    EXPECT_EQ(columnTexts(1), QStringList({"CAT", "DOG"}));

    // Question 4: long answer, one more row, sorted by the votes' text.
    w->nextButtonClicked();
    EXPECT_TRUE(child<QLineEdit>("correctAnswer")->isHidden());
    EXPECT_TRUE(child<QLabel>("correctAnswerLable")->isHidden());
    EXPECT_TRUE(spin->isHidden());
    EXPECT_TRUE(table->isColumnHidden(2));
    EXPECT_FALSE(child<QPushButton>("viewChart")->isEnabled());
    // Rows follow the votes, long b with two before long a with one, and not the respLs order in
    // the file. The extra row has no votes, 0% and points 1.00.
    EXPECT_EQ(columnTexts(1), QStringList({"long b", "long a", "[ Other Response ]"}));
    EXPECT_EQ(columnTexts(4), QStringList({"2", "1", "0"}));
    EXPECT_EQ(columnTexts(3).last(), QStringLiteral("0%"));
    EXPECT_EQ(columnTexts(5).last(), QStringLiteral("1.00"));

    // Question 5: deleted.
    w->nextButtonClicked();
    EXPECT_EQ(child<QPushButton>("deleteQuestion")->text(), QStringLiteral("Undelete Question"));
    EXPECT_EQ(child<QPushButton>("deleteQuestion")->toolTip(), QStringLiteral("Undelete question."));
    EXPECT_FALSE(table->isEnabled());
    EXPECT_FALSE(child<QPushButton>("viewChart")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>("correctAnswer")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("nextButton")->isEnabled());
    // Next on the last question leaves the index where it is.
    w->nextButtonClicked();
    EXPECT_EQ(w->currentQuestionIndex(), 4);

    // The thumbnails lead to the same place.
    list->setCurrentRow(1);
    EXPECT_EQ(w->currentQuestionIndex(), 1);
    EXPECT_EQ(child<QLabel>("questionNum")->text(), QStringLiteral("Question 2"));
    // Prev twice from question 2 stops at question 1, and the list follows.
    w->prevButtonClicked();
    w->prevButtonClicked();
    EXPECT_EQ(w->currentQuestionIndex(), 0);
    EXPECT_EQ(list->currentRow(), 0);
}

TEST_F(SessionViewFixture, RowBuildersFollowTheSharesAndTheType)
{
    SessionViewWindow *w = makeView();
    const QStringList none;
    // With no order list, row 0 is x, the first key of the map. Keys of types other than long
    // answer come back upper-cased.
    EXPECT_EQ(w->getRowKey(0, kThirds, "NU", none, false, false), QStringLiteral("X"));
    EXPECT_EQ(w->getRowKey(0, kThirds, "LA", none, false, false), QStringLiteral("x"));
    // 33.3333 rounds to 33% and 66.6667 to 67%; their bars are 104 and 210 wide.
    EXPECT_EQ(w->getRowVotePercent(0, kThirds, "NU", none, false, false), QStringLiteral("33%"));
    EXPECT_EQ(w->getRowBar(0, kThirds, "NU", none, false, false), 104);
    EXPECT_EQ(w->getRowVotePercent(1, kThirds, "NU", none, false, false), QStringLiteral("67%"));
    EXPECT_EQ(w->getRowBar(1, kThirds, "NU", none, false, false), 210);
    // Points come with two decimals, so 1.5 becomes 1.50.
    EXPECT_EQ(w->getRowPoints(0, kThirds, "AN", none, false, false), QStringLiteral("1.50"));
    // The order list, when given, decides which response a row shows.
    EXPECT_EQ(w->getRowKey(0, kThirds, "LA", {"y", "x"}, false, false), QStringLiteral("y"));
    EXPECT_EQ(w->getRowVotes(0, kThirds, "LA", {"y", "x"}, false, false), QStringLiteral("2"));
    // The long answer's extra row.
    EXPECT_EQ(w->getRowKey(2, kThirds, "LA", none, true, false), QStringLiteral("[ Other Response ]"));
    EXPECT_EQ(w->getRowBar(2, kThirds, "LA", none, true, false), 0);
    EXPECT_EQ(w->getRowPoints(2, kThirds, "LA", none, true, false), QStringLiteral("1.00"));
    EXPECT_EQ(w->getRowPoints(2, kThirds, "LA", none, true, true), QStringLiteral("4.00"));
    // Multiple choice knows rows 0 to 4 only.
    EXPECT_EQ(w->getRowKey(5, kThirds, "MC", none, false, false), QString());
    EXPECT_EQ(w->getRowBar(5, kThirds, "MC", none, false, false), 0);
    EXPECT_EQ(w->getRowVotePercent(5, kThirds, "MC", none, false, false), QString());
    // Colours of rows without a correct answer; the sixth row on is grey.
    EXPECT_EQ(SessionViewWindow::rowColour(0), QColor(23, 151, 221));
    EXPECT_EQ(SessionViewWindow::rowColour(4), QColor(233, 141, 0));
    EXPECT_FALSE(SessionViewWindow::rowColour(5).isValid());
    // Cloud question types.
    EXPECT_EQ(SessionViewWindow::cloudQuestionType("MC"), 1);
    EXPECT_EQ(SessionViewWindow::cloudQuestionType("NU"), 2);
    EXPECT_EQ(SessionViewWindow::cloudQuestionType("AN"), 3);
    EXPECT_EQ(SessionViewWindow::cloudQuestionType("AN_QUIZ"), 3);
    // LA maps to the same cloud type as MC, and AN_QUIZ to the same as AN.
    EXPECT_EQ(SessionViewWindow::cloudQuestionType("LA"), 1);
}

TEST_F(SessionViewFixture, WithoutCorrectAnswerBarsTakeRowColoursAndVotesSortAsText)
{
    // Week 4 has no cans, so its bars take row colours, A that of rowColour(0), and the
    // correct-answer field is empty.
    SessionViewWindow *w = makeView(0);
    EXPECT_EQ(barColour("A"), QColor(23, 151, 221));
    EXPECT_EQ(barColour("B"), QColor(197, 53, 104));
    EXPECT_TRUE(child<QLineEdit>("correctAnswer")->text().isEmpty());
    // The header's sort stays from question to question.
    child<QTableWidget>("tableWidget")->horizontalHeader()->setSortIndicator(4, Qt::DescendingOrder);
    EXPECT_EQ(columnTexts(4).first(), QStringLiteral("1"));
    w->nextButtonClicked();
    EXPECT_EQ(columnTexts(4).first(), QStringLiteral("2"));
}

TEST_F(SessionViewFixture, EmptySessionLeavesTheRightHandSide)
{
    // A third file holding no questions. The lectures are rebuilt so it gets loaded, and it comes
    // at index 0.
    folder.writeFile(QStringLiteral("Classes/Biology/SessionData/L1310071102.xml"),
                     QByteArray("<ssn ssnn=\"Empty\"></ssn>\n"));
    lectures = std::make_unique<clsLectures>(coursePath(), nullptr);
    lectures->setClassFolderPath(coursePath());
    ASSERT_TRUE(lectures->loadSessions(nullptr));
    SessionViewWindow *w = makeView(0);
    EXPECT_EQ(child<QListWidget>("listWidget")->count(), 0);
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Empty - ")));
}

TEST_F(SessionViewFixture, CloseHidesAndLanguageChangeKeepsTheQuestion)
{
    SessionViewWindow *w = makeView();
    w->show();
    w->nextButtonClicked();
    // Whether close reports failure or not, the window ends up hidden.
    EXPECT_TRUE(w->close() == false || !w->isVisible());
    EXPECT_FALSE(w->isVisible());
    w->setDisplayWin(true);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->getDisplayWin());
    // A language change retranslates the window and its actions without leaving question 2.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(w, &change);
    EXPECT_EQ(w->currentQuestionIndex(), 1);
    EXPECT_EQ(child<QLabel>("questionNum")->text(), QStringLiteral("Question 2"));
    EXPECT_EQ(actions.action(ActionList::ActionGradebookSessionSummary)->text(), QStringLiteral("Summary"));
    EXPECT_EQ(actions.action(ActionList::ActionGradebookSessionScoring)->toolTip(), QStringLiteral("Session Scoring."));
    // Hides the window again before teardown.
    w->setDisplayWin(false);
}

// The window shows the shared toolbar and hands it back when it goes; the
// action list then deletes it with itself.
TEST_F(SessionViewFixture, HandsTheSharedToolbarBackToTheActionList)
{
    // A list of its own, so the fixture's actions are untouched when this list is deleted here.
    auto list = std::make_unique<ActionList>(QStringLiteral("Tallyo Classic"));
    QPointer<QToolBar> toolbar = list->sessionViewToolbar;
    auto window = std::make_unique<SessionViewWindow>(nullptr, nullptr, &controller, &settings, nullptr, list.get(),
                                                      nullptr, nullptr);
    ASSERT_FALSE(toolbar.isNull());
    EXPECT_EQ(toolbar->parent(), window.get());
    // Destroying the window gives the toolbar back without a parent rather than deleting it.
    // Deleting the list then deletes the toolbar, which QPointer reports as null.
    window.reset();
    ASSERT_FALSE(toolbar.isNull());
    EXPECT_EQ(toolbar->parent(), nullptr);
    list.reset();
    EXPECT_TRUE(toolbar.isNull());
}
