#pragma once

#include <QRegularExpression>

#include "settings/clsglobalsettingsxml.h"

#include "coursedialogfiller.h"
#include "app/application.h"
#include "app/freqalertmessage.h"
#include "app/statemachine.h"
#include "app/states/statefrequencyalert.h"
#include "app/updaterparts.h"
#include "core/actionlist.h"
#include "core/basemanagementeventsqt.h"
#include "core/controller.h"
#include "core/inimbomanager.h"
#include "core/sessionsparameters.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/selectlanguage.h"
#include "platform/serialportenumerator.h"
#include "settings/appsettings.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "support/basesimulator.h"
#include "support/tempworkingfolder.h"
#include "support/waitfor.h"
#include "toolbar/tallyolite.h"
#include "toolbar/votecontrolwidget.h"
#include "votemodel/ivotesession.h"
#include "votemodel/screenshot.h"
#include "votemodel/voteconstantsqt.h"
#include "votemodel/votesessionstack.h"

#include <gtest/gtest.h>

#include <QAbstractState>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QStateMachine>
#include <QStorageInfo>
#include <QTextStream>
#include <QToolButton>

#include <memory>
#include <thread>

// The real application objects in a temporary working folder, with the
// steps an instructor takes through them. Subclasses put a base in place
// before they call startApplication().
class ApplicationFixture : public ::testing::Test
{
protected:
    static constexpr int BaseTimeoutMs = 20000;

    static QList<QDomElement> children(const QDomElement &parent, const QString &tag)
    {
        QList<QDomElement> found;
        for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
            found << e;
        return found;
    }

    // A question of a session file was stored stopped: it has its start and
    // stop times, in that order.
    static void expectStartAndStopTimes(const QDomElement &question)
    {
        QString text;
        QTextStream stream(&text);
        question.save(stream, 0);
        const QString started = question.attribute(QStringLiteral("strt"));
        const QString stopped = question.attribute(QStringLiteral("stp"));
        EXPECT_FALSE(started.isEmpty()) << text.toStdString();
        EXPECT_FALSE(stopped.isEmpty()) << text.toStdString();
        EXPECT_GE(stopped.toStdString(), started.toStdString());
    }

    // The base station's news, reported from a thread of their own as its
    // connection thread reports them.
    void reportBaseStationLost()
    {
        BaseManagementEventsQt *usb = application->usbEvents();
        std::thread([usb] { usb->baseDisconnected(); }).join();
    }

    void reportBaseStationBack()
    {
        BaseManagementEventsQt *usb = application->usbEvents();
        std::thread([usb] {
            usb->baseOpening();
            usb->baseIsOpen();
        }).join();
    }

    void prepareFolder()
    {
        // The Qt settings store of the application lives in the temporary folder too.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("qt")));
        QDir().mkpath(folder.filePath(QStringLiteral("Resources")));
        writeRegisteredInstallation();
    }

