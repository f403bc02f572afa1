// Cell values, the ID that counts, clicks, titles, the LMS buttons and the
// setup prompt, registrations written by the window.
#include "gradebookwindowfixture.h"

#include "core/actionlist.h"
#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/window/freezetablewidget.h"
#include "roster/lmsconfig.h"
#include "support/dialoganswerer.h"
#include "support/readonlyfolder.h"
#include "support/waitfor.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QMenu>
#include <QTranslator>
#include <QUrl>

namespace {

using Fixture = GradebookWindowFixture;

// Records each session index the window asks to open and the collection it passes, so View-cell
// clicks can be checked.
class RecordingSessionView final : public IGradebookSessionView
{
public:
    void setSession(const QString &, clsLectures *lectures, int sessionIndex) override
    {
        shown << sessionIndex;
        lastLectures = lectures;
    }
    void setVisible(bool) override {}
    QList<int> shown;
    clsLectures *lastLectures = nullptr;
};

// Records each ID and roster display-name list the window passes, and answers with the preset
// result, such as idRemoved.
class RecordingUnregistered final : public IUnregisteredClickerDialogs
{
public:
    UnregisteredClickerResult runUnregisteredClicker(const QString &id, const QStringList &displayNames,
                                                     const QStringList &, const QStringList &, const QStringList &,
                                                     clsLectures *, RemoteIDFileHandler *, QWidget *) override
    {
        ids << id;
        names = displayNames;
        return result;
    }
    QStringList ids;
    QStringList names;
    UnregisteredClickerResult result;
};

TEST_F(Fixture, TheIdThatCountsForAStudent)
{
    course.writeSession(QStringLiteral("1309231102"), {{"1A2B3C4D", "B"}});
    clsLectures lectures(course.coursePath());
    lectures.loadSessions(nullptr);
    clsSession *session = lectures.sessions.first();
    // Clears the session's scores, then gives a student score to exactly the given IDs, with the
    // "#" prefix.
    const auto voted = [session](const QStringList &ids) {
        session->studentScores.clear();
        for (const QString &id : ids)
            session->studentScores[QLatin1Char('#') + id][clsSession::student_Score] = 1.0;
    };
    // Where both IDs voted the later one counts, except that the twelve-character ID loses to the
    // eight-character remote; where only one voted, that one counts; where none voted, the result
    // is empty.
    const struct
    {
        QStringList ids;       // registered, then loans
        QStringList votedIds;
        QString expected;
    } cases[] = {
        {{"1A2B3C4D", "5E6F7A8B"}, {"1A2B3C4D", "5E6F7A8B"}, "5E6F7A8B"},
        {{"1A2B3C4D", "5E6F7A8B"}, {"1A2B3C4D"}, "1A2B3C4D"},
        {{"1A2B3C4D", "12345678"}, {"1A2B3C4D", "12345678"}, "12345678"},
        {{"1A2B3C4D", "ABCDEF123456"}, {"1A2B3C4D", "ABCDEF123456"}, "1A2B3C4D"},
        {{"1A2B3C4D", "ABCDEF123456"}, {"ABCDEF123456"}, "ABCDEF123456"},
        {{"1A2B3C4D", "5E6F7A8B"}, {}, ""},
    };
    for (const auto &c : cases) {
        voted(c.votedIds);
        // pickOneClickerIDPerStudent takes both the list and its de-duplicated copy.
        QStringList distinct = c.ids;
        distinct.removeDuplicates();
        EXPECT_EQ(GradebookWindow::pickOneClickerIDPerStudent(c.ids, distinct, session), c.expected)
            << c.ids.join(',').toStdString();
    }
    // firstIndexOfSearchBackward gives the last matching index, here 2 of {"a","b","a"}, and -1
    // when nothing matches.
    EXPECT_EQ(GradebookWindow::firstIndexOfSearchBackward({"a", "b", "a"}, "a"), 2);
    EXPECT_EQ(GradebookWindow::firstIndexOfSearchBackward({"a"}, "c"), -1);
}

TEST_F(Fixture, StudentCellsAndNames)
{
    course.writeStandardCourse();
    makeWindow();
    ASSERT_TRUE(window->loadTableData(true));
    double performance = 0.0;
    double participation = 0.0;
    bool flag = false;
    // Session 2 (index 0) holds Baker's 0A0B0C0D with 3 points: 2 performance, 1 participation.
    EXPECT_EQ(window->getStudentContent(5, "Baker, Bob", "s2", "", "", 0, performance, participation, flag),
              QStringLiteral("3.00"));
    EXPECT_DOUBLE_EQ(performance, 2.0);
    EXPECT_DOUBLE_EQ(participation, 1.0);
    // Column 0 with a remote ID and no student gives the ID without its "#".
    EXPECT_EQ(window->getStudentContent(0, "", "", "#0A0B0C0D", "", -1, performance, participation, flag),
              QStringLiteral("0A0B0C0D"));
    // The cloudId name cell gives the fixed unknown-user label instead.
    EXPECT_EQ(window->getStudentContent(0, "", "", "#" + GradebookCourse::cloudId(), "", -1, performance,
                                        participation, flag),
              QStringLiteral("Unknown NIMBO User"));
    // The lent remote reads "Ab" in the session that lent it.
    EXPECT_EQ(window->getStudentContent(7, "", "", "#12345678", "", 2, performance, participation, flag),
              QStringLiteral("Ab"));
    // No remote: "0%" and the flag; two remotes: the flag too.
    flag = false;
    EXPECT_EQ(window->getStudentContent(1, "Dunn, Dee", "s4", "", "", -1, performance, participation, flag),
              QStringLiteral("0%"));
    EXPECT_TRUE(flag);
    flag = false;
    window->getStudentContent(1, "Adams, Ann", "s1", "", "", -1, performance, participation, flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(window->getStudentContent(3, "Adams, Ann", "s1", "", "", -1, performance, participation, flag),
              QStringLiteral("0"));
    // Possible points follow the default QLocale, so 9 becomes "9,00" under German.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(window->getPossiblePointsContent(2, QString(), 0), QStringLiteral("9,00"));
    // The default is set back to US English, so later formatting uses a dot again; the next line
    // checks this.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1,234.50"));
}

TEST_F(Fixture, ClicksGoByRowAndColumn)
{
    course.writeStandardCourse();
    RecordingSessionView view;
    RecordingUnregistered unregistered;
    GradebookWindowServices services;
    // Both dialogs are injected through GradebookWindowServices, so clicks reach the recorders.
    services.sessionView = &view;
    services.unregisteredClicker = &unregistered;
    makeWindow(services);
    ASSERT_TRUE(window->loadTableData(true));
    const auto click = [this](int row, int column) { window->itemClicked(window->tableModel->index(row, column)); };
    // A View cell opens session column − 5: columns 6 and 7 give 1 and 2, while the row-1 click in
    // column 6 opens nothing.
    click(0, 6);
    click(1, 6);
    click(0, 7);
    EXPECT_EQ(view.shown, QList<int>({1, 2}));
    EXPECT_EQ(view.lastLectures, window->lectures);
    // Clicks on the average row and on a student's total open no unregistered-clicker dialog.
    click(2, 0);
    click(7, 2);
    click(4, 0); // the unknown cloud user opens nothing
    EXPECT_TRUE(unregistered.ids.isEmpty());
    // Row 5 holds the unregistered 77777777; the dialog gets that ID and the four roster display
    // names.
    click(5, 0);
    EXPECT_EQ(unregistered.ids, QStringList{"77777777"});
    EXPECT_EQ(unregistered.names.size(), 4);
    // A removed ID reloads the table.
    // A reload builds a new collection (which may reuse the old address).
    window->lectures->setObjectName(QStringLiteral("before"));
    // With idRemoved set, the click on row 6, the other unregistered remote, must reload the
    // table.
    unregistered.result.idRemoved = true;
    click(6, 0);
    EXPECT_NE(window->lectures->objectName(), QStringLiteral("before"));

    // A roster row opens the student details; Cancel leaves the table as it is.
    DialogAnswerer answerer;
    // DialogAnswerer presses Cancel on the details dialog that the roster row opens.
    answerer.answer(QDialogButtonBox::Cancel);
    window->lectures->setObjectName(QStringLiteral("before"));
    click(7, 0);
    EXPECT_EQ(answerer.answeredCount(), 1);
    // The unchanged object name shows that no reload happened.
    EXPECT_EQ(window->lectures->objectName(), QStringLiteral("before"));
}

TEST_F(Fixture, EmptyRosterTellsInTheStatusBar)
{
    course.writeSession(QStringLiteral("1309231102"), {{"1A2B3C4D", "B"}});
    RecordingUnregistered unregistered;
    GradebookWindowServices services;
    services.unregisteredClicker = &unregistered;
    makeWindow(services);
    ASSERT_TRUE(window->loadTableData(true));
    // With a session and no roster, row 4 is the first row after the fixed ones; clicking it opens
    // no dialog and only sets the status-bar message.
    window->itemClicked(window->tableModel->index(4, 0));
    EXPECT_TRUE(unregistered.ids.isEmpty());
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Empty roster file."));
}

// A course of an LMS type whose roster file is missing: the notice, in the
// roster manager's words, and no roster check passes.
TEST_F(Fixture, MissingRosterFileIsTold)
{
    // LMS type 4 expects a roster file, which this folder lacks.
    settings.setLMS(4);
    makeWindow();
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    // checkRosterFile shows one notice, whose title and text appear in the seen texts, and returns
    // false.
    EXPECT_FALSE(window->checkRosterFile());
    ASSERT_EQ(answerer.answeredCount(), 1);
    EXPECT_EQ(answerer.seenTexts().first(),
              QStringLiteral("Roster File Not Found\nRoster File Not Found\nYour course roster will not appear in the "
                             "gradebook until you sync it from your LMS or get the correct file in your course "
                             "folder."));
    // Type 1 passes without a notice, so the count stays at one.
    settings.setLMS(1);
    EXPECT_TRUE(window->checkRosterFile());
    EXPECT_EQ(answerer.answeredCount(), 1);
}

TEST_F(Fixture, SessionNamesAreEscapedInTitles)
{
    const QString path = course.writeSession(QStringLiteral("1309231102"), {{"1A2B3C4D", "B"}});
    {
        clsSession session(1, path, course.coursePath(), QStringLiteral("L1309231102.xml"));
        ASSERT_TRUE(session.setSessionName(QStringLiteral("<b>Quiz</b> & more")));
    }
    makeWindow();
    ASSERT_TRUE(window->loadTableData(true));
    const QString title = window->tableModel->horizontalHeaderItem(5)->text();
    // Markup in a session name is HTML-escaped inside the header's own HTML.
    EXPECT_TRUE(title.contains(QStringLiteral("&lt;b&gt;Quiz&lt;/b&gt; &amp; more\n"))) << title.toStdString();
    // The plain labels carry no HTML wrapper; the table headers add it.
    EXPECT_EQ(GradebookWindow::getHeaderLabels(),
              QStringList({"Name", "Course\nAverage", "Course\nTotal", "Performance\nTotal", "Participation\nTotal"}));
    // Only known type codes map to a label; "mc" gives an empty string.
    EXPECT_EQ(GradebookWindow::displayQuestionType("AN_QUIZ"), QStringLiteral("Self Paced Polling"));
    EXPECT_EQ(GradebookWindow::displayQuestionType("mc"), QString());
}

TEST_F(Fixture, RegistrationsWrittenByTheWindow)
{
    course.writeStandardCourse();
    makeWindow();
    ASSERT_TRUE(window->loadTableData(true));
    const QString file = course.sessionData() + QStringLiteral("/RemoteID.csv");
    QFile before(file);
    before.open(QIODevice::ReadOnly);
    const QByteArray original = before.readAll();
    before.close();
    // The ID is already in the file, so the call succeeds and the file's bytes stay the same, even
    // though a different student is given.
    EXPECT_TRUE(window->ifNotExistingThenAppendRemoteID({{"1A2B3C4D", "S9"}}));
    QFile same(file);
    same.open(QIODevice::ReadOnly);
    EXPECT_EQ(same.readAll(), original);
    same.close();
    // Moving 0A0B0C0D to s3 puts a quoted "#ID","student" line at the end.
    EXPECT_TRUE(window->updateRemoteIDFile("0A0B0C0D", "s3"));
    QFile after(file);
    after.open(QIODevice::ReadOnly);
    const QList<QByteArray> lines = after.readAll().trimmed().split('\n');
    EXPECT_EQ(lines.last(), QByteArray("\"#0A0B0C0D\",\"s3\""));
    // Exactly one line holds the ID, so the old line was replaced rather than kept beside the new
    // one.
    EXPECT_EQ(std::count_if(lines.cbegin(), lines.cend(), [](const QByteArray &l) { return l.contains("0A0B0C0D"); }), 1);
}

// Writes the LMS wizard file with the AutoLogin flag, a "BB" connection carrying the given
// attributes, and a second connection described as "second".
void writeWizard(TempWorkingFolder &folder, const QByteArray &cmsAttributes, bool autoLogin)
{
    folder.writeFile(QStringLiteral("Resources/LMS_Wizard.xml"),
                     "<LMS><CmsInfo AutoLogin=\"" + QByteArray(autoLogin ? "True" : "False") + "\"/><CMS Type=\"BB\" "
                         + cmsAttributes + "/><CMS Type=\"CANVAS\" Desc=\"second\"/></LMS>");
}

class LmsFixture : public GradebookWindowFixture
{
protected:
    void SetUp() override
    {
        GradebookWindowFixture::SetUp();
        actions = std::make_unique<ActionList>(QStringLiteral("Tallyo"));
        // The window gets only the settings and a real action list, so the LMS buttons' visibility
        // can be read.
        window.reset(new GradebookWindow(nullptr, nullptr, &settings, nullptr, nullptr, nullptr, actions.get(),
                                         nullptr, nullptr, nullptr, {}));
    }
    // The window goes before the action list it uses, as in the application.
    void TearDown() override { window.reset(); }
    bool shown(ActionList::ActionIds id) const { return actions->action(id)->isVisible(); }
    std::unique_ptr<ActionList> actions;
};

TEST_F(LmsFixture, ButtonsFollowThePresetFile)
{
    // Before any wizard file is written, both types show the single sync button, and only type 3
    // shows roster import.
    for (unsigned type : {1u, 3u}) {
        settings.setLMS(type);
        window->doLmsSyncAndCheck();
        EXPECT_TRUE(shown(ActionList::ActionGradebookSync));
        EXPECT_FALSE(shown(ActionList::ActionGradebookSyncRoster));
        EXPECT_FALSE(shown(ActionList::ActionGradebookSyncScores));
        EXPECT_EQ(shown(ActionList::ActionGradebookImportRoster), type != 1);
    }
    // A connection with a stored user name switches to separate roster and score sync buttons.
    writeWizard(folder, "UserName=\"dXNlcg==\"", true);
    window->doLmsSyncAndCheck();
    EXPECT_FALSE(shown(ActionList::ActionGradebookSync));
    EXPECT_TRUE(shown(ActionList::ActionGradebookSyncRoster));
    EXPECT_TRUE(shown(ActionList::ActionGradebookSyncScores));
    EXPECT_FALSE(shown(ActionList::ActionGradebookImportRoster));
    EXPECT_EQ(window->adminWizardConfig.username, QStringLiteral("user"));
    // A stored index past the connections gives the first one.
    settings.setLMSAdminWizardIndex(7);
    unsigned index = 9;
    // Index 7 is past both connections, so the first is returned and the out-parameter is set to
    // 0.
    EXPECT_EQ(window->getAdminWizardConfig(index).lmsType, QStringLiteral("BB"));
    EXPECT_EQ(index, 0u);
    settings.setLMSAdminWizardIndex(1);
    // Index 1 selects the second connection, and the out-parameter follows.
    EXPECT_EQ(window->getAdminWizardConfig(index).lmsDescription, QStringLiteral("second"));
    EXPECT_EQ(index, 1u);
}

TEST_F(LmsFixture, SetupPromptComesOncePerConnection)
{
    settings.setLMS(3);
    settings.setSelectedCourseMapForLms(QStringLiteral("course-1"));
    // An empty ShowSetupWarning with auto-login on brings the setup prompt.
    writeWizard(folder, "ShowSetupWarning=\"\"", true);
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Cancel);
    // Cancel makes the call return false and clears the stored course mapping.
    EXPECT_FALSE(window->doLmsSyncAndCheck());
    EXPECT_EQ(answerer.answeredCount(), 1);
    EXPECT_TRUE(answerer.seenTexts().join('|').contains(QStringLiteral("Your Gradebook has not been set up yet.")));
    EXPECT_TRUE(settings.getSelectedCourseMapForLms().isEmpty());
    QList<AdminWizardConfig> connections;
    LMSConfig(QStringLiteral("./")).getAdminWizardConfig(connections);
    // The flag is stored off for the first connection only; the second keeps it on.
    EXPECT_FALSE(connections.first().showSetupWarning);
    EXPECT_TRUE(connections.last().showSetupWarning);
    // A second call does not prompt again, so the count stays at one.
    EXPECT_FALSE(window->doLmsSyncAndCheck());
    EXPECT_EQ(answerer.answeredCount(), 1);

    // Saved credentials, or auto-login off: no prompt.
    writeWizard(folder, "Pwd=\"cA==\"", true);
    window->doLmsSyncAndCheck();
    writeWizard(folder, QByteArray(), false);
    window->doLmsSyncAndCheck();
    EXPECT_EQ(answerer.answeredCount(), 1);
    // A Canvas course already mapped with an SSO key is never prompted.
    settings.setLMS(4);
    settings.setSelectedCourseMapForLms(QStringLiteral("course-1"));
    writeWizard(folder, "ssoKey=\"a2V5\"", true);
    window->doLmsSyncAndCheck();
    EXPECT_EQ(answerer.answeredCount(), 1);
}

// The prompt's flag cannot be stored (a read-only folder): the old file
// stays and the write failure is shown after the prompt.
TEST_F(LmsFixture, ASetupFlagThatCannotBeStoredIsShown)
{
    settings.setLMS(3);
    writeWizard(folder, "ShowSetupWarning=\"\"", true);
    const QByteArray before = folder.readFile(QStringLiteral("Resources/LMS_Wizard.xml"));
    DialogAnswerer answerer;
    // Two answers are queued: Cancel for the setup prompt, then Ok for the save error.
    answerer.answer(QDialogButtonBox::Cancel);
    answerer.answer(QDialogButtonBox::Ok);
    {
        // Scoped so the folder is writable again before the file is compared.
        ReadOnlyFolder readOnly(folder.filePath(QStringLiteral("Resources")));
        ASSERT_TRUE(readOnly.isReadOnly());
        EXPECT_FALSE(window->doLmsSyncAndCheck());
    }
    ASSERT_EQ(answerer.answeredCount(), 2);
    EXPECT_TRUE(answerer.seenTexts().at(1).contains(QStringLiteral("Unable to save the LMS settings.")))
        << answerer.seenTexts().at(1).toStdString();
    EXPECT_TRUE(answerer.seenTexts().at(1).contains(QStringLiteral("LMS_Wizard.xml")));
    // The failed save leaves the file as it was.
    EXPECT_EQ(folder.readFile(QStringLiteral("Resources/LMS_Wizard.xml")), before);
}

TEST_F(Fixture, HelpLinksAndUserGuide)
{
    makeWindow();
    QList<QUrl> opened;
    // The opener only collects URLs, so nothing is launched.
    window->setUrlOpener([&opened](const QUrl &url) { opened << url; });
    window->actionDownloadsRequest();
    window->actionVideo_TutorialsRequest();
    window->actionCustomer_SupportRequest();
    window->actionTallyo_HelpRequest();
    window->actionUser_GuideRequest(); // no guide: nothing
    ASSERT_EQ(opened.size(), 4);
    // Each help link uses https.
    for (const QUrl &url : opened)
        EXPECT_EQ(url.scheme(), QStringLiteral("https")) << url.toString().toStdString();
    EXPECT_TRUE(opened.at(0).path().endsWith(QStringLiteral("/audience-response-system-downloads")));
    EXPECT_TRUE(opened.at(1).path().endsWith(QStringLiteral("/classroom-clicker-videos")));
    EXPECT_TRUE(opened.at(2).path().endsWith(QStringLiteral("/Response-Technology-Support")));
    // A working folder with a space and a "#" still opens the guide itself.
    const QString odd = folder.filePath(QStringLiteral("odd #1 folder"));
    QDir().mkpath(odd);
    const QString previous = QDir::currentPath();
    // The guide is looked up in the current folder, so the test moves there.
    QDir::setCurrent(odd);
    QFile guide(QStringLiteral("UserGuide.pdf"));
    guide.open(QIODevice::WriteOnly);
    guide.close();
    window->actionUser_GuideRequest();
    // Restores the working folder before any assertion can end the test.
    QDir::setCurrent(previous);
    ASSERT_EQ(opened.size(), 5);
    // Comparing as a local file shows that the space and "#" stayed part of the path rather than
    // becoming a fragment.
    EXPECT_EQ(opened.last().toLocalFile(), odd + QStringLiteral("/UserGuide.pdf"));
}

TEST_F(Fixture, LanguageChangeRetitlesAndReloadsOnlyWhenShown)
{
    course.writeStandardCourse();
    ActionList actions(QStringLiteral("Tallyo"));
    // Built directly with a real action list, which the language change retitles.
    window.reset(new GradebookWindow(nullptr, nullptr, &settings, nullptr, nullptr, nullptr, &actions, nullptr,
                                     nullptr, nullptr, {}));
    window->setLoadPollIntervalMs(1);
    QEvent change(QEvent::LanguageChange);
    // While hidden, a LanguageChange retitles the actions but loads nothing.
    QCoreApplication::sendEvent(window.get(), &change);
    EXPECT_EQ(actions.action(ActionList::ActionGradebookImportRoster)->text(), QStringLiteral("Roster"));
    EXPECT_EQ(actions.action(ActionList::ActionGradebookExport)->toolTip(),
              QStringLiteral("Export session data to a CSV file."));
    EXPECT_EQ(window->lectures, nullptr);
    window->show();
    // Once shown, the same event also reloads the table.
    QCoreApplication::sendEvent(window.get(), &change);
    EXPECT_NE(window->lectures, nullptr);
    EXPECT_EQ(window->tableModel->rowCount(), 11);
    // The action list outlives its windows in the application; so here too.
    window.reset();
}

TEST_F(Fixture, ClosingDropsTheTableAndAnnouncesHidden)
{
    course.writeStandardCourse();
    makeWindow();
    // setDisplayWin(true) shows the window and records that in the settings.
    window->setDisplayWin(true);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(settings.m_gradebookWindowShown);
    int hidden = 0;
    QObject::connect(window.get(), &GradebookWindow::hidden, [&hidden] { ++hidden; });
    // Closing emits hidden once, clears the settings flag, and drops the collection and row items.
    window->close();
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(settings.m_gradebookWindowShown);
    EXPECT_EQ(window->lectures, nullptr);
    EXPECT_TRUE(window->tableRowItems.isEmpty());
}

} // namespace

