// The frozen-column table, the header style, the image dialog, the spin box
// and the progress window.
#include "gradebook/window/freezetablewidget.h"
#include "gradebook/window/progress.h"
#include "gradebook/sessionview/questionimage.h"
#include "gradebook/sessionview/spinboxwithvalidator.h"
#include "support/tempworkingfolder.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>

namespace {

// Makes the protected scrollTo and moveCursor callable from the tests. It keeps the constructors
// of FreezeTableWidget.
class ProbeTable : public FreezeTableWidget
{
public:
    using FreezeTableWidget::FreezeTableWidget;
    using FreezeTableWidget::scrollTo;
    QModelIndex moveLeft() { return moveCursor(MoveLeft, Qt::NoModifier); }
};

// Never constructed; it only names the class through which the protected sectionSizeFromContents
// can be taken as a member pointer.
class ProbeHeader : public QHeaderView
{
public:
    static QSize sizeOf(QHeaderView *header, int section)
    {
        // Through a member pointer: the header is not a ProbeHeader, so a
        // downcast to reach the protected member would be undefined.
        QSize (QHeaderView::*measure)(int) const = &ProbeHeader::sectionSizeFromContents;
        return (header->*measure)(section);
    }
};

// 60 by 30 cells whose texts give their row and column, e.g. "5-2", enough to scroll both ways in
// a 600 by 400 table.
std::unique_ptr<QStandardItemModel> bigModel()
{
    auto model = std::make_unique<QStandardItemModel>(60, 30);
    for (int r = 0; r < 60; ++r)
        for (int c = 0; c < 30; ++c)
            model->setItem(r, c, new QStandardItem(QStringLiteral("%1-%2").arg(r).arg(c)));
    return model;
}

TEST(FreezeTableWidgetTest, FrozenColumnFollowsTheTable)
{
    auto model = bigModel();
    ProbeTable table(model.get());
    table.resize(600, 400);
    table.show();
    // The geometry checks below need the table to be shown first.
    ASSERT_TRUE(waitFor([&table] { return table.isVisible(); }));
    QTableView *frozen = table.frozenTableView;
    EXPECT_EQ(frozen->model(), model.get());
    EXPECT_EQ(frozen->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(frozen->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::NoSelection);

    // Vertical scrolling moves both views, whichever scroll bar moves.
    table.verticalScrollBar()->setValue(120);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), 120);
    frozen->verticalScrollBar()->setValue(60);
    EXPECT_EQ(table.verticalScrollBar()->value(), 60);

    // Widening column 0 past width - 100 snaps it back in both views.
    table.setColumnWidth(0, 2000);
    EXPECT_EQ(table.columnWidth(0), table.width() - 100);
    EXPECT_EQ(frozen->columnWidth(0), table.width() - 100);
    table.setColumnWidth(0, 120);
    EXPECT_EQ(frozen->columnWidth(0), 120);
    // The frozen view's own width follows column 0, so it covers exactly that column.
    EXPECT_EQ(frozen->width(), 120);
    table.setRowHeight(3, 55);
    EXPECT_EQ(frozen->rowHeight(3), 55);

    // Scrolling to a cell of column 0 keeps the horizontal position.
    table.horizontalScrollBar()->setValue(300);
    table.scrollTo(model->index(10, 0));
    EXPECT_EQ(table.horizontalScrollBar()->value(), 300);

    // Moving left into a column under the frozen one brings it out.
    table.horizontalScrollBar()->setValue(0);
    table.setCurrentIndex(model->index(5, 2));
    table.horizontalScrollBar()->setValue(150);
    const QModelIndex left = table.moveLeft();
    EXPECT_EQ(left.column(), 1);
    // The column reached must start no further left than the right edge of the frozen column, with
    // one pixel of slack, so that it is not hidden under it.
    EXPECT_GE(table.visualRect(left).left(), frozen->columnWidth(0) - 1);
    const int before = table.horizontalScrollBar()->value();
    table.setCurrentIndex(model->index(5, 1));
    EXPECT_EQ(table.moveLeft().column(), 0);
    // Moving into column 0 may only scroll left, never right.
    EXPECT_LE(table.horizontalScrollBar()->value(), before);
}

TEST(FreezeTableWidgetTest, HeaderTitlesAreMultiLineHtml)
{
    QStandardItemModel model(1, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("<p align=\"center\">One</p>"),
                                     QStringLiteral("<p align=\"center\"><b>SPP</b>\nName\nDate</p>")});
    FreezeTableWidget table(&model);
    table.resize(400, 200);
    table.show();
    const QSize single = ProbeHeader::sizeOf(table.horizontalHeader(), 0);
    const QSize triple = ProbeHeader::sizeOf(table.horizontalHeader(), 1);
    // A three-line title must be taller than two single-line titles, less 4 pixels of slack, and
    // the header must be tall enough to show it.
    EXPECT_GT(triple.height(), 2 * single.height() - 4);
    EXPECT_GE(table.horizontalHeader()->height(), triple.height());
    // The proxy never takes the application's style.
    EXPECT_NE(table.horizontalHeader()->style(), QApplication::style());
    table.hide();
    // Hiding the table must leave the application's own style in place.
    EXPECT_NE(QApplication::style(), nullptr);
}

