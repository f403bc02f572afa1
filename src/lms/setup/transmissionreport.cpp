/*
 * Shows the issue rows of a score upload in a modal, sortable six-column table. The owner assigns
 * uploadErrorList and then calls displayTransmissionReportWindow, which rebuilds the table and
 * runs the dialog. The column headings are set at construction and again on a language change.
 */
#include "lms/setup/transmissionreport.h"

#include "ui_transmissionreport.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableWidgetItem>

namespace {

constexpr int kColumns = 6;
constexpr int kRowHeight = 30;
constexpr Qt::Alignment kCellAlignment = Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

TransmissionReport::TransmissionReport(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TransmissionReport>())
{
    // Adds minimize, maximize and close buttons and removes the context-help button.
    setWindowFlags((windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                    | Qt::WindowCloseButtonHint)
                   & ~Qt::WindowContextHelpButtonHint);
    ui->setupUi(this);
    ui->table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ui->table->horizontalHeader()->setStretchLastSection(true);
    ui->table->horizontalHeader()->setDefaultAlignment(kCellAlignment);
    // Until the user clicks a heading, rows follow the first column, descending.
    ui->table->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    updateTableHeader();
    // Gives the first heading the same left, vertically centred alignment as the cells.
    if (QTableWidgetItem *first = ui->table->horizontalHeaderItem(0))
        first->setTextAlignment(kCellAlignment);
}

TransmissionReport::~TransmissionReport() = default;

QTableWidget *TransmissionReport::table() const
{
    return ui->table;
}

void TransmissionReport::updateTableHeader()
{
    ui->table->setHorizontalHeaderLabels({tr("#"), tr("Transmission Issue"), tr("LMS Course"), tr("Tallyo Session"),
                                          tr("Student ID"), tr("Score")});
}

// Column 0 shows the row's zero-based index, and columns 1 to 5 show entries 1 to 5 of that issue,
// so entry 0 is never shown. For example, an issue with three texts shows cells 1 and 2 and leaves
// cells 3 to 5 empty. Every cell's tooltip is the row index.
bool TransmissionReport::loadTableData()
{
    reportRowCount = uploadErrorList.size();
    reportColumnCount = kColumns;
    // clearContents deletes the old items, so the map of first-column items is emptied first to
    // keep no dangling pointers.
    reportRowItems.clear();
    ui->table->clearContents();
    updateTableHeader();
    ui->table->setRowCount(reportRowCount);
    ui->table->setColumnCount(reportColumnCount);
    // Sorting stays off while items are inserted, so rows do not move mid-fill; turning it back on
    // sorts by the current indicator.
    ui->table->setSortingEnabled(false);
    for (int r = 0; r < reportRowCount; ++r) {
        const QString number = QString::number(r);
        const QStringList &issue = uploadErrorList.at(r);
        for (int c = 0; c < kColumns; ++c) {
            // A row with fewer texts than columns shows empty cells.
            auto *item = new QTableWidgetItem(c == 0 ? number : issue.value(c));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setToolTip(number);
            item->setTextAlignment(kCellAlignment);
            if (c == 0)
                reportRowItems.insert(r, item);
            ui->table->setItem(r, c, item);
        }
        ui->table->setRowHeight(r, kRowHeight);
    }
    ui->table->setSortingEnabled(true);
    return true;
}

// Rebuilds the table from the current uploadErrorList and then blocks until the dialog closes.
void TransmissionReport::displayTransmissionReportWindow()
{
    loadTableData();
    exec();
}

void TransmissionReport::changeEvent(QEvent *event)
{
    // Only a language change sets the window title; the headings are relabelled at the same time.
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("Transmission Report"));
        updateTableHeader();
    }
    QDialog::changeEvent(event);
}
