/*
 * Drives the session step of the score export. displayExportSessionDataWindow warns, may offer a
 * roster import, loads the session list through the table builder and runs the dialog modally.
 * nextButtonClicked accepts it only when at least one session is checked, and stores the checked
 * sessions in selectedSessions. After acceptance the gradebook window is disabled and the
 * non-modal options are shown. Their Export comes back to exportButtonClicked, which asks for a
 * path, copies the options into choices and hands path, LMS type, sessions and choices to the
 * writer. Without options the flow stops after acceptance; without a writer it ends in the
 * not-written notice.
 */
#include "gradebook/window/exportsessiondata.h"

#include "gradebook/model/clssession.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/multipleclickerswarning.h"
#include "gradebook/window/sessionchecklistform.h"
#include "gradebook/window/sheetnotice.h"
#include "platform/loghandlers.h"
#include "platform/savefilechooser.h"
#include "roster/lmsmanagement.h"
#include "settings/tallyosettings.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

ExportSessionData::ExportSessionData(ActionList *actionList, TallyoSettings *settings, TallyoVariables *variables,
                                     MultipleClickersWarning *warning, GradebookWindow *window)
    : QDialog(window)
    , m_actionList(actionList)
    , m_settings(settings)
    , m_variables(variables)
    , m_warning(warning)
    , m_window(window)
    , m_form(new SessionCheckListForm(this))
{
    setObjectName(QStringLiteral("ExportSessionData"));
    // Sets the first texts now; changeEvent sets them again on each language change.
    retranslateUi();
    connect(m_form->selectAllButton, &QPushButton::clicked, this, &ExportSessionData::selectAllButtonClicked);
    connect(m_form->deselectAllButton, &QPushButton::clicked, this, &ExportSessionData::deSelectAllButtonClicked);
    // OK runs nextButtonClicked, which checks the LMS file and the selection and calls accept()
    // itself.
    connect(m_form->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &ExportSessionData::nextButtonClicked);
    // By default the chooser is the platform save dialog with a CSV filter, starting at the
    // proposed path.
    m_chooser = [](QWidget *parent, const QString &proposed) {
        return SaveFileChooser::getSaveFileName(parent, tr("Save Export File"), proposed, tr("Csv Files (*.csv)"));
    };
}

ExportSessionData::~ExportSessionData() = default;

void ExportSessionData::retranslateUi()
{
    m_form->retranslate(tr("Export Session Data"), tr("Select session(s) to export."));
}

void ExportSessionData::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void ExportSessionData::showEvent(QShowEvent *event)
{
    // The base showEvent runs inside the callback given to m_firstPosition.
    m_firstPosition.show(this, [this, event] { QDialog::showEvent(event); });
}

bool ExportSessionData::loadTableData()
{
    // Each row is labelled with the session's long-format date, ", " and its time string. A false
    // result means nothing to show, and the dialog is then never opened.
    return m_form->load(m_services.tableBuilder, [](clsSession *session) {
        return clsSession::trMyShortDate(session->getSessionDateyyyymmdd(), QLocale::LongFormat)
            + QStringLiteral(", ") + session->getSessionAPTime();
    });
}

