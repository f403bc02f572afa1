/*
 * Runs the first step of a score upload: it lists the course's sessions with a check box each and,
 * on Next, keeps the checked ones. displayUploadSessionDataWindow() drives the flow. It may show
 * the duplicate-remote warning, then fills the table from the DLExportData builder, runs the
 * dialog modally, and on accept shows the options dialog with the gradebook window disabled.
 * uploadButtonClicked() then reads the options into the public fields, has the builder fill
 * uploadTable and uploadSessionDetails, and emits onStartUploadingScores().
 */
#include "lms/setup/uploadsessiondata.h"

#include "core/actionlist.h"
#include "export/dlexportdata.h"
#include "gradebook/model/clssession.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/multipleclickerswarning.h"
#include "gradebook/window/sheetnotice.h"
#include "lms/setup/gradebookuploadsource.h"
#include "lms/setup/uploadcustomization.h"
#include "platform/loghandlers.h"
#include "roster/lmsmanagement.h"
#include "settings/tallyosettings.h"
#include "ui_uploadsessiondata.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidgetItem>

namespace {

constexpr int kRowHeight = 30;
constexpr Qt::Alignment kCellAlignment = Qt::AlignLeft | Qt::AlignVCenter;
// The duplicate-remote warning's initiator number for the score upload.
constexpr int kUploadInitiator = 5;

} // namespace

// The builder reads sessions through the source held in m_source. That member is initialised
// before the body runs, so it exists when exportData is created. The options dialog is made once
// here and reused for every upload.
UploadSessionData::UploadSessionData(ActionList *actionList, TallyoSettings *settings, TallyoVariables *variables,
                                     MultipleClickersWarning *multipleClickersWarning,
                                     GradebookWindow *gradebookWindow)
    : QDialog(gradebookWindow)
    , ui(std::make_unique<Ui::UploadSessionData>())
    , actionList(actionList)
    , settings(settings)
    , variables(variables)
    , multipleClickersWarning(multipleClickersWarning)
    , gradebookWindow(gradebookWindow)
    , m_source(std::make_unique<GradebookUploadSource>(gradebookWindow))
{
    ui->setupUi(this);
    uploadCustomization = new UploadCustomization(this, actionList, 0, 0, gradebookWindow);
    exportData = new DLExportData(settings, variables, m_source.get(), gradebookWindow);
    QHeaderView *header = ui->table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    header->setDefaultAlignment(kCellAlignment);
    // Until the user clicks a heading, rows follow the session title, descending.
    header->setSortIndicator(0, Qt::DescendingOrder);
    updateTableHeader();
    if (QTableWidgetItem *first = ui->table->horizontalHeaderItem(0))
        first->setTextAlignment(kCellAlignment);
    relabelNext();
    connect(ui->selectAll, &QPushButton::clicked, this, &UploadSessionData::selectAllButtonClicked);
    connect(ui->deSelectAll, &QPushButton::clicked, this, &UploadSessionData::deSelectAllButtonClicked);
    connect(ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &UploadSessionData::nextButtonClicked);
}

// Deleting the builder in the body runs before the members are destroyed, so m_source still exists
// while the builder goes away.
UploadSessionData::~UploadSessionData()
{
    // The builder is the gradebook window's child but reads this picker's source.
    delete exportData;
}

QTableWidget *UploadSessionData::table() const
{
    return ui->table;
}

void UploadSessionData::relabelNext()
{
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Next"));
}

void UploadSessionData::updateTableHeader()
{
    ui->table->setHorizontalHeaderLabels({tr("Session Title"), tr("Date")});
}

// The multiple-clickers warning is shown only on a fresh start, not after Back from the options.
// The flag is cleared at once so the next fresh start warns again. With no sessions, a notice
// replaces the dialog. A rejected exec() ends the flow. An accepted one disables the gradebook
// window and shows the options.
void UploadSessionData::displayUploadSessionDataWindow()
{
    if (!returnedFromOptions && multipleClickersWarning)
        multipleClickersWarning->warnBefore(kUploadInitiator);
    returnedFromOptions = false;
    if (!loadTableData()) {
        SheetNotice::show(gradebookWindow, tr("Upload Session Data"), tr("No session data to upload"));
        return;
    }
    if (exec() != QDialog::Accepted)
        return;
    if (gradebookWindow)
        gradebookWindow->setEnabled(false);
    uploadCustomization->setEnabled(true);
    uploadCustomization->show();
}

