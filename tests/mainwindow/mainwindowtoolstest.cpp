/*
 * Tests the main window's help, user guide, resume, self-paced, settings, statistics, gradebook,
 * web voting, About and answer-key actions against the fakes in MainWindowFixture. Opening of
 * addresses and files goes through UrlOpener's replaceable handler, so a test either records each
 * request or refuses it instead of reaching the desktop. Modal boxes are answered by
 * DialogAnswerer or scripted by ModalScript. Controller effects are checked as the strings the
 * fake controller appends to its calls list.
 */
#include "mainwindowfixture.h"
#include "platform/urlopener.h"
#include "support/dialoganswerer.h"
#include "support/modalscript.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Records the addresses the window asks the desktop to open.
class CapturedUrls
{
public:
    // The handler records every URL and reports success. The lambda captures this, so the object
    // must outlive any open it is meant to catch.
    CapturedUrls()
    {
        UrlOpener::setHandler([this](const QUrl &url) {
            urls << url;
            return true;
        });
    }
    // Hands UrlOpener an empty handler again, so requests after this object is gone are not
    // recorded into freed memory.
    ~CapturedUrls() { UrlOpener::setHandler({}); }
    QList<QUrl> urls;
};

} // namespace

TEST(MainWindowTools, HelpActionsOpenTheirPages)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    f.build();
    CapturedUrls captured;
    // Each help action opens a page on the fixture's web site host at the listed path.
    const QList<QPair<const char *, QString>> cases = {
        {"actionVideo_Tutorials", QStringLiteral("/classroom-clicker-videos")},
        {"actionCustomer_Support", QStringLiteral("/Response-Technology-Support")},
        {"actionDownloads", QStringLiteral("/audience-response-system-downloads")},
    };
    for (const auto &c : cases) {
        f.action(c.first)->trigger();
        ASSERT_FALSE(captured.urls.isEmpty());
        EXPECT_EQ(captured.urls.last().path(), c.second) << c.first;
        EXPECT_TRUE(captured.urls.last().isValid());
        EXPECT_EQ(captured.urls.last().host(), f.variables.webSiteHost);
    }
    // Help opens the window's support site address, which must use https.
    f.action("actionTallyo_Help")->trigger();
    EXPECT_EQ(captured.urls.last(), QUrl(f.window->supportSiteAddress()));
    EXPECT_EQ(captured.urls.last().scheme(), QStringLiteral("https"));
}

TEST(MainWindowTools, TheUserGuideIsOpenedAsALocalFile)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    f.build();
    CapturedUrls captured;
    // The user guide opens UserGuide.pdf from the fixture's folder as a file URL with exactly
    // three slashes after the scheme; a path with an extra leading slash fails the last check.
    f.action("actionUser_Guide")->trigger();
    ASSERT_EQ(captured.urls.size(), 1);
    const QUrl url = captured.urls.first();
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_EQ(url.toLocalFile(), f.folder.filePath(QStringLiteral("UserGuide.pdf")));
    EXPECT_TRUE(url.toString().startsWith(QStringLiteral("file:///")));
    EXPECT_FALSE(url.toString().startsWith(QStringLiteral("file:////")));

    // Once the file is removed, triggering again opens nothing, so the count stays at one.
    QFile::remove(f.folder.filePath(QStringLiteral("UserGuide.pdf")));
    f.action("actionUser_Guide")->trigger();
    EXPECT_EQ(captured.urls.size(), 1);
}

TEST(MainWindowTools, ResumeReportsWhyItCannotContinue)
{
    struct Case {
        int reason;
        QString message;
        int starts;
    };
    // Reason 0 resumes with no box and passes the stored loans to the self-paced side. Reason 1
    // shows its message and still starts. Reason 2 shows its message and does not start. Each
    // start also clears the chart once and sets the resume flag.
    const QList<Case> cases = {
        {0, QString(), 1},
        {1, QStringLiteral("Unable to find a Resume session file.\nA new session will be used."), 1},
        {2, QStringLiteral("The last session was a Self-Paced Polling session and cannot be resumed."), 0},
    };
    for (const Case &c : cases) {
        MainWindowFixture f({QStringLiteral("Bio")});
        f.build();
        f.resumeParser.reason = c.reason;
        f.resumeParser.storedLoans.insert(QStringLiteral("1A2B3C00"), QStringLiteral("Ada"));
        // Start is force-enabled because a disabled QAction does not emit triggered, which would
        // hide a start.
        f.action("actionStart_Session")->setEnabled(true);
        QSignalSpy starts(f.action("actionStart_Session"), &QAction::triggered);
        QSignalSpy clear(f.window.get(), &MainWindow::clearChartRequest);
        DialogAnswerer answerer;
        answerer.answer(QDialogButtonBox::Ok);
        // resumeSession is invoked by name through the meta-object; the resume parser is expected
        // to be asked about the current course path.
        QMetaObject::invokeMethod(f.window.get(), "resumeSession");

        EXPECT_EQ(starts.count(), c.starts) << c.reason;
        EXPECT_EQ(clear.count(), c.starts) << c.reason;
        EXPECT_EQ(f.resumeParser.askedPath, f.settings.getCurrentCoursePath());
        if (c.message.isEmpty()) {
            EXPECT_EQ(answerer.answeredCount(), 0);
            EXPECT_EQ(f.selfPaced.resumeLoans.value(QStringLiteral("1A2B3C00")), QStringLiteral("Ada"));
        } else {
            ASSERT_EQ(answerer.answeredCount(), 1);
            EXPECT_TRUE(answerer.seenTexts().first().startsWith(QStringLiteral("Cannot resume session\n")));
            EXPECT_TRUE(answerer.seenTexts().first().contains(c.message));
        }
        if (c.starts)
            EXPECT_TRUE(f.selfPaced.resumeFlag);
    }
}

