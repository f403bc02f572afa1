// Connection indicators, scan status and the settings flag of the main window.
#include "mainwindow.h"

#include "core/actionlist.h"
#include "core/inimbomanager.h"
#include "core/ivumanager.h"
#include "mainwindow/imainwindowcontroller.h"
#include "platform/loghandlers.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QMessageBox>

// The second argument is ignored. The connection state also drives the self-paced start action
// directly, overriding what setCourseGroupA set. setScanStatus reads m_usbBaseConnectedShown when
// the scan status is 3.
void MainWindow::updateUsbBaseConnectedIndicator(bool connected, unsigned int)
{
    m_usbBaseConnectedShown = connected;
    m_ui->baseConnectedToolButton->setEnabled(connected);
    m_ui->baseConnectedLabel->setText(translatedText(connected ? ClickerResponsesEnabledText : PleaseConnectBaseText));
    m_ui->actionStart_Self_Paced_Session->setEnabled(connected);
}

// This and the Nimbo variant share one button and label, so whichever runs last decides what is
// shown. m_mobileLabelSource keeps the untranslated text.
void MainWindow::updateVuEnabledIndicator(bool enabled, unsigned int)
{
    m_vuEnabledShown = enabled;
    m_ui->vuEnabledToolButton->setEnabled(enabled);
    m_mobileLabelSource = enabled ? TallyoVuEnabledText : TallyoVuDisabeldText;
    m_ui->vuEnabledLabel->setText(translatedText(m_mobileLabelSource));
}

void MainWindow::updateNimboEnabledIndicator(bool enabled, unsigned int)
{
    m_nimboEnabledShown = enabled;
    m_ui->vuEnabledToolButton->setEnabled(enabled);
    m_mobileLabelSource = enabled ? TallyoNimboEnabledText : TallyoNimboDisabeldText;
    m_ui->vuEnabledLabel->setText(translatedText(m_mobileLabelSource));
}

void MainWindow::updateNimboBaseConnectedIndicator(bool connected, unsigned int)
{
    // The cloud base runs whichever service the installation uses; while web
    // voting is the one, its news must not take over the mobile lamp, nor the
    // Controller's view of the course's base.
    if (!m_settings->getMobileTab() || !clsGlobalSettingsXml::isNimboEnabled())
        return;
    m_nimboBaseConnected = connected;
    // The course counts as enabled only while the base is connected and the manager reports the
    // course enabled; a missing manager gives false.
    m_nimboCourseEnabled = connected && m_services.nimboManager && m_services.nimboManager->isNimboCourseEnabled();
    if (m_services.controller)
        m_services.controller->setNimboCourseEnabled(m_nimboCourseEnabled);
    updateNimboEnabledIndicator(m_nimboCourseEnabled);
}

void MainWindow::usbBaseStatusChanged()
{
    // A missing controller counts as disconnected.
    const bool connected =
        m_services.controller && m_services.controller->usbBaseState() == IMainWindowController::Connected;
    updateUsbBaseConnectedIndicator(connected);
}

void MainWindow::nimboBaseStatusChanged()
{
    const bool connected =
        m_services.controller && m_services.controller->nimboBaseState() == IMainWindowController::Connected;
    updateNimboBaseConnectedIndicator(connected);
}

void MainWindow::makeVuEnabledIndicatorVisible()
{
    m_ui->vuEnabledLabel->show();
    m_ui->vuEnabledToolButton->show();
}

void MainWindow::makeVuEnabledIndicatorInvisible()
{
    m_ui->vuEnabledLabel->hide();
    m_ui->vuEnabledToolButton->hide();
}

void MainWindow::makeUsbBaseConnectedIndicatorVisible()
{
    m_ui->baseConnectedLabel->show();
    m_ui->baseConnectedToolButton->show();
}

void MainWindow::makeUsbBaseConnectedIndicatorInvisible()
{
    m_ui->baseConnectedLabel->hide();
    m_ui->baseConnectedToolButton->hide();
}

unsigned int MainWindow::getScanStatus() const
{
    return m_scanStatus;
}

bool MainWindow::isSettingsEnabled() const
{
    return m_settingsEnabled;
}

void MainWindow::setSettingsEnabled(bool enabled)
{
    m_settingsEnabled = enabled;
}

bool MainWindow::getClickerVuEnabled() const
{
    return m_services.vuManager && m_services.vuManager->getClickerVuEnabled();
}

bool MainWindow::getClickerNimboEnabled() const
{
    return m_services.nimboManager && m_services.nimboManager->getClickerNimboEnabled();
}

// Statuses 0, 1 and 3 set the session actions and course controls according to whether a course is
// selected. Statuses 4 and 5 only enable actions, and only with a course selected. Any other
// status leaves the actions as they are.
void MainWindow::setScanStatus(unsigned int status)
{
    m_scanStatus = status;
    TYO7_DEBUG() << "MainWindow::setScanStatus() scanStatus" << status;
    const bool cs = m_courseSelected;
    // Sets m_settingsEnabled and the two course settings controls together, so isSettingsEnabled
    // matches them.
    auto setSettingsControls = [this](bool enabled) {
        m_settingsEnabled = enabled;
        setListActionEnabled(ActionList::ActionCourseSettings, enabled);
        m_ui->menuSelf_Paced->setEnabled(enabled);
    };
    switch (status) {
    case 0:
    case 1:
        m_ui->actionStart_Session->setEnabled(false);
        m_ui->actionResume_Session->setEnabled(false);
        m_ui->actionStart_Self_Paced_Session->setEnabled(false);
        m_ui->actionDelete_Course->setEnabled(cs);
        setSettingsControls(cs);
        break;
    case 3:
        m_ui->actionStart_Session->setEnabled(cs);
        m_ui->actionResume_Session->setEnabled(cs);
        m_ui->actionStart_Self_Paced_Session->setEnabled(cs && m_usbBaseConnectedShown);
        m_ui->actionDelete_Course->setEnabled(cs);
        setSettingsControls(cs);
        if (cs)
            m_ui->sessionButton->setFocus(Qt::OtherFocusReason);
        break;
    case 4:
    case 5:
        if (cs) {
            m_ui->actionStart_Session->setEnabled(true);
            m_ui->actionStart_Self_Paced_Session->setEnabled(true);
            if (status == 4)
                m_ui->sessionButton->setFocus(Qt::OtherFocusReason);
        }
        break;
    default:
        break;
    }
    if (status == 0 || status == 1 || status == 3)
        m_ui->deleteCourse->setText(QString());
    if (status <= 5)
        m_ui->courseSettings->setText(QString());
    // Status 5 on a visible window shows the conflict box modally. Only the Ignore button emits
    // riskAccepted; closing the box any other way emits riskRefused.
    if (status != 5 || !isVisible())
        return;
    m_frequencyConflictBox->exec();
    if (m_frequencyConflictBox->clickedButton() == m_frequencyConflictBox->button(QMessageBox::Ignore))
        emit riskAccepted();
    else
        emit riskRefused();
}