void ExportSessionData::displayExportSessionDataWindow()
{
    // Setting skipMultipleClickersWarning suppresses the warning for one opening only, because the
    // flag is cleared right after.
    if (!skipMultipleClickersWarning && m_warning)
        m_warning->warnBefore(3);
    skipMultipleClickersWarning = false;
    const unsigned type = m_settings ? m_settings->getLMSType() : 1;
    const QString course = m_settings ? m_settings->getCurrentCoursePath() : QString();
    // Without settings the type is 1, so this prompt needs settings, a missing wizard file, a type
    // other than 1 and isInfoNeeded.
    if (!QFileInfo::exists(LMSManagement::LMSWizardXmlFileName) && type != 1
        && LMSManagement::isInfoNeeded(type, course)) {
        QMessageBox box(m_window);
        box.setIcon(QMessageBox::Information);
        // The sheet has no close button, so the instructor must pick one of the two buttons.
        box.setWindowFlags((box.windowFlags() | Qt::Sheet) & ~Qt::WindowCloseButtonHint);
        box.setWindowModality(Qt::WindowModal);
        box.setText(GradebookWindow::tr(qPrintable(GradebookWindow::LMS_Roster_Not_Found_Message)));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Yes shows OK and No shows Import Roster, which is also the default. Either answer goes
        // on to the session list, and Import Roster first runs the window's roster import.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("OK"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Import Roster"));
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() == QMessageBox::No && m_window)
            m_window->handleRosterImport_Action();
    }
    m_form->setFormat(LMSManagement::displayName(type));
    if (!loadTableData()) {
        SheetNotice::show(m_window, tr("Export Session Data"), tr("No session data to export"));
        return;
    }
    // exec() blocks until the dialog closes; only an accept through nextButtonClicked continues.
    if (exec() != QDialog::Accepted)
        return;
    if (!m_services.options)
        return;
    if (m_window)
        m_window->setEnabled(false);
    // The options dialog is non-modal, so this returns at once; the export goes on in
    // exportButtonClicked.
    m_services.options->showOptions();
}

void ExportSessionData::selectAllButtonClicked()
{
    m_form->setAllChecked(true);
}

void ExportSessionData::deSelectAllButtonClicked()
{
    m_form->setAllChecked(false);
}

void ExportSessionData::nextButtonClicked()
{
    unsigned type = m_settings ? m_settings->getLMSType() : 1;
    // A type of 0 counts as 1, the same as in exportButtonClicked, so it skips the LMS file check.
    if (type == 0)
        type = 1;
    const QString course = m_settings ? m_settings->getCurrentCoursePath() : QString();
    if (type != 1 && LMSManagement::isInfoNeeded(type, course)) {
        // The dialog stays open and the notice names the LMS file that is still needed.
        SheetNotice::show(this, QString(), QString(), tr("File %1 not found").arg(LMSManagement::getFileName(type)));
        return;
    }
    // Replaced on each click. If nothing is checked, the notice shows and the dialog stays open
    // with the old choice overwritten.
    selectedSessions = m_form->checkedSessions();
    if (!selectedSessions.isEmpty()) {
        accept();
        return;
    }
    SheetNotice::show(this, tr("Export Session Data"), tr("No session selected to export"));
}

void ExportSessionData::exportButtonClicked()
{
    const QString course = m_settings ? m_settings->getCurrentCoursePath() : QString();
    // The proposed name is the course path plus "/UploadFile.csv"; without settings it is just
    // "/UploadFile.csv". With no chooser the path is empty.
    const QString chosen = m_chooser ? m_chooser(this, course + QStringLiteral("/UploadFile.csv")) : QString();
    const QString path = SaveFileChooser::withFilterSuffix(chosen, QStringLiteral("(*.csv)"));
    // The options are read before the empty-path check, so choices is updated even when the save
    // dialog was cancelled.
    if (m_services.options)
        m_services.options->getUserInputs(choices.includeLastName, choices.includeFirstName,
                                          choices.includeStudentId, choices.includeRemoteId, choices.sessionGrouping,
                                          choices.pointsChoice);
    // A cancelled file dialog ends the export without a word.
    if (path.isEmpty())
        return;
    unsigned type = m_settings ? m_settings->getLMSType() : 1;
    // A course without a type reads as General everywhere else too.
    if (type == 0)
        type = 1;
    if (writeExport(path, type))
        return;
    // The notice sits on the gradebook window when there is one, else on this dialog, and shows
    // the path with native separators.
    SheetNotice::show(m_window ? static_cast<QWidget *>(m_window) : this, tr("Export Session Data"),
           tr("The export file %1 could not be written.").arg(QDir::toNativeSeparators(path)));
}

bool ExportSessionData::writeExport(const QString &path, unsigned type)
{
    // With no writer the export counts as not written, so the caller shows the failure notice.
    if (!m_services.writer)
        return false;
    return m_services.writer->writeExport(path, type, selectedSessions, choices);
}
