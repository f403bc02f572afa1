/*
 * Shows a dialog that lists a course's sessions with check boxes in a SessionCheckListForm and
 * reports the checked ones. The caller runs displayListSessionsWindow, which fills the form from
 * the export table builder and either reports that there is nothing to list or runs the dialog
 * modally. Next copies the checked sessions into selectedSessions, sets lastAction and accepts,
 * while the two select buttons set every box at once.
 */
#include "gradebook/window/listsessions.h"

#include "gradebook/model/clssession.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/sessionchecklistform.h"
#include "roster/lmsmanagement.h"
#include "settings/tallyosettings.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>

ListSessions::ListSessions(TallyoSettings *settings, TallyoVariables *variables, GradebookWindow *window,
                           IExportTableBuilder *exportData)
    : QDialog(window)
    , m_settings(settings)
    , m_variables(variables)
    , m_window(window)
    , m_exportData(exportData)
    , m_form(new SessionCheckListForm(this))
{
    setObjectName(QStringLiteral("ListSessions"));
    retranslateUi();
    // Without settings, LMS type 1 chooses the format name the form shows.
    m_form->setFormat(LMSManagement::displayName(m_settings ? m_settings->getLMSType() : 1));
    connect(m_form->selectAllButton, &QPushButton::clicked, this, &ListSessions::selectAllButtonClicked);
    connect(m_form->deselectAllButton, &QPushButton::clicked, this, &ListSessions::deSelectAllButtonClicked);
    // Only OK ends in nextButtonClicked, which accepts just when at least one session is checked.
    connect(m_form->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &ListSessions::nextButtonClicked);
}

ListSessions::~ListSessions() = default;

void ListSessions::retranslateUi()
{
    m_form->retranslate(tr("Report Session Data"), tr("Select session(s) to report."));
}

void ListSessions::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void ListSessions::showEvent(QShowEvent *event)
{
    m_firstPosition.show(this, [this, event] { QDialog::showEvent(event); });
}

bool ListSessions::loadTableData()
{
    // Each session's row reads as its long date, a comma and a space, then its time.
    // displayListSessionsWindow treats a false return from load as no session data.
    return m_form->load(m_exportData, [](clsSession *session) {
        return session->getSessionLongDate() + QStringLiteral(", ") + session->getSessionAPTime();
    });
}

void ListSessions::displayListSessionsWindow()
{
    if (!loadTableData()) {
        // The parentless box shows because this dialog is not open yet; after it, the dialog is
        // never executed.
        QMessageBox box;
        box.setWindowFlags(box.windowFlags() | Qt::Sheet);
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(tr("Report Session Data"));
        box.setText(tr("No session data to report"));
        box.exec();
        return;
    }
    exec();
}

void ListSessions::selectAllButtonClicked()
{
    m_form->setAllChecked(true);
}

void ListSessions::deSelectAllButtonClicked()
{
    m_form->setAllChecked(false);
}

void ListSessions::nextButtonClicked()
{
    // lastAction is set even when nothing is checked and the dialog stays open, so the caller
    // should also check selectedSessions.
    lastAction = QStringLiteral("nextButtonClicked");
    selectedSessions = m_form->checkedSessions();
    if (!selectedSessions.isEmpty()) {
        accept();
        return;
    }
    // A window-modal note over this dialog, which stays open for another choice.
    QMessageBox box(this);
    box.setWindowFlags(box.windowFlags() | Qt::Sheet);
    box.setWindowModality(Qt::WindowModal);
    box.setIcon(QMessageBox::Information);
    box.setWindowTitle(tr("Report Session Data"));
    box.setText(tr("No session selected to report"));
    box.exec();
}
