/*
 * Runs the class-session start checks on entry and turns their results into one outcome for the
 * Controller. onEntry runs checkFirmware, then either checkNimboCourse or checkVuSession depending
 * on the global setting; each check writes the firmware verdict or the three service flags. decide
 * then reads them in a fixed priority (firmware, network, web session, cloud course) and either
 * passes the check or shows one warning sheet. Each sheet ends by telling the Controller to
 * proceed, possibly with the failing service switched off, or that the session was cancelled.
 */
#include "app/states/statecheckingbase.h"

#include "core/controller.h"
#include "core/errresp.h"
#include "core/webservercourse.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/settingswidget.h"
#include "platform/loghandlers.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

const QString StateCheckingBase::FirmwareUpdaterAddress = QStringLiteral("https://www.tallyo.com");

// Prefers the address the main window reports; FirmwareUpdaterAddress is used only when no main
// window was given.
QString StateCheckingBase::firmwareAddress() const
{
    return m_mainWindow ? m_mainWindow->webSiteAddress() : FirmwareUpdaterAddress;
}

namespace {

// A warning box attached to the main window as a sheet.
class SheetBox final
{
public:
    // The caller's title becomes the box's main text and the caller's text its informative text;
    // the window title stays empty.
    SheetBox(QWidget *parent, const QString &title, const QString &text)
        : m_box(QMessageBox::Warning, QString(), title, QMessageBox::NoButton, parent, Qt::Sheet)
    {
        m_box.setInformativeText(text);
    }

    QAbstractButton *add(const QString &text, QMessageBox::ButtonRole role)
    {
        return m_box.addButton(text, role);
    }
    QMessageBox &box() { return m_box; }
    // With custom buttons QMessageBox::exec returns no usable button code, so the clicked button
    // is returned instead for callers to compare with the pointers add() gave them.
    QAbstractButton *exec()
    {
        m_box.exec();
        return m_box.clickedButton();
    }

private:
    QMessageBox m_box;
};

} // namespace

StateCheckingBase::StateCheckingBase(Controller *controller, TallyoLite *toolbar, SettingsWidget *settingsWidget,
                                     TallyoSettings *settings, LoanClicker *loanClicker, MainWindow *mainWindow,
                                     QState *parent)
    : QState(parent)
    , m_controller(controller)
    , m_toolbar(toolbar)
    , m_settingsWidget(settingsWidget)
    , m_settings(settings)
    , m_loanClicker(loanClicker)
    , m_mainWindow(mainWindow)
{
}

// Zero means no version was ever stored, so it counts as Unknown rather than too old; for example
// 1200 gives TooOld, while 1284 and above give Supported.
StateCheckingBase::FirmwareVerdict StateCheckingBase::verdictFor(unsigned int storedVersion)
{
    if (storedVersion == 0)
        return FirmwareVerdict::Unknown;
    return storedVersion < LowestSupportedFirmware ? FirmwareVerdict::TooOld : FirmwareVerdict::Supported;
}

void StateCheckingBase::onEntry(QEvent *event)
{
    QState::onEntry(event);
    // Without a Controller nothing is checked and decide() never runs, so no outcome is reported.
    if (!m_controller)
        return;
    // The wait cursor covers only the blocking checks and is restored before decide(), so the
    // warning sheets show the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    checkFirmware();
    // Only one service is checked per entry; the check that runs sets the other service's flags to
    // true, so decide() never stops on them.
    if (clsGlobalSettingsXml::isNimboEnabled())
        checkNimboCourse();
    else
        checkVuSession();
    QApplication::restoreOverrideCursor();
    decide();
}

void StateCheckingBase::onExit(QEvent *event)
{
    QState::onExit(event);
}

void StateCheckingBase::checkFirmware()
{
    // Reset first, so a disconnected base or missing settings counts as Supported and does not
    // block the session.
    m_firmwareVerdict = FirmwareVerdict::Supported;
    if (m_controller->getUsbBaseState() != Controller::Connected || !m_settings)
        return;
    const unsigned int reported = m_controller->getBaseFirmwareVersion();
    // A reported zero keeps the stored version; a new nonzero one is saved at once, so a later
    // check whose base reports zero still judges the saved value.
    if (reported != 0 && reported != m_settings->getBaseFirmwareVersion()) {
        m_settings->setBaseFirmwareVersion(reported);
        m_settings->saveGlobalPersistence(QStringLiteral("./"));
    }
    // Judged on the stored value, so the verdict is Unknown only when the base reports zero and
    // nothing was ever saved.
    m_firmwareVerdict = verdictFor(m_settings->getBaseFirmwareVersion());
}

void StateCheckingBase::checkNimboCourse()
{
    // The web-session flags are set true because that service is not checked on this path; the
    // course flag stays true when the course does not use the cloud.
    m_vuReachable = true;
    m_vuSessionUsable = true;
    m_nimboCourseUsable = true;
    m_controller->nimboUsable = true;
    // Both the controller's course flag and the main window's switch must be on; without a main
    // window the cloud is treated as off.
    const bool courseUsesNimbo = m_controller->nimboCourseEnabled && m_mainWindow
        && m_mainWindow->getClickerNimboEnabled();
    if (!courseUsesNimbo) {
        m_controller->nimboUsable = false;
        return;
    }
    // Stays false unless the lookup below returns at least one course without an error.
    m_nimboCourseUsable = false;
    CourseList courses;
    QStringList rows;
    ErrResp error;
    m_controller->askOneNimboCourseInfo(courses, rows, error, false);
    if (!error.bErr && !courses.isEmpty()) {
        TYO7_DEBUG() << "NIMBO course" << QStringLiteral("\"%1\"").arg(courses.first().m_name)
                     << QStringLiteral("\"%1\"").arg(courses.first().m_id.toString());
        m_nimboCourseUsable = true;
        return;
    }
    // On failure the cloud is switched off in the controller and in the indicator; m_mainWindow is
    // non-null here because courseUsesNimbo required it.
    m_controller->setNimboCourseEnabled(false);
    m_controller->nimboUsable = false;
    m_mainWindow->updateNimboEnabledIndicator(false, 0);
}

