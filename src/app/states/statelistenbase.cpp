/*
 * Starts the controller's frequency scan on entry and, on exit, sends the stored frequencies and
 * the instructor remote ID. m_mode picks the scan source: mode 1 scans the two hot frequencies
 * from the settings dialog, and any other mode scans the saved frequencies after clearing lent
 * remotes and refreshing the settings. A wait cursor covers the whole stay in the state, and
 * m_cursorOverridden makes sure onExit restores it only once per entry.
 */
#include "app/states/statelistenbase.h"

#include "core/controller.h"
#include "mainwindow/settingswidget.h"
#include "platform/loghandlers.h"
#include "rollcall/loanclicker.h"
#include "settings/tallyosettings.h"
#include "toolbar/tallyolite.h"

#include <QApplication>

StateListenBase::StateListenBase(Controller *controller, TallyoLite *toolbar, SettingsWidget *settingsWidget,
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

// Frequency letters are sent as single bytes: a letter above code 255 becomes 0 and any other
// keeps its code, so 'B' becomes 66.
char StateListenBase::frequencyCode(QChar letter)
{
    return letter.unicode() > 255 ? char(0) : static_cast<char>(letter.unicode());
}

void StateListenBase::onEntry(QEvent *event)
{
    QState::onEntry(event);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cursorOverridden = true;
    if (m_toolbar)
        m_toolbar->setWidgetLayout(1);
    const bool checkInUse = m_settings->getCheckFreqInUse();
    // The settings-dialog path returns early, so it keeps lent remotes and skips settingsUpdated.
    if (m_mode == 1 && m_settingsWidget) {
        const char first = m_settingsWidget->getHotFreq(1);
        const char second = m_settingsWidget->getHotFreq(2);
        TYO7_DEBUG() << "scan frequencies of the settings dialog" << first << second;
        m_controller->scanFrequencies(first, second, checkInUse);
        return;
    }
    // A new class session forgets the remotes lent for the last one (a
    // resumed session keeps them).
    if (m_loanClicker)
        m_loanClicker->clearRemoteIDTemporaryRegistrationIfNewSession();
    m_settings->settingsUpdated(false, false);
    const QChar first = m_settings->getFrequency(1);
    const QChar second = m_settings->getFrequency(2);
    TYO7_DEBUG() << "scan frequencies" << QStringLiteral("'%1'").arg(first) << QStringLiteral("'%1'").arg(second);
    m_controller->scanFrequencies(frequencyCode(first), frequencyCode(second), checkInUse);
}

void StateListenBase::onExit(QEvent *event)
{
    QState::onExit(event);
    if (m_cursorOverridden) {
        QApplication::restoreOverrideCursor();
        m_cursorOverridden = false;
    }
    if (m_toolbar)
        m_toolbar->setWidgetLayout(0);
    // Exit always sends the saved frequencies, even after a settings-dialog scan, so the base ends
    // on the stored pair.
    m_controller->changeFrequencies(frequencyCode(m_settings->getFrequency(1)),
                                    frequencyCode(m_settings->getFrequency(2)),
                                    m_settings->getInstructorRemoteId().toUtf8().toStdString());
}
