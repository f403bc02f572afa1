/*
 * Builds the shared session check list inside a given dialog and fills it from an export table
 * builder. load lists one row per session, with a checkable title and a date. It keeps both items
 * in m_sessionItems under the session's index, so setAllChecked and checkedSessions work on that
 * map rather than on table rows and stay right after the user sorts. freeItems, called by load,
 * empties the map and the table before each refill.
 */
#include "gradebook/window/sessionchecklistform.h"

#include "gradebook/model/clssession.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

SessionCheckListForm::SessionCheckListForm(QDialog *dialog)
    : QObject(dialog)
    , m_dialog(dialog)
{
    auto *layout = new QVBoxLayout(dialog);
    layout->setSpacing(20);
    layout->setContentsMargins(20, 20, 20, 20);
    m_caption = new QLabel(dialog);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    layout->addWidget(m_caption);
    auto *formatRow = new QHBoxLayout;
    m_formatCaption = new QLabel(dialog);
    m_format = new QLabel(dialog);
    formatRow->addWidget(m_formatCaption);
    formatRow->addWidget(m_format, 1);
    layout->addLayout(formatRow);
    // Starts with no rows; load sets the row count.
    table = new QTableWidget(0, 2, dialog);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setShowGrid(true);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setDefaultSectionSize(220);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setSortingEnabled(true);
    layout->addWidget(table);
    auto *selectRow = new QHBoxLayout;
    selectAllButton = new QPushButton(dialog);
    deselectAllButton = new QPushButton(dialog);
    selectRow->addWidget(selectAllButton);
    selectRow->addWidget(deselectAllButton);
    selectRow->addStretch();
    layout->addLayout(selectRow);
    auto *line = new QFrame(dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    layout->addWidget(buttonBox);
    // Only rejection is connected here; the OK (Next) button's accepted signal is not.
    connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(selectAllButton, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(deselectAllButton, &QPushButton::clicked, this, [this] { setAllChecked(false); });
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowMaximizeButtonHint);
    dialog->setFixedSize(509, 476);
}

SessionCheckListForm::~SessionCheckListForm() = default;

void SessionCheckListForm::retranslate(const QString &title, const QString &caption)
{
    m_dialog->setWindowTitle(title);
    m_caption->setText(caption);
    m_formatCaption->setText(tr("File Format:"));
    table->setHorizontalHeaderLabels({tr("Session Title"), tr("Date")});
    selectAllButton->setText(tr("Select All"));
    deselectAllButton->setText(tr("Deselect All"));
    QPushButton *next = buttonBox->button(QDialogButtonBox::Ok);
    next->setText(tr("Next"));
    // On a language change the button box names its standard buttons again,
    // before or after this call, so OK is named "Next" once more after that.
    QMetaObject::invokeMethod(next, [next] { next->setText(SessionCheckListForm::tr("Next")); },
                              Qt::QueuedConnection);
}

void SessionCheckListForm::setFormat(const QString &format)
{
    m_format->setText(format);
}

void SessionCheckListForm::freeItems()
{
    // The table owns the items it shows; clearing it frees them.
    m_sessionItems.clear();
    table->clearContents();
}

bool SessionCheckListForm::load(IExportTableBuilder *builder, const std::function<QString(clsSession *)> &dateText)
{
    // A null builder or an empty session list returns false before the table is touched.
    if (!builder)
        return false;
    builder->loadLectures();
    const int count = builder->getNumOfSessions();
    if (count < 1)
        return false;
    // This counts every index, including ones whose session comes back null.
    m_numOfSessions = count;
    freeItems();
    // Sorting is off while rows are filled. With it on, each setItem could move the row, and later
    // items would land beside the wrong cells.
    table->setSortingEnabled(false);
    table->setHorizontalHeaderLabels({tr("Session Title"), tr("Date")});
    table->setRowCount(count);
    table->setColumnCount(2);
    for (int i = 0; i < count; ++i) {
        clsSession *session = builder->getSession(i);
        // A null session leaves its row empty and outside m_sessionItems, so it can never be
        // ticked or reported.
        if (!session)
            continue;
        const QString date = dateText(session);
        auto *title = new QTableWidgetItem(session->getSessionName());
        title->setFlags((title->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        title->setCheckState(Qt::Unchecked);
        auto *dateItem = new QTableWidgetItem(date);
        dateItem->setFlags(dateItem->flags() & ~Qt::ItemIsEditable);
        for (QTableWidgetItem *item : {title, dateItem}) {
            // Both cells carry the date as status tip, so it shows anywhere on the row.
            item->setStatusTip(date);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        table->setItem(i, 0, title);
        table->setItem(i, 1, dateItem);
        // Keyed by the builder's index, not the row. With sessions 0 "B" and 1 "A" sorted by
        // title, the top row is session 1, and ticking it reports key 1.
        m_sessionItems.insert(i, qMakePair(title, dateItem));
        table->setRowHeight(i, 30);
    }
    table->setSortingEnabled(true);
    return true;
}

void SessionCheckListForm::setAllChecked(bool checked)
{
    for (const auto &items : qAsConst(m_sessionItems))
        items.first->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

SelectedSessions SessionCheckListForm::checkedSessions() const
{
    SelectedSessions selected;
    // QMap iteration gives the ticked sessions in ascending index order, whatever the table's
    // sort.
    for (auto it = m_sessionItems.constBegin(); it != m_sessionItems.constEnd(); ++it)
        if (it.value().first->checkState() == Qt::Checked)
            selected.insert(it.key(), QStringList{it.value().first->text()});
    return selected;
}
