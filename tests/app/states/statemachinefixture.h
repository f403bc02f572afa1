#pragma once

#include "app/application.h"
#include "app/statemachine.h"
#include "app/states/statefrequencyalert.h"
#include "core/actionlist.h"
#include "core/basemanagementeventsqt.h"
#include "core/controller.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/selectlanguage.h"
#include "settings/appsettings.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "support/fakevotebase.h"
#include "support/registeredinstallation.h"
#include "support/tempworkingfolder.h"
#include "support/waitfor.h"
#include "votemodel/screenshot.h"
#include "votemodel/votesessionstack.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStateMachine>

#include <memory>

// The application's own object graph over a temporary working folder, with
// a test USB base registered beside the real one, whose connection
// events the tests raise. No device is present, so the USB base
// stays disconnected.
class StateMachineFixture
{
public:
    StateMachineFixture()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("qt")));
        QDir().mkpath(folder.filePath(QStringLiteral("Resources")));
        writeRegisteredInstallation(folder);
        QDir().mkpath(folder.filePath(QStringLiteral("Classes/Biology/SessionData")));
        QDir().mkpath(folder.filePath(QStringLiteral("Classes/Biology/Images")));
        qputenv("TALLYO_SERIAL_DEVICE", folder.filePath(QStringLiteral("no-base")).toUtf8());
        appSettings = std::make_unique<AppSettings>(variables.organizationKey, variables.applicationName);
        application = std::make_unique<Application>(qobject_cast<QApplication *>(QCoreApplication::instance()),
                                                    &variables, &actions, nullptr, nullptr, appSettings.get());
        // No device is present: the real USB base's failures must not reach
        // the Controller; the test base stands in for a connected base.
        QObject::disconnect(application->usbEvents(), nullptr, application->controller(), nullptr);
        application->controller()->addBaseInterface(&base);
        application->controller()->setFinishDelays(20, 20);
        // The offscreen platform grabs no screen, so no picture can be saved.
        application->screenshot()->setFailureHandler([this](const QString &) { ++screenshotFailures; });
        application->stateMachine()->frequencyAlert()->setPauseAfterHideMs(0);
        application->mainWindow()->setCourseSwitchPause(0);
        application->settings()->setCurrentCoursePath(folder.filePath(QStringLiteral("Classes/Biology")));
        application->settings()->setFreqAlert(4);
        // A known good firmware, since the absent device reports none.
        application->settings()->setBaseFirmwareVersion(1300);
    }

    ~StateMachineFixture()
    {
        application.reset();
        qunsetenv("TALLYO_SERIAL_DEVICE");
    }

    bool active(const char *state) const { return machine()->isActive(QLatin1String(state)); }
    StateMachine *machine() const { return application->stateMachine(); }
    Controller *controller() const { return application->controller(); }
    QAction *action(ActionList::ActionIds id) const { return actions.action(id); }

    bool showMainWindow()
    {
        if (!waitFor([this] { return application->selectLanguage()->isVisible() || active("StateMainWinShown"); }))
            return false;
        if (application->selectLanguage()->isVisible())
            application->selectLanguage()->clickOkButton();
        return waitFor([this] { return active("StateMainWinShown"); });
    }

    bool connectBase()
    {
        // The bases are logged in once the machine has started.
        if (!waitFor([this] { return machine()->machine()->isRunning(); }))
            return false;
        QCoreApplication::processEvents();
        base.found();
        base.connected();
        return waitFor([this] { return active("Idle"); });
    }

    // From the main window with a connected base to the open toolbar.
    bool openClassSession()
    {
        if (!showMainWindow() || !connectBase())
            return false;
        application->mainWindow()->getAction(MainWindow::StartSession)->trigger();
        if (!waitFor([this] { return active("StateListenBase") || active("Free"); }))
            return false;
        if (active("StateListenBase"))
            base.frequenciesFree();
        return waitFor([this] { return active("StateToolBarShown") && active("Ready"); });
    }

    bool startPoll()
    {
        action(ActionList::ActionStartStop)->trigger();
        return waitFor([this] { return active("StatePollingVotes"); });
    }

    TempWorkingFolder folder;
    TallyoVariables variables{nullptr};
    ActionList actions{QStringLiteral("Tallyo Classic")};
    std::unique_ptr<AppSettings> appSettings;
    FakeVoteBase base{TallyoInterface::UsbBase};
    std::unique_ptr<Application> application;
    int screenshotFailures = 0;
};
