/*
 * Fills and reacts to the older course-registration dialog. Construction sizes and translates the
 * form, then loads the manager's stored account and school into it. The connection check asks the
 * Controller and warns only when that check fails. School lookups by postal code go through the
 * manager, with this dialog passed along. A registration is sent with the manager and the cloud
 * account file's path, and the web-voting page is refreshed only when sending succeeds; the
 * all-courses dialog reloads the data and refreshes the page only when it is accepted.
 */
#include "cloud/account/tallyonimbosettings.h"

#include "cloud/account/nimboconfigmanager.h"

#include "cloud/account/allcoursesclickernimbosettings.h"
#include "cloud/account/ivupage.h"
#include "cloud/account/tallyonimbomanager.h"
#include "core/controller.h"
#include "platform/loghandlers.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

TallyoNimboSettings::TallyoNimboSettings(TallyoNimboManager *manager, TallyoSettings *settings,
                                         Controller *controller, IVuPage *page, QWidget *parent)
    : VuRegistrationDialog(QStringLiteral("TallyoNimboSettings"), settings, parent)
    , m_manager(manager)
    , m_controller(controller)
    , m_page(page)
{
    resize(520, 567);
    retranslate();
    loadData();
}

TallyoNimboSettings::~TallyoNimboSettings() = default;

void TallyoNimboSettings::retranslate()
{
    form()->retranslateUi(this);
    setWindowTitle(tr("Tallyo Vu Settings"));
    submitButton()->setText(tr("Submit"));
    cancelButton()->setText(tr("Cancel"));
}

void TallyoNimboSettings::loadData()
{
    Account account;
    // False when the account file can't be read or the last course answer was false, so the
    // enabled box then starts unchecked.
    account.enabled = m_manager->getClickerNimboEnabled();
    m_manager->getClickerNimboInfoInstr(account.email, account.password, account.first, account.middle,
                                        account.last);
    m_manager->getClickerNimboInfoSchool(account.zip, account.school);
    // Appended to what the list holds: a reload after the course list shows
    // the names again rather than replacing them.
    showAccount(account, true, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

bool TallyoNimboSettings::checkNetworkConnectionWithNimboServer(bool pureCheck)
{
    // A null Controller counts as connected, so the dialog still works without one; only a failed
    // check shows the warning.
    if (!m_controller || m_controller->checkNetworkConnectionWithNimboServer(pureCheck))
        return true;
    warn(tr("Tallyo NIMBO Network Connection Error"),
         tr("There was an error connecting to the network. Check your connection and try again."));
    return false;
}

bool TallyoNimboSettings::checkConnection(bool pureCheck)
{
    return checkNetworkConnectionWithNimboServer(pureCheck);
}

QStringList TallyoNimboSettings::schoolsFor(const QString &zip)
{
    return m_manager->getUnivList(zip, this);
}

void TallyoNimboSettings::showEvent(QShowEvent *)
{
    // Only the focus: the dialog keeps the place its opener gave it.
    form()->email->setFocus();
}

void TallyoNimboSettings::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // The base handler still runs for every event, after the texts have been updated for a
    // language change.
    QDialog::changeEvent(event);
}

void TallyoNimboSettings::refreshPage()
{
    // The page may be null; then only the dialog itself shows the change.
    if (m_page)
        m_page->updateValues();
}

bool TallyoNimboSettings::registerEntered()
{
    // On a failed send nothing is refreshed and false goes back to the caller.
    if (!sendRegistration(*m_manager, NimboConfigManager::filePath()))
        return false;
    refreshPage();
    return true;
}

void TallyoNimboSettings::manageClicked()
{
    AllCoursesClickerNimboSettings courses(settings(), m_manager, this);
    // Cancelling leaves the form as it was; only an accepted dialog, a deletion, reloads the
    // account and refreshes the page.
    if (courses.exec() != QDialog::Accepted) {
        TYO7_DEBUG() << "Cancel clicked";
        return;
    }
    TYO7_DEBUG() << "Delete clicked";
    loadData();
    refreshPage();
}
