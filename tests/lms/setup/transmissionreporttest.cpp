/*
 * Checks the transmission report dialog. Each test fills its public uploadErrorList with rows of
 * strings and calls loadTableData to build the table. It then reads the cells, flags, tooltips,
 * headings and sort state back through table(). The refill test goes through
 * displayTransmissionReportWindow, which blocks, so a zero-delay timer records whether the dialog
 * is visible and rejects it to let the call return.
 */
#include "lms/setup/transmissionreport.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>

namespace {

QStringList column(QTableWidget *table, int c)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r)
        texts << (table->item(r, c) ? table->item(r, c)->text() : QStringLiteral("<none>"));
    return texts;
}

} // namespace

TEST(TransmissionReport, RowsAreNumberedFromZeroAndShortRowsShowEmptyCells)
{
    TransmissionReport report(nullptr);
    // The third row has only two fields, and the checks below show its missing columns as empty
    // cells. The first column holds each row's position, not the "7", "8", "9" given here.
    report.uploadErrorList = {{"7", "Student not enrolled", "", "", "s9", ""},
                              {"8", "Score lower than existing score", "BIO-1", "Quiz 1", "s2", "3"},
                              {"9", "Only three"}};
    ASSERT_TRUE(report.loadTableData());
    QTableWidget *table = report.table();
    // Sorting ascending puts the rows back in insertion order, because the numbers 0 to 2 sort the
    // same way as text.
    table->sortItems(0, Qt::AscendingOrder);
    EXPECT_EQ(column(table, 0), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(column(table, 1), (QStringList{"Student not enrolled", "Score lower than existing score", "Only three"}));
    EXPECT_EQ(column(table, 2), (QStringList{"", "BIO-1", ""}));
    EXPECT_EQ(column(table, 5), (QStringList{"", "3", ""}));
    // Row 1 is the second entry after the sort. Each of its six cells must be read-only and
    // left-aligned, and must carry "1" as its tooltip, the same text as the row's number.
    for (int c = 0; c < 6; ++c) {
        QTableWidgetItem *item = table->item(1, c);
        EXPECT_FALSE(item->flags() & Qt::ItemIsEditable);
        EXPECT_EQ(item->toolTip(), QStringLiteral("1"));
        EXPECT_EQ(item->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    }
    EXPECT_EQ(table->rowHeight(0), 30);
    QStringList headings;
    for (int c = 0; c < table->columnCount(); ++c)
        headings << table->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headings,
              (QStringList{"#", "Transmission Issue", "LMS Course", "Tallyo Session", "Student ID", "Score"}));
    EXPECT_TRUE(table->isSortingEnabled());
    EXPECT_FALSE(table->verticalHeader()->isVisible());
}

TEST(TransmissionReport, ElevenRowsSortAsTextAndARefillReplacesEverything)
{
    TransmissionReport report(nullptr);
    // The row numbers 0 to 10 sort as text, so "10" falls between "1" and "2". Both expected
    // orders below depend on this.
    for (int i = 0; i < 11; ++i)
        report.uploadErrorList << QStringList{QString::number(i + 1), QStringLiteral("issue %1").arg(i), "", "", "", ""};
    report.loadTableData();
    QTableWidget *table = report.table();
    // Before any heading click the rows follow the first column, descending, as text.
    EXPECT_EQ(column(table, 0), (QStringList{"9", "8", "7", "6", "5", "4", "3", "2", "10", "1", "0"}));
    table->sortItems(0, Qt::AscendingOrder);
    EXPECT_EQ(column(table, 0), (QStringList{"0", "1", "10", "2", "3", "4", "5", "6", "7", "8", "9"}));

    report.uploadErrorList = {{"1", "only one", "", "", "s1", ""}};
    bool shown = false;
    // The zero-delay timer runs inside the event loop started by displayTransmissionReportWindow,
    // which blocks until the dialog closes.
    QTimer::singleShot(0, [&] {
        shown = report.isVisible();
        report.reject();
    });
    report.displayTransmissionReportWindow();
    EXPECT_TRUE(shown);
    // A single remaining row shows that the refill cleared the eleven old rows rather than
    // appending to them.
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(column(table, 1), QStringList{"only one"});
}

TEST(TransmissionReport, WindowFrame)
{
    TransmissionReport report(nullptr);
    EXPECT_EQ(report.windowTitle(), QStringLiteral("Transmission Report"));
    EXPECT_EQ(report.size(), QSize(770, 500));
    EXPECT_TRUE(report.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(report.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(report.windowFlags() & Qt::WindowContextHelpButtonHint);
}
