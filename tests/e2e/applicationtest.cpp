// The whole application over a simulated 2.4 GHz base: a course is created,
// a class session opened, three questions polled while simulated remotes
// answer, and the course's session file checked.
#include "chart/chartcontainer.h"
#include "core/actionlist.h"
#include "core/application.h"
#include "core/controller.h"
#include "core/freqalertmessage.h"
#include "core/sessionsparameters.h"
#include "core/statemachine.h"
#include "core/states/statechartshown.h"
#include "core/states/statefrequencyalert.h"
#include "mainwindow/createcoursedialog.h"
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

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMap>
#include <QSettings>
#include <QTimer>
#include <QStateMachine>
#include <QToolButton>

#include <memory>

namespace {

constexpr int BaseTimeoutMs = 20000;

// Answers the course dialog that the main window runs modally.
class CourseDialogFiller : public QObject
{
public:
    explicit CourseDialogFiller(const QString &name) : m_name(name)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<CreateCourseDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_timer.stop();
            dialog->nameField()->setText(m_name);
            dialog->createButtonClicked();
        });
        m_timer.start(20);
    }

private:
    QString m_name;
    QTimer m_timer;
};

struct PollPlan {
    int voteMode;
    QString typeText;
    QMap<int, char> keys; // remote number -> key pressed
    // The 2.4 GHz base's remotes send keys, which count only in multiple
    // choice: numeric and short-answer polls need typed answers.
    bool keysCount;
};

QList<QDomElement> children(const QDomElement &parent, const QString &tag)
{
    QList<QDomElement> found;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        found << e;
    return found;
}

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Qt settings store of the application lives in the temporary folder too.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("qt")));
        QDir().mkpath(folder.filePath(QStringLiteral("Resources")));
        simulator.setListenDurationMs(100);
        simulator.setFirmware(0x05, 0x10);
        std::string error;
        ASSERT_TRUE(simulator.start(folder.filePath(QStringLiteral("base.tty")).toStdString(), &error)) << error;
        qputenv(SerialPortEnumerator::OverrideVariable, folder.filePath(QStringLiteral("base.tty")).toUtf8());
        variables = std::make_unique<TallyoVariables>();
        actions = std::make_unique<ActionList>(variables->applicationDisplayName);
        appSettings = std::make_unique<AppSettings>(variables->organizationKey, variables->applicationName);
        application = std::make_unique<Application>(qobject_cast<QApplication *>(QCoreApplication::instance()),
                                                    variables.get(), actions.get(), nullptr, nullptr,
                                                    appSettings.get());
        application->controller()->setFinishDelays(100, 100);
        // The offscreen platform grabs no screen, so no picture can be saved.
        application->screenshot()->setFailureHandler([](const QString &) {});
        application->stateMachine()->frequencyAlert()->setPauseAfterHideMs(0);
        application->mainWindow()->setCourseSwitchPause(0);
    }

    void TearDown() override
    {
        application.reset();
        simulator.stop();
        qunsetenv(SerialPortEnumerator::OverrideVariable);
    }

    bool active(const char *state) const { return application->stateMachine()->isActive(QLatin1String(state)); }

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

    void showChart()
    {
        actions->action(ActionList::ActionShowHideChart)->trigger();
        ASSERT_TRUE(waitFor([this] { return active("StateChartShown"); }));
        ASSERT_TRUE(waitFor([this] { return application->stateMachine()->chartShown()->ptrToChart()->isVisible(); }));
        // Under a real display (xvfb-run, QT_QPA_PLATFORM=xcb) the screen can
        // be kept as a picture for a person to look at.
        const QString picture = qEnvironmentVariable("TALLYO_E2E_SCREENSHOT");
        if (!picture.isEmpty()) {
            QTest::qWait(1500);
            EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(picture));
        }
    }

    void poll(const PollPlan &plan)
    {
        selectQuestionType(plan.voteMode);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(waitFor([this] { return active("Default") || active("Free") || active("Occupied"); }));
        actions->action(ActionList::ActionStartStop)->trigger();
        ASSERT_TRUE(waitFor(
            [this] {
                closeReminderWhenShown();
                return active("StatePollingVotes");
            },
            BaseTimeoutMs));
        // The 2.4 GHz base opens voting for multiple choice; its remotes send
        // their keys as letters in the other modes too.
        if (plan.voteMode == IVoteConstants::MultipleChoice)
            ASSERT_TRUE(waitFor([this] { return simulator.baseState() == 0x80; }, BaseTimeoutMs));
        IVoteSession *current = application->voteSessionStack()->currentVoteSession();
        ASSERT_NE(current, nullptr);
        for (auto it = plan.keys.cbegin(); it != plan.keys.cend(); ++it) {
            uint8_t id[3];
            BaseSimulator::remoteIdBytes(it.key(), id);
            simulator.pressKey(id, it.value());
        }
        ASSERT_TRUE(waitFor([&] { return int(current->allVotesSnapshot().size()) >= plan.keys.size(); }, BaseTimeoutMs))
            << "votes received: " << current->allVotesSnapshot().size();
        EXPECT_EQ(current->acceptedVotesSnapshot().size(), plan.keysCount ? plan.keys.size() : 0);
        // Past the double-click guard, the same action stops the poll.
        ASSERT_TRUE(waitFor([this] { return actions->action(ActionList::ActionStartStop)->isEnabled(); }));
        actions->action(ActionList::ActionStartStop)->trigger();
        ASSERT_TRUE(waitFor([this] { return active("Default"); }, BaseTimeoutMs));
    }

    TempWorkingFolder folder;
    BaseSimulator simulator;
    std::unique_ptr<TallyoVariables> variables;
    std::unique_ptr<ActionList> actions;
    std::unique_ptr<AppSettings> appSettings;
    std::unique_ptr<Application> application;
};

} // namespace