TEST(QuestionImageTest, SizeForScreenAndMissingImage)
{
    // For 1440 by 900 the result is three quarters of each side.
    EXPECT_EQ(QuestionImage::sizeForScreen(QSize(1440, 900)), QSize(1080, 675));
    EXPECT_EQ(QuestionImage::sizeForScreen(QSize(1366, 768)), QSize(1026, 576));
    // A missing file still gives a working dialog whose label has no picture; the test accepts
    // either a null pointer or an empty pixmap.
    QuestionImage dialog(QStringLiteral("/nonexistent/picture.jpg"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("View Chart"));
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("imageLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->pixmap() == nullptr || label->pixmap()->isNull());
    dialog.show();
    // The Close button of the button box closes the dialog.
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST(QuestionImageTest, ShowsTheStoredImage)
{
    TempWorkingFolder folder;
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = folder.filePath(QStringLiteral("chart.jpg"));
    ASSERT_TRUE(image.save(path));
    QuestionImage dialog(path);
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("imageLabel"));
    // The label holds the picture at its own 40 by 20 size and stretches it through scaled
    // contents.
    ASSERT_TRUE(label->pixmap());
    EXPECT_EQ(label->pixmap()->size(), QSize(40, 20));
    EXPECT_TRUE(label->hasScaledContents());
    dialog.show();
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
}

TEST(SpinBoxWithValidatorTest, RefusesPlusSpacesAndALeadingZero)
{
    SpinBoxWithValidator box;
    box.setRange(0, 100);
    // Each case gives the text, the cursor position and the state expected. "0" is refused with
    // the cursor after it but accepted at position 0. A sign, a space, or a zero before another
    // digit as in "05" is refused.
    const struct
    {
        QString text;
        int pos;
        QValidator::State state;
    } cases[] = {
        {"0", 1, QValidator::Invalid},   {"1", 1, QValidator::Acceptable}, {"10", 2, QValidator::Acceptable},
        {"+5", 2, QValidator::Invalid},  {"5 ", 2, QValidator::Invalid},  {"1 0", 3, QValidator::Invalid},
        {"0", 0, QValidator::Acceptable}, {"05", 1, QValidator::Invalid},
    };
    for (const auto &c : cases) {
        QString text = c.text;
        int pos = c.pos;
        EXPECT_EQ(box.validate(text, pos), c.state) << c.text.toStdString() << " at " << c.pos;
    }
    box.setValue(1);
    // Stepping down from 1 still reaches the minimum of 0.
    box.stepDown();
    EXPECT_EQ(box.value(), 0);
}

TEST(ProgressTest, ShowsOnlyAfterTheDelay)
{
    // A progress window with no settings and no parent.
    Progress progress(nullptr, nullptr, nullptr);
    EXPECT_EQ(Progress::NumberGroupOfStudents, 10);
    EXPECT_EQ(Progress::CountDownTimerValueToShowProgressUI, 5000);
    EXPECT_EQ(progress.size(), QSize(720, 100));
    // A short run never shows.
    progress.setShowDelayMs(60000);
    progress.displayProgressWindow(10);
    // The four steps of 3 add up to 12 in value(), but the bar stops at its maximum of 10.
    for (int i = 0; i < 4; ++i)
        progress.updateProgressBar(3);
    EXPECT_EQ(progress.progressBar()->value(), 10);
    EXPECT_EQ(progress.value(), 12);
    progress.hideProgressWindow();
    EXPECT_FALSE(progress.isVisible());
    // A timer that fires after the window has been hidden must not show it.
    progress.timerTimeOut(); // a late timer after the end shows nothing
    EXPECT_FALSE(progress.isVisible());

    // A long run shows once the delay has passed.
    progress.setShowDelayMs(1);
    progress.displayProgressWindow(10);
    // Each new display starts the bar again at 0.
    EXPECT_EQ(progress.progressBar()->value(), 0);
    ASSERT_TRUE(waitFor([&progress] { return progress.isVisible(); }));
    progress.updateProgressBar(2);
    // Stop sets the flag, hides the window and resets the bar.
    progress.stopButton()->click();
    EXPECT_TRUE(progress.stop);
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(progress.progressBar()->value(), 0);
    progress.setShowDelayMs(60000);
    // Starting a new run clears the stop flag from the run before.
    progress.displayProgressWindow(5);
    EXPECT_FALSE(progress.stop);
    EXPECT_FALSE(progress.isVisible());
    progress.hideProgressWindow();
}

} // namespace