TEST(MainWindowTools, SelfPacedStartHandsTheRequestToTheController)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    f.build();
    QSignalSpy sppStart(f.actions.action(ActionList::ActionSppStartStop), &QAction::triggered);
    f.controller.quizId = 255;
    // A start request makes the controller record the duration and the spp call built from the
    // question count, key file and duration, and fires the Spp start/stop action once.
    f.selfPaced.request.startRequested = true;
    f.selfPaced.request.questions = 12;
    f.selfPaced.request.answerKeyFile = QStringLiteral("/k.sqlite");
    f.selfPaced.request.durationSeconds = 600;
    QMetaObject::invokeMethod(f.window.get(), "actionStartSelfPacedSessionRequest");
    EXPECT_TRUE(f.controller.calls.contains(QStringLiteral("duration 600")));
    EXPECT_TRUE(f.controller.calls.contains(QStringLiteral("spp 12 0 /k.sqlite 600")));
    EXPECT_EQ(sppStart.count(), 1);

    // A request that is not a start only clears the controller's self-paced state; the start/stop
    // action does not fire again.
    f.selfPaced.request.startRequested = false;
    QMetaObject::invokeMethod(f.window.get(), "actionStartSelfPacedSessionRequest");
    EXPECT_EQ(f.controller.calls.last(), QStringLiteral("clearSpp"));
    EXPECT_EQ(sppStart.count(), 1);
}

TEST(MainWindowTools, SavedSettingsOnlyReannounceTheCloudBase)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    f.build();
    const int queries = f.nimboManager.queries;
    // Calls are cleared so only those caused by the signal are compared.
    f.controller.calls.clear();
    // settingsUpdatedSignal(true, true) reannounces the connected cloud base without querying the
    // manager. (true, false) queries the manager once and reannounces.
    emit f.settings.settingsUpdatedSignal(true, true);
    EXPECT_EQ(f.nimboManager.queries, queries);
    EXPECT_EQ(f.controller.calls, QStringList{QStringLiteral("nimboBaseConnected")});

    emit f.settings.settingsUpdatedSignal(true, false);
    EXPECT_EQ(f.nimboManager.queries, queries + 1);
    EXPECT_EQ(f.controller.calls.last(), QStringLiteral("nimboBaseConnected"));
}

TEST(MainWindowTools, StatisticsWindowsGetTheCoursesReceiveLogs)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    // Only the .hex file counts as a session: notes.txt is skipped and the extension is dropped
    // from the name.
    f.folder.writeFile(QStringLiteral("Classes/Bio/SessionData/L2401011000.hex"), "x");
    f.folder.writeFile(QStringLiteral("Classes/Bio/SessionData/notes.txt"), "x");
    f.build();
    QMetaObject::invokeMethod(f.window.get(), "sessionStatistics");
    EXPECT_EQ(f.statistics.sessions, QStringList{QStringLiteral("L2401011000")});
    // The active-session window gets two strings: the session name, then the full path ending in
    // /Bio/SessionData/, that name and ".hex".
    QMetaObject::invokeMethod(f.window.get(), "activeSessionStatistics");
    ASSERT_EQ(f.statistics.active.size(), 2);
    EXPECT_TRUE(f.statistics.active.at(1).endsWith(QStringLiteral("/Bio/SessionData/") + f.statistics.active.at(0)
                                                   + QStringLiteral(".hex")));
}

TEST(MainWindowTools, TheGradebookApplicationGetsAnAbsolutePathArgument)
{
    // The gradebook argument is the base path joined with Scorvel.app, and the program string
    // holds no space.
    const QStringList args = MainWindow::gradebookArguments(QStringLiteral("/opt/Tallyo"));
    EXPECT_EQ(args, QStringList{QStringLiteral("/opt/Tallyo/Scorvel.app")});
    EXPECT_FALSE(MainWindow::gradebookProgram().contains(QLatin1Char(' ')));
}