    // The installation is registered, so the registration reminder stays
    // away, and its background send goes to a closed port on 127.0.0.1,
    // never to a real host. Tests that name their own service write their
    // own global settings file afterwards.
    void writeRegisteredInstallation()
    {
        {
            TallyoVariables vars(nullptr);
            TallyoSettings store(&vars);
            clsGlobalSettingsXml::setTallyoSettings(&store);
            clsGlobalSettingsXml::setClickerVariables(&vars);
            clsGlobalSettingsXml::createDefaultGlobalSettingsXmlFile();
            clsGlobalSettingsXml::setTallyoSettings(nullptr);
            clsGlobalSettingsXml::setClickerVariables(nullptr);
        }
        QString config = QString::fromUtf8(folder.readFile(QStringLiteral("Resources/global_config.xml")));
        config.replace(QRegularExpression(QStringLiteral("<instructorRegistrationHost>[^<]*</instructorRegistrationHost>")),
                       QStringLiteral("<instructorRegistrationHost>127.0.0.1:1</instructorRegistrationHost>"));
        folder.writeFile(QStringLiteral("Resources/global_config.xml"), config.toUtf8());
        folder.writeFile(QStringLiteral("Resources/instructor_registration.json"),
                         R"({"api":{"id":"e2e-record","email":"instructor@example.edu","firstName":"Ines",
                             "lastName":"Rocha","institutionId":"0a1b2c3d-0000-4000-8000-0000000000e2",
                             "institutionName":"Example University","course":[],"lms":[],"instructorRemote":[]},
                             "local":{"sendSuccess":true,"serverTime":"2026-01-01T00:00:00Z","localTime":"2026-01-01"}})");
    }

    void startApplication()
    {
        variables = std::make_unique<TallyoVariables>();
        actions = std::make_unique<ActionList>(variables->applicationDisplayName);
        // The updater's objects, built as start-up builds them.
        updaterParts = UpdaterParts::create(actions.get(), variables.get());
        updaterParts->setPostInstallDelayMs(postInstallDelayMs);
        const QStorageInfo volume(folder.path());
        variables->freeDiskSpace = quint64(qMax<qint64>(volume.bytesAvailable(), 0) / 1000);
        appSettings = std::make_unique<AppSettings>(variables->organizationKey, variables->applicationName);
        application = std::make_unique<Application>(qobject_cast<QApplication *>(QCoreApplication::instance()),
                                                    variables.get(), actions.get(), nullptr, nullptr,
                                                    appSettings.get(), updaterParts.get(), nimboManager);
        application->controller()->setFinishDelays(100, 100);
        // The offscreen platform grabs no screen, so no picture can be saved.
        application->screenshot()->setFailureHandler([](const QString &) {});
        application->stateMachine()->frequencyAlert()->setPauseAfterHideMs(0);
        application->mainWindow()->setCourseSwitchPause(0);
    }

    // Starts the simulated 2.4 GHz base on a pseudo-terminal in the folder
    // and points the application's serial-port scan at it.
    void plugSimulatedBase()
    {
        simulator.setListenDurationMs(100);
        simulator.setFirmware(0x05, 0x10);
        std::string error;
        ASSERT_TRUE(simulator.start(folder.filePath(QStringLiteral("base.tty")).toStdString(), &error)) << error;
        qputenv(SerialPortEnumerator::OverrideVariable, folder.filePath(QStringLiteral("base.tty")).toUtf8());
    }

    // The set-up of a test over the simulated base: the folder, the base,
    // then the application.
    void startWithSimulatedBase()
    {
        prepareFolder();
        ASSERT_NO_FATAL_FAILURE(plugSimulatedBase());
        startApplication();
    }

    // The tear-down of a test over the simulated base.
    void stopApplicationAndBase()
    {
        application.reset();
        simulator.stop();
        qunsetenv(SerialPortEnumerator::OverrideVariable);
    }

    bool active(const char *state) const { return application->stateMachine()->isActive(QLatin1String(state)); }

    // Where the open course keeps its session files.
    QString sessionDataFolder() const
    {
        return application->settings()->getCurrentCoursePath() + QStringLiteral("/SessionData/");
    }

    // The active states, for failure messages.
    std::string configuration() const
    {
        QStringList names;
        for (QAbstractState *state : application->stateMachine()->machine()->configuration())
            names << state->objectName();
        names.sort();
        return names.join(QLatin1Char(' ')).toStdString();
    }

    void passLanguageChoice()
    {
        ASSERT_TRUE(waitFor([this] { return application->selectLanguage()->isVisible() || active("StateMainWinShown"); },
                            BaseTimeoutMs));
        if (application->selectLanguage()->isVisible())
            application->selectLanguage()->clickOkButton();
        ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown"); }, BaseTimeoutMs));
    }

    void createCourse(const QString &name)
    {
        CourseDialogFiller filler(name);
        auto *button = application->mainWindow()->findChild<QToolButton *>(QStringLiteral("createCourse"));
        ASSERT_NE(button, nullptr);
        button->click();
        ASSERT_EQ(application->settings()->getCourseName(), name);
    }

    void startClassSession()
    {
        auto *startSession = application->mainWindow()->findChild<QToolButton *>(QStringLiteral("sessionButton"));
        ASSERT_NE(startSession, nullptr);
        startSession->click();
        ASSERT_TRUE(waitFor([this] { return active("StateToolBarShown"); }, BaseTimeoutMs)) << configuration();
        EXPECT_TRUE(application->toolbar()->isVisible());
        EXPECT_FALSE(application->mainWindow()->isVisible());
    }

    // Closes the frequency reminder whenever it shows, as the instructor would.
    void closeReminderWhenShown()
    {
        FreqAlertMessage *alert = application->freqAlert();
        if (alert->isVisible())
            emit alert->messageReceived();
    }

    // The question type is chosen in the toolbar's menu, as the instructor does.
    void selectQuestionType(int voteMode)
    {
        VoteControlWidget *controls = application->toolbar()->m_voteControlWidget;
        const QString name = VoteConstantsQt().getVoteModeHumanReadableList().value(voteMode);
        for (QAction *entry : controls->voteModeMenu()->actions())
            if (entry->text() == name)
                controls->modeSelected(entry);
        ASSERT_EQ(application->sessionsParameters()->m_voteMode, voteMode);
    }

    // Starts a poll of the selected type from the toolbar.
    void startPoll()
    {
        ASSERT_TRUE(waitFor([this] { return active("Default") || active("Free") || active("Occupied"); }));
        actions->action(ActionList::ActionStartStop)->trigger();
        ASSERT_TRUE(waitFor(
            [this] {
                closeReminderWhenShown();
                return active("StatePollingVotes");
            },
            BaseTimeoutMs));
    }

    // Starts a multiple-choice poll, presses each remote's key on the
    // simulated base (remote number -> key) and waits until those votes and
    // `otherVotes` more (from devices) are accepted; the poll keeps running.
    void pollRemotes(const QMap<int, char> &keys, int otherVotes = 0)
    {
        selectQuestionType(IVoteConstants::MultipleChoice);
        if (HasFatalFailure())
            return;
        startPoll();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(waitFor([this] { return simulator.baseState() == 0x80; }, BaseTimeoutMs));
        IVoteSession *current = application->voteSessionStack()->currentVoteSession();
        ASSERT_NE(current, nullptr);
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            uint8_t id[3];
            BaseSimulator::remoteIdBytes(it.key(), id);
            simulator.pressKey(id, it.value());
        }
        const int expected = keys.size() + otherVotes;
        ASSERT_TRUE(waitFor([&] { return int(current->acceptedVotesSnapshot().size()) >= expected; }, BaseTimeoutMs))
            << "votes received: " << current->acceptedVotesSnapshot().size() << " of " << expected;
    }

    void stopPoll()
    {
        // Past the double-click guard, the same action stops the poll.
        ASSERT_TRUE(waitFor([this] { return actions->action(ActionList::ActionStartStop)->isEnabled(); }));
        actions->action(ActionList::ActionStartStop)->trigger();
        ASSERT_TRUE(waitFor([this] { return active("Default"); }, BaseTimeoutMs));
    }

    // Reads the course's session file of the current class session once the
    // toolbar is closed, and checks that its .xraw copy is the same.
    void readSessionFile(const QString &sessionFolder, const QString &sessionName, QDomDocument &document)
    {
        QFile xml(sessionFolder + sessionName + QStringLiteral(".xml"));
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly)) << xml.fileName().toStdString();
        const QByteArray content = xml.readAll();
        QFile raw(sessionFolder + sessionName + QStringLiteral(".xraw"));
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly)) << raw.fileName().toStdString();
        EXPECT_EQ(raw.readAll(), content);
        ASSERT_TRUE(document.setContent(content));
        EXPECT_EQ(document.documentElement().tagName(), QStringLiteral("ssn"));
    }

    void closeToolbar()
    {
        actions->action(ActionList::ActionCloseToolbar)->trigger();
        ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown") && active("Idle"); }, BaseTimeoutMs))
            << configuration();
        application->screenshot()->waitForSaves();
    }

    // Ends the class session and reads its file; `path` receives the file's path.
    void closeToolbarAndReadSessionFile(QDomDocument &document, QString &path)
    {
        const QString sessionName = application->settings()->getSessionName();
        const QString sessionFolder = sessionDataFolder();
        closeToolbar();
        if (HasFatalFailure())
            return;
        path = sessionFolder + sessionName + QStringLiteral(".xml");
        readSessionFile(sessionFolder, sessionName, document);
    }

    TempWorkingFolder folder;
    BaseSimulator simulator;
    std::unique_ptr<TallyoVariables> variables;
    std::unique_ptr<ActionList> actions;
    std::unique_ptr<AppSettings> appSettings;
    int postInstallDelayMs = 500;
    // The cloud account holder the application is given; none by default.
    INimboManager *nimboManager = nullptr;
    std::unique_ptr<UpdaterParts> updaterParts;
    std::unique_ptr<Application> application;
};