// Returns false when the builder reports fewer than one session, leaving the old rows as they
// were. Otherwise row i gets a checkable, read-only title and a read-only "long date, time" cell.
// sessionRowItems keeps i mapped to that row's title item, so the check boxes stay tied to their
// session after the user re-sorts.
bool UploadSessionData::loadTableData()
{
    exportData->loadLectures();
    sessionCount = exportData->getNumOfSessions();
    if (sessionCount < 1)
        return false;
    sessionRowItems.clear();
    ui->table->clearContents();
    updateTableHeader();
    ui->table->setRowCount(sessionCount);
    ui->table->setColumnCount(2);
    // With sorting on, setItem() could move a row as soon as its title lands, and the date would
    // be placed beside another session.
    ui->table->setSortingEnabled(false);
    for (int i = 0; i < sessionCount; ++i) {
        clsSession *session = exportData->getSession(i);
        // A null session still gets a row with empty text, so row indexes keep matching the
        // builder's session indexes.
        const QString name = session ? session->getSessionName() : QString();
        const QString date = session ? session->getSessionLongDate() + QStringLiteral(", ") + session->getSessionAPTime()
                                     : QString();
        auto *title = new QTableWidgetItem(name);
        auto *when = new QTableWidgetItem(date);
        title->setFlags((title->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        title->setCheckState(Qt::Unchecked);
        when->setFlags(when->flags() & ~Qt::ItemIsEditable);
        for (QTableWidgetItem *item : {title, when}) {
            item->setToolTip(date);
            item->setTextAlignment(kCellAlignment);
        }
        sessionRowItems.insert(i, title);
        ui->table->setItem(i, 0, title);
        ui->table->setItem(i, 1, when);
        ui->table->setRowHeight(i, kRowHeight);
    }
    ui->table->setSortingEnabled(true);
    return true;
}

void UploadSessionData::setAllChecked(bool checked)
{
    for (QTableWidgetItem *item : qAsConst(sessionRowItems))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void UploadSessionData::selectAllButtonClicked()
{
    setAllChecked(true);
}

void UploadSessionData::deSelectAllButtonClicked()
{
    setAllChecked(false);
}

void UploadSessionData::nextButtonClicked()
{
    // A type of 0, or missing settings, counts as type 1, which skips the LMS file check. For any
    // other type, a missing file stops this step with a notice naming that file.
    unsigned type = settings ? settings->getLMSType() : 1;
    if (type == 0)
        type = 1;
    const QString course = settings ? settings->getCurrentCoursePath() : QString();
    if (type != 1 && LMSManagement::isInfoNeeded(type, course)) {
        SheetNotice::show(this, QString(), QString(), tr("File %1 not found").arg(LMSManagement::getFileName(type)));
        return;
    }
    // Keys are the builder's session indexes from sessionRowItems, not the rows on screen. Each
    // value is a one-item list holding the title text.
    selectedSessions.clear();
    for (auto it = sessionRowItems.cbegin(); it != sessionRowItems.cend(); ++it) {
        if (it.value()->checkState() == Qt::Checked)
            selectedSessions.insert(it.key(), {it.value()->text()});
    }
    if (!selectedSessions.isEmpty()) {
        accept();
        return;
    }
    SheetNotice::show(this, tr("Upload Session Data"), tr("No session selected to upload"));
}

void UploadSessionData::uploadButtonClicked()
{
    // The score-sync action is turned off before the table is built; nothing in this file turns it
    // back on.
    if (actionList) {
        if (QAction *sync = actionList->action(ActionList::ActionGradebookSyncScores))
            sync->setEnabled(false);
    }
    uploadCustomization->getUserInputs(includeLastName, includeFirstName, includeStudentId, includeRemoteId,
                                       aggregateSessions, pointsChoice);
    // Cleared first so no entries from an earlier upload can survive into this one.
    uploadTable.clear();
    uploadSessionDetails.clear();
    exportData->feedUploadScores(uploadTable, uploadSessionDetails, selectedSessions, includeLastName,
                                 includeFirstName, includeStudentId, includeRemoteId, aggregateSessions, pointsChoice);
    TYO7_DEBUG() << "upload table" << uploadTable;
    TYO7_DEBUG() << "upload session details" << uploadSessionDetails;
    // Receivers read uploadTable and uploadSessionDetails when this arrives, so both are filled
    // before the emit.
    emit onStartUploadingScores();
}

void UploadSessionData::showEvent(QShowEvent *event)
{
    m_firstPosition.show(this, [this, event] { QDialog::showEvent(event); });
}

void UploadSessionData::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        updateTableHeader();
        // Queued so the relabel runs after the language change has reached every widget. The
        // button box can restore its standard Ok text while handling the event, which would undo a
        // direct relabel.
        QMetaObject::invokeMethod(this, [this] { relabelNext(); }, Qt::QueuedConnection);
    }
    QDialog::changeEvent(event);
}
