/*
 * Checks the round trip between the gradebook and its session view. A click on the first session
 * column shows the view in place of the gradebook, and an answer typed there lands in the
 * lectures. Closing the view then brings back a gradebook whose cells have changed.
 */
#include "../window/gradebookwindowfixture.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/sessionview/sessionviewwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

using SessionViewGradebookTest = GradebookWindowFixture;

namespace {
// Flattens the model row by row into one list, so two states of the table can be compared whole.
QStringList allCells(const QStandardItemModel *model)
{
    QStringList cells;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
    }
    return cells;
}
} // namespace

TEST_F(SessionViewGradebookTest, ViewCellOpensTheSessionAndHidingRefreshesTheGradebook)
{
    course.writeStandardCourse();
    makeWindow();
    auto *view = dynamic_cast<SessionViewWindow *>(window->sessionView());
    ASSERT_NE(view, nullptr);
    window->show();
    ASSERT_TRUE(window->loadTableData(true));
    const QStringList before = allCells(window->tableModel);

    window->itemClicked(window->tableModel->index(0, GradebookWindow::numOfFixedColumns));
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(view->currentSessionIndex(), 0);
    EXPECT_EQ(view->currentQuestionIndex(), 0);

    // Make A the correct answer instead of B.
    auto *edit = view->findChild<QLineEdit *>(QStringLiteral("correctAnswer"));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("a"));
    // The typed lower-case a is stored as the upper-case answer A.
    EXPECT_EQ(window->lectures->sessions.at(0)->getCorrectAnswer(1), QStringList({"A"}));

    // The close is refused and the view hides instead. The changed correct answer alters the
    // gradebook's cells on the way back.
    QCloseEvent close;
    QApplication::sendEvent(view, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(allCells(window->tableModel), before);

    // The next View starts at the first question again.
    window->itemClicked(window->tableModel->index(0, GradebookWindow::numOfFixedColumns));
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->currentQuestionIndex(), 0);
    view->setVisible(false);
    EXPECT_TRUE(window->isVisible());
}