TEST(MainWindowTools, WebVotingStateFollowsStartSwitchAndSettings)
{
    MainWindowFixture f({QStringLiteral("Art"), QStringLiteral("Bio")}, QStringLiteral("Art"));
    // Web voting and the fake web manager are both switched on before build(). The window then
    // loads the data once, sends "web 1", lights the mobile lamp and never queries the cloud
    // manager.
    f.useWebVoting();
    f.vuManager.enabled = true;
    f.build();
    // Cloud voting must be off in the global settings, so only the web path is taken.
    ASSERT_FALSE(clsGlobalSettingsXml::isNimboEnabled());
    EXPECT_EQ(f.vuManager.calls, QStringList{QStringLiteral("loadData")});
    EXPECT_EQ(f.controller.calls, QStringList{QStringLiteral("web 1")});
    EXPECT_TRUE(f.widget<QToolButton>("vuEnabledToolButton")->isEnabled());
    EXPECT_EQ(f.nimboManager.queries, 0);

    // Changing the course reloads the web-voting data for that course alone.
    f.list()->setCurrentRow(1);
    EXPECT_EQ(f.vuManager.calls.last(), QStringLiteral("loadDataForOneCourse"));

    f.controller.calls.clear();
    // settingsUpdatedSignal(false, false) leaves the controller untouched. With the web manager
    // disabled, (true, false) sends "web 0" and turns the lamp off.
    emit f.settings.settingsUpdatedSignal(false, false);
    EXPECT_TRUE(f.controller.calls.isEmpty());
    f.vuManager.enabled = false;
    emit f.settings.settingsUpdatedSignal(true, false);
    EXPECT_EQ(f.controller.calls, QStringList{QStringLiteral("web 0")});
    EXPECT_FALSE(f.widget<QToolButton>("vuEnabledToolButton")->isEnabled());
}

// Without a desktop opener the instructor is told which address or file
// could not be opened, instead of nothing happening.
TEST(MainWindowTools, AnAddressOrFileThatCannotBeOpenedIsNamedInAMessage)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    f.build();
    QList<QUrl> tried;
    // A handler that refuses every open: each failed open must show one box naming the URL, or the
    // local path for a file URL.
    UrlOpener::setHandler([&tried](const QUrl &url) {
        tried << url;
        return false;
    });
    const QList<const char *> actions = {"actionCustomer_Support", "actionUser_Guide"};
    for (const char *name : actions) {
        DialogAnswerer answerer;
        answerer.answer(QDialogButtonBox::Ok);
        f.action(name)->trigger();
        ASSERT_EQ(answerer.answeredCount(), 1) << name;
        const QUrl url = tried.last();
        const QString named = url.isLocalFile() ? url.toLocalFile() : url.toString();
        EXPECT_TRUE(answerer.seenTexts().first().contains(named)) << answerer.seenTexts().first().toStdString();
    }
    // No CapturedUrls owns this handler, so the test clears it itself.
    UrlOpener::setHandler({});
}

// About shows the one About window, not modally; asking again brings up the
// same window.
TEST(MainWindowTools, AboutShowsTheSameWindowEachTime)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    f.build();
    // Collects the visible top-level widgets named AboutApp.
    const auto shown = [] {
        QList<QWidget *> about;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("AboutApp") && top->isVisible())
                about << top;
        return about;
    };
    // The first call shows one non-modal box and leaves no modal widget active. The second call
    // shows the same widget, not a new one.
    f.window->aboutApplication();
    const QList<QWidget *> first = shown();
    ASSERT_EQ(first.size(), 1);
    EXPECT_FALSE(first.first()->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    f.window->aboutApplication();
    EXPECT_EQ(shown(), first);
    // Closed so later tests do not find it visible.
    first.first()->close();
}

// Open Answer Key asks for the file under the fixed English caption, whatever
// the language, and hands the chosen file to the answer-key editor.
TEST(MainWindowTools, OpenAnswerKeyCaptionIsEnglishInPortuguese)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    f.build();
    QTranslator portuguese;
    // The translator is installed before the trigger; the caption must still start with the
    // English "Select Answer Key".
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    ModalScript script;
    const QString key = f.folder.writeFile(QStringLiteral("Classes/Bio/quiz.sqlite"), "key");
    // ModalScript picks the key file just written when the file dialog opens.
    script.chooseFile(key);
    f.action("actionOpen_Answer_Key")->trigger();
    // The translator is removed right after the trigger, so the checks and later tests run in
    // English.
    QCoreApplication::removeTranslator(&portuguese);
    ASSERT_TRUE(script.finished());
    EXPECT_TRUE(script.seenTexts().value(0).startsWith(QStringLiteral("Select Answer Key\n")))
        << script.seenTexts().value(0).toStdString();
    // The answer-key editor receives exactly the chosen file and nothing else.
    EXPECT_EQ(f.selfPaced.editedKeys, QStringList{key});
}