TEST_F(ApplicationTest, PollsASimulatedClassAndWritesTheCourseSessionFile)
{
    passLanguageChoice();
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << "the simulated base did not connect";
    createCourse(QStringLiteral("Physics 101"));

    auto *startSession = application->mainWindow()->findChild<QToolButton *>(QStringLiteral("sessionButton"));
    ASSERT_NE(startSession, nullptr);
    startSession->click();
    ASSERT_TRUE(waitFor([this] { return active("StateToolBarShown"); }, BaseTimeoutMs)) << configuration();
    EXPECT_TRUE(application->toolbar()->isVisible());
    EXPECT_FALSE(application->mainWindow()->isVisible());

    const QList<PollPlan> plans = {
        {IVoteConstants::MultipleChoice, QStringLiteral("MC"), {{1, 'A'}, {2, 'B'}, {3, 'C'}, {4, 'B'}}, true},
        {IVoteConstants::Numeric, QStringLiteral("NU"), {{1, 'E'}, {2, 'D'}, {5, 'A'}}, false},
        {IVoteConstants::ShortAnswer, QStringLiteral("AN"), {{3, 'C'}, {4, 'D'}, {6, 'E'}}, false},
    };
    for (const PollPlan &plan : plans) {
        poll(plan);
        if (HasFatalFailure())
            return;
        if (plan.voteMode == IVoteConstants::MultipleChoice)
            showChart();
    }

    // The chart stayed up for the later polls.
    EXPECT_TRUE(active("StateChartShown"));
    EXPECT_TRUE(application->stateMachine()->chartShown()->ptrToChart()->isVisible());

    const QString sessionName = application->settings()->getSessionName();
    const QString sessionFolder = application->settings()->getCurrentCoursePath() + QStringLiteral("/SessionData/");
    actions->action(ActionList::ActionCloseToolbar)->trigger();
    ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown") && active("Idle"); }, BaseTimeoutMs));
    EXPECT_TRUE(active("ChartHidden"));
    application->screenshot()->waitForSaves();

    QFile xml(sessionFolder + sessionName + QStringLiteral(".xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly)) << xml.fileName().toStdString();
    const QByteArray content = xml.readAll();
    QFile raw(sessionFolder + sessionName + QStringLiteral(".xraw"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.readAll(), content);

    QDomDocument document;
    ASSERT_TRUE(document.setContent(content));
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("ssn"));
    const QList<QDomElement> questions = children(root, QStringLiteral("p"));
    ASSERT_EQ(questions.size(), plans.size());
    for (int q = 0; q < plans.size(); ++q) {
        const PollPlan &plan = plans.at(q);
        EXPECT_EQ(questions.at(q).attribute(QStringLiteral("qType")), plan.typeText) << "question " << q + 1;
        QMap<QString, QString> answers;
        for (const QDomElement &vote : children(questions.at(q), QStringLiteral("v")))
            if (!vote.attribute(QStringLiteral("ans")).isEmpty())
                answers.insert(vote.attribute(QStringLiteral("id")), vote.attribute(QStringLiteral("ans")));
        QMap<QString, QString> expected;
        for (auto it = plan.keys.cbegin(); plan.keysCount && it != plan.keys.cend(); ++it) {
            uint8_t id[3];
            BaseSimulator::remoteIdBytes(it.key(), id);
            expected.insert(QLatin1Char('#') + QString::fromStdString(BaseSimulator::remoteIdText(id)),
                            QString(QLatin1Char(it.value())));
        }
        EXPECT_EQ(answers, expected) << "question " << q + 1;
    }
}