namespace {

TEST_F(GradebookWindowFixture, PortugueseSwitchRetranslatesTheWindow)
{
    course.writeStandardCourse();
    RecordingSessionView sessionView;
    GradebookWindowServices services;
    services.sessionView = &sessionView;
    makeWindow(services);
    QTranslator portuguese;
    // Loaded from the built-in resources; the ASSERT ends the test if it fails.
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    // Installed before the window is shown and loaded, so the fixed rows and headers come out in
    // Portuguese.
    QCoreApplication::installTranslator(&portuguese);
    window->show();
    ASSERT_TRUE(window->loadTableData(true));
    EXPECT_EQ(window->tableModel->index(1, 0).data().toString(), QStringLiteral("Pontos possíveis"));
    EXPECT_EQ(window->tableModel->index(4, 0).data().toString(), QStringLiteral("Usuário NIMBO desconhecido"));
    EXPECT_EQ(window->tableModel->horizontalHeaderItem(0)->text(), QStringLiteral("<p align=\"center\">Nome</p>"));
    EXPECT_EQ(window->findChild<QMenu *>(QStringLiteral("menuHelp"))->title(), QStringLiteral("Ajuda"));
    // The View cells read "View" in every language, and open their session.
    EXPECT_EQ(window->tableModel->index(0, GradebookWindow::numOfFixedColumns).data().toString(),
              QStringLiteral("View"));
    window->itemClicked(window->tableModel->index(0, GradebookWindow::numOfFixedColumns + 1));
    EXPECT_EQ(sessionView.shown, QList<int>{1});
    QCoreApplication::removeTranslator(&portuguese);
    QMenu *help = window->findChild<QMenu *>(QStringLiteral("menuHelp"));
    // The menu title is polled with waitFor rather than read at once after removeTranslator.
    EXPECT_TRUE(waitFor([help] { return help->title() == QStringLiteral("Help"); }));
    // The fixed rows follow the language back to English.
    EXPECT_EQ(window->tableModel->index(1, 0).data().toString(), QStringLiteral("Possible Points"));
}

} // namespace

TEST(GradebookHeaders, ColumnTitlesAreWholePhrasesInPortuguese)
{
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    // Read while the translator is installed, then removed before checking, so later code sees
    // English again.
    const QStringList titles = GradebookWindow::getHeaderLabels();
    QCoreApplication::removeTranslator(&portuguese);
    // Each title is translated whole, its line break included; the name column is not checked.
    EXPECT_EQ(titles.mid(1), (QStringList{"Média\ndo curso", "Total\ndo curso", "Total de\ndesempenho",
                                          "Total de\nparticipação"}));
}