void StateCheckingBase::checkVuSession()
{
    // Web voting is enabled only when the main window allows it, but the network check below runs
    // either way.
    m_controller->setWebCourseEnabled(m_mainWindow && m_mainWindow->getClickerVuEnabled());
    m_vuReachable = m_controller->checkNetworkConnectionWithVuServer(false);
    m_vuSessionUsable = m_vuReachable;
    // The session is checked only when the server is reachable and web voting is on; otherwise the
    // session flag just mirrors reachability.
    if (m_vuReachable && m_controller->webCourseEnabled)
        m_vuSessionUsable = m_controller->checkVuSession();
    // The cloud course is not checked on this path, so its flag is set true to keep decide() from
    // stopping on it.
    m_nimboCourseUsable = true;
}

void StateCheckingBase::decide()
{
    // The first failing check wins, in this order, so at most one sheet is shown per entry.
    if (m_firmwareVerdict == FirmwareVerdict::Unknown) {
        showFirmwareBox(tr("Base Firmware May Require Update"),
                        tr("Try unplugging and plugging your base back in and try again. If you continue to see "
                           "this message, you must update your firmware. Download the firmware updater from")
                            + QLatin1Char(' ') + firmwareAddress() + QLatin1Char(' ')
                            + tr("or contact your school admin for assistance."));
        return;
    }
    if (m_firmwareVerdict == FirmwareVerdict::TooOld) {
        showFirmwareBox(tr("Base Firmware Update Required"),
                        tr("You must update your base firmware to run an Tallyo session. Visit the")
                            + QLatin1Char(' ') + firmwareAddress() + QLatin1Char(' ')
                            + tr("website to download the firmware updater utility or contact your school admin "
                                 "for assistance."));
        return;
    }
    if (!m_vuReachable) {
        showVuNetworkBox();
        return;
    }
    if (!m_vuSessionUsable) {
        showVuSessionBox();
        return;
    }
    if (!m_nimboCourseUsable) {
        showNimboNetworkBox();
        return;
    }
    m_controller->passBaseFirmwareAndNetworkChecking();
}

void StateCheckingBase::showFirmwareBox(const QString &title, const QString &text)
{
    SheetBox box(m_mainWindow, title, text);
    box.exec();
    // Whatever button closes a firmware sheet, the controller is told the firmware is not
    // supported; the instructor cannot continue past it.
    m_controller->remoteBaseFirmwareNotSupported();
}

void StateCheckingBase::showVuNetworkBox()
{
    SheetBox box(m_mainWindow, tr("Tallyo Vu Network Connection Error"),
                 tr("There was an error connecting to the network. If you continue, Tallyo Vu will be temporarily "
                    "disabled for the session and only students with physical clickers may vote."));
    QAbstractButton *disable = box.add(tr("Disable and Continue"), QMessageBox::AcceptRole);
    box.add(tr("Cancel"), QMessageBox::RejectRole);
    // Continuing switches web voting off before passing, so only physical clickers vote; any other
    // close reports a cancelled session.
    if (box.exec() == disable) {
        m_controller->setWebCourseEnabled(false);
        m_controller->passBaseFirmwareAndNetworkChecking();
        return;
    }
    m_controller->webBaseConnectionErrorSessionCancelled();
}

void StateCheckingBase::showVuSessionBox()
{
    SheetBox box(m_mainWindow, tr("Tallyo Vu Session Error"),
                 tr("There was an error initiating an Tallyo Vu session. Verify your Tallyo Vu settings or "
                    "temporarily disable Tallyo Vu and continue with the session. If you continue, only students "
                    "with physical clickers may vote."));
    QAbstractButton *disable = box.add(tr("Disable and Continue"), QMessageBox::AcceptRole);
    QAbstractButton *settings = box.add(tr("Settings"), QMessageBox::ActionRole);
    QAbstractButton *cancel = box.add(tr("Cancel"), QMessageBox::RejectRole);
    // Cancel is the default so that pressing Enter neither disables web voting nor opens the
    // settings.
    box.box().setDefaultButton(qobject_cast<QPushButton *>(cancel));
    QAbstractButton *chosen = box.exec();
    if (chosen == disable) {
        m_controller->setWebCourseEnabled(false);
        m_controller->passBaseFirmwareAndNetworkChecking();
        return;
    }
    // Settings opens the settings window but still reports a cancelled session, so the session has
    // to be started again after editing.
    if (chosen == settings && m_settingsWidget)
        m_settingsWidget->displaySettingsWindow(true, 1);
    m_controller->webBaseConnectionErrorSessionCancelled();
}

void StateCheckingBase::showNimboNetworkBox()
{
    SheetBox box(m_mainWindow, tr("Network Connection Error"),
                 tr("There was an error connecting to the network. If you continue, NIMBO Polling will be "
                    "temporarily disabled for the session and only students with physical clickers may vote."));
    QAbstractButton *proceed = box.add(tr("Continue"), QMessageBox::AcceptRole);
    box.add(tr("Cancel"), QMessageBox::RejectRole);
    // Continuing keeps the cloud flags as checkNimboCourse left them, already switched off after
    // the failed lookup.
    if (box.exec() == proceed) {
        m_controller->passBaseFirmwareAndNetworkChecking();
        return;
    }
    m_controller->nimboBaseConnectionErrorSessionCancelled();
    m_controller->nimboUsable = true;
}
