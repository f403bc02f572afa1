// The README's "A first class, step by step", followed through the running
// application: the simulated base and the web-voting service, the course
// "Physics 101", its roster, roll call, two polls (the second through a short
// web-voting outage), the gradebook, the reports in Excel and HTML and the
// score export, then, after a restart with the course's network check during
// polling on, a second class whose poll ends with the warning that web votes
// may have been lost, and the quit. Each step checks what the README says the
// instructor sees or finds.
#include "webvotingapplicationfixture.h"
#include "gradebooksteps.h"
#include "platform/urlopener.h"
#include "rollcall/rollcallgui.h"
#include "support/dialoganswerer.h"
#include "support/modalscript.h"
#include "support/pythonrows.h"
#include "votemodel/ivoteelement.h"
#include "votemodel/votesessionstack.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QQuickItem>

namespace {

// The roster the README has the instructor type into roster.txt.
const QByteArray Roster = "Curie, Marie, mcurie\nNewton, Isaac, inewton\nNoether, Emmy, enoether\n";

// What the gradebook and the export show for each student: Curie and Newton
// answered, and take the point for taking part; Noether answered nothing.
struct Expected {
    QString name;
    QString id;
    QString total;
    QString session;
    QString exported;
};

const QList<Expected> &expected()
{
    static const QList<Expected> students = {
        {QStringLiteral("Curie, Marie"), QStringLiteral("mcurie"), QStringLiteral("1.00"), QStringLiteral("1.00"),
         QStringLiteral("1.00")},
        {QStringLiteral("Newton, Isaac"), QStringLiteral("inewton"), QStringLiteral("1.00"), QStringLiteral("1.00"),
         QStringLiteral("1.00")},
        {QStringLiteral("Noether, Emmy"), QStringLiteral("enoether"), QStringLiteral("0.00"), QStringLiteral("Ab"),
         QStringLiteral("NV")},
    };
    return students;
}

class ReadmeWalkthroughTest : public WebVotingApplicationFixture
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        WebVotingApplicationFixture::SetUp();
        if (HasFatalFailure())
            return;
        // webvotingsim --student phone-1:A,B --student laptop-2:C,B
        server.addSimulatedStudent(QStringLiteral("phone-1"), {"A", "B"});
        server.addSimulatedStudent(QStringLiteral("laptop-2"), {"C", "B"});
        plugSimulatedBase();
        UrlOpener::setHandler([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }

    void TearDown() override
    {
        UrlOpener::setHandler({});
        WebVotingApplicationFixture::TearDown();
    }

    QString coursePath() const { return application->settings()->getCurrentCoursePath(); }

    QString toolButtonText(const char *name) const
    {
        auto *button = application->mainWindow()->findChild<QToolButton *>(QLatin1String(name));
        return button ? button->text() : QString();
    }

    QString rollCallLabel(const char *name) const
    {
        auto *label = application->rollCallWindow()->findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QString();
    }

    // The letters on a student's card.
    QString cardCode(int student) const
    {
        QVariant result;
        QMetaObject::invokeMethod(application->rollCallWindow()->gridRoot(), "studentCode",
                                  Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, student));
        return result.toString();
    }

    // Roll call from the toolbar's menu: remotes 1, 2 and 3 type the codes
    // of the first, second and third card, then "Close".
    void rollCall()
    {
        EXPECT_EQ(actions->action(ActionList::ActionRollCall)->text(), QStringLiteral("Roll Call Registration"));
        actions->action(ActionList::ActionRollCall)->trigger();
        RollCallGUI *window = application->rollCallWindow();
        ASSERT_TRUE(waitFor([&] { return active("StateRollCall") && window->isVisible(); }, BaseTimeoutMs))
            << configuration();
        EXPECT_EQ(rollCallLabel("registered"), QStringLiteral("0/3"));
        ASSERT_TRUE(waitFor([&] { return cardCode(2).size() == 2; }, BaseTimeoutMs));
        for (int student = 0; student < 3; ++student)
            press(student + 1, cardCode(student));
        ASSERT_TRUE(waitFor([&] { return rollCallLabel("registered") == QStringLiteral("3/3"); }, BaseTimeoutMs))
            << rollCallLabel("registered").toStdString();
        auto *close = window->findChild<QPushButton *>(QStringLiteral("close"));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), QStringLiteral("Close"));
        close->click();
        ASSERT_TRUE(waitFor([&] { return active("Default") && !window->isVisible(); }, BaseTimeoutMs))
            << configuration();
    }

    QStringList opened;
};

} // namespace

TEST_F(ReadmeWalkthroughTest, AFirstClassStepByStep)
{
    // 1. Tallyo starts beside the two simulators; the language is chosen.
    startApplication();
    application->gradebookWindow()->setLoadPollIntervalMs(1);
    passLanguageChoice();
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << "the simulated base did not connect";

    // 2. The "+" button creates "Physics 101"; the service lists it.
    EXPECT_EQ(application->mainWindow()->findChild<QToolButton *>(QStringLiteral("createCourse"))->toolTip(),
              QStringLiteral("Create a new course."));
    createCourse(QStringLiteral("Physics 101"));
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << configuration();
    EXPECT_EQ(application->mainWindow()->findChild<QLabel *>(QStringLiteral("vuEnabledLabel"))->text(),
              QStringLiteral("Tallyo Vu (mobile) enabled"));
    EXPECT_TRUE(application->mainWindow()->findChild<QToolButton *>(QStringLiteral("vuEnabledToolButton"))->isEnabled())
        << "the lamp is green";

    // 3. The roster: a new course has an example roster.txt, which the
    // instructor replaces with the class.
    const QString course = coursePath();
    EXPECT_EQ(course, folder.filePath(QStringLiteral("Classes/Physics 101")));
    EXPECT_TRUE(folder.readFile(QStringLiteral("Classes/Physics 101/roster.txt")).contains("Sample, Jane, jsample"));
    folder.writeFile(QStringLiteral("Classes/Physics 101/roster.txt"), Roster);
    ASSERT_EQ(application->settings()->getLMSType(), 1u) << "a new course's Roster Source is General (No LMS)";

    // 4. "Start New Session", then roll call registers a remote to each student.
    EXPECT_EQ(toolButtonText("sessionButton"), QStringLiteral("Start New Session"));
    startClassSession();
    if (HasFatalFailure())
        return;
    rollCall();
    if (HasFatalFailure())
        return;
    {
        QStringList registry = QString::fromUtf8(folder.readFile(QStringLiteral("Classes/Physics 101/SessionData/RemoteID.csv")))
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        registry.sort();
        EXPECT_EQ(registry, (QStringList{QStringLiteral("\"#%1\",\"mcurie\"").arg(remoteId(1)),
                                         QStringLiteral("\"#%1\",\"inewton\"").arg(remoteId(2)),
                                         QStringLiteral("\"#%1\",\"enoether\"").arg(remoteId(3))}))
            << registry.join('\n').toStdString();
    }

    // 5. The first question: Curie's and Newton's remotes and both devices
    // answer; Noether's remote stays silent all class.
    ASSERT_EQ(application->sessionsParameters()->m_voteMode, int(IVoteConstants::MultipleChoice))
        << "the toolbar starts with multiple choice";
    pollRemotes({{1, 'B'}, {2, 'A'}}, 2);
    if (HasFatalFailure())
        return;
    stopPoll();
    if (HasFatalFailure())
        return;

    // 6. The second question, with a short outage: the same two remotes and
    // both devices answer, then the service fails five vote fetches
    // ("fail FetchVotesMAC 5") while laptop-2 changes its answer
    // ("change laptop-2 2 A"). The poll goes on and the changed answer
    // arrives; its stop says nothing, as the network check is off.
    pollRemotes({{1, 'C'}, {2, 'D'}}, 2);
    if (HasFatalFailure())
        return;
    {
        IVoteSession *second = application->voteSessionStack()->currentVoteSession();
        DialogAnswerer answerer;
        answerer.answerWhenOffered(QStringLiteral("OK"));
        const int fetchesBefore = server.callCount(QStringLiteral("FetchVotesMAC"));
        server.failOperation(QStringLiteral("FetchVotesMAC"), 5);
        ASSERT_TRUE(server.changeAnswer(QStringLiteral("laptop-2"), 2, QStringLiteral("A")));
        const auto laptopAnswers = [second] {
            QStringList answers;
            for (const auto &vote : second->allVotesSnapshot())
                if (vote->getClickerID() == "laptop-2")
                    answers << QString::fromStdString(vote->getVoteAnswer());
            return answers;
        };
        ASSERT_TRUE(waitFor([&] { return laptopAnswers() == QStringList{"B", "A"}; }, BaseTimeoutMs))
            << laptopAnswers().join(',').toStdString();
        EXPECT_GE(server.callCount(QStringLiteral("FetchVotesMAC")) - fetchesBefore, 6) << "the outage was passed";
        EXPECT_TRUE(active("StatePollingVotes")) << configuration();
        EXPECT_EQ(second->getVoteStatus(), IVoteSessionMutators::Running);
        stopPoll();
        if (HasFatalFailure())
            return;
        EXPECT_EQ(answerer.answeredCount(), 0) << answerer.seenTexts().join('|').toStdString();
    }

    // 7. Closing the toolbar ends the class session and writes its file.
    const QString sessionName = application->settings()->getSessionName();
    closeToolbar();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(QFileInfo::exists(course + QStringLiteral("/SessionData/") + sessionName + QStringLiteral(".xml")))
        << sessionName.toStdString();

    // 8. "Open Gradebook": one row per student with the session's score, a
    // point for taking part; Noether, who answered nothing, is absent.
    EXPECT_EQ(toolButtonText("openGradebook"), QStringLiteral("Open Gradebook"));
    GradebookSteps::openGradebook(application.get(), BaseTimeoutMs);
    if (HasFatalFailure())
        return;
    const QList<QStringList> rows = GradebookSteps::gradebookRows(application.get());
    for (const Expected &student : expected()) {
        const auto row = std::find_if(rows.cbegin(), rows.cend(),
                                      [&](const QStringList &cells) { return cells.value(0) == student.name; });
        ASSERT_NE(row, rows.cend()) << student.name.toStdString();
        EXPECT_EQ(row->value(2), student.total) << "total " << row->join('|').toStdString();
        EXPECT_EQ(row->value(5), student.session) << "session " << row->join('|').toStdString();
    }
    // The devices belong to no student: rows of their own, under their IDs.
    for (const QString &device : {QStringLiteral("PHONE-1"), QStringLiteral("LAPTOP-2")}) {
        const auto row = std::find_if(rows.cbegin(), rows.cend(),
                                      [&](const QStringList &cells) { return cells.value(0) == device; });
        ASSERT_NE(row, rows.cend()) << device.toStdString();
        EXPECT_EQ(row->value(5), QStringLiteral("1.00")) << row->join('|').toStdString();
    }

    // 9. "Reports" in Excel, then in HTML, into the folder offered: the
    // course's Reports folder.
    const QString reports = course + QStringLiteral("/Reports");
    for (const bool html : {false, true}) {
        const QString ext = html ? QStringLiteral(".htm") : QStringLiteral(".xlsx");
        opened.clear();
        const GradebookSteps::ReportsRun run = GradebookSteps::runAllReports(
            actions.get(), reports, html, reports + QStringLiteral("/Overall_Summary_Report") + ext, false,
            [this] { return !opened.isEmpty(); }, 4 * BaseTimeoutMs);
        EXPECT_TRUE(run.opened && run.filesChosen);
        const QStringList dialogs = run.fileDialogs;
        EXPECT_TRUE(dialogs.value(0).startsWith(QStringLiteral("Select Destination Folder for Report File(s)\n")
                                                + reports))
            << dialogs.value(0).toStdString();
        EXPECT_TRUE(dialogs.value(1).startsWith(QStringLiteral("Report File(s)\n"))) << dialogs.value(1).toStdString();
        EXPECT_EQ(opened, QStringList{QUrl::fromLocalFile(reports + QStringLiteral("/Overall_Summary_Report") + ext).toString()});
        const QStringList made = QDir(reports).entryList({QStringLiteral("*") + ext}, QDir::Files);
        EXPECT_EQ(made.filter(QRegularExpression(QStringLiteral("^Session_Report_Session_1_\\d\\d\\.\\d\\d\\.\\d\\d\\")
                                                 + ext + QLatin1Char('$')))
                      .size(),
                  1)
            << made.join(',').toStdString();
        EXPECT_TRUE(made.contains(QStringLiteral("Overall_Summary_Report") + ext)) << made.join(',').toStdString();
        EXPECT_TRUE(made.contains(QStringLiteral("Student_Summary_Report") + ext)) << made.join(',').toStdString();
        // Two runs in one second share their time stamps, so only the first
        // run's data are counted.
        EXPECT_GE(QDir(reports + QStringLiteral("/xmlDataArchive")).entryList({QStringLiteral("*.xml")}, QDir::Files).size(),
                  3)
            << "the report data are kept";
        // The session report names each student with the session's points.
        const QString session = made.filter(QStringLiteral("Session_Report_")).value(0);
        const QString table = html ? reports + QLatin1Char('/') + QFileInfo(session).completeBaseName()
                + QStringLiteral("_files/sheet1.htm")
                                   : reports + QLatin1Char('/') + session;
        const QList<QStringList> report =
            pythonRows({QStringLiteral(TALLYO_SOURCE_DIR "/tests/e2e/reporttables.py"), table});
        for (const Expected &student : expected()) {
            const auto row = std::find_if(report.cbegin(), report.cend(), [&](const QStringList &cells) {
                return cells.mid(0, 2) == QStringList{student.name, student.id};
            });
            ASSERT_NE(row, report.cend()) << table.toStdString() << " " << student.name.toStdString();
            EXPECT_EQ(row->value(3), student.total) << row->join('|').toStdString();
        }
    }

    // 10. "Export" with the options as offered, saved under the name offered:
    // Classes/Physics 101/UploadFile.csv, one row per student.
    ModalScript save;
    const QString exported = course + QStringLiteral("/UploadFile.csv");
    save.chooseFile(exported);
    ASSERT_TRUE(GradebookSteps::openExportOptions(application.get(), actions.get(), BaseTimeoutMs));
    application->exportServices()->customization()->findChild<QDialogButtonBox *>("buttonBox")
        ->button(QDialogButtonBox::Ok)->click();
    ASSERT_TRUE(waitFor([&] { return QFile::exists(exported); }, BaseTimeoutMs));
    EXPECT_EQ(save.seenTexts().value(0), QStringLiteral("Save Export File\n") + exported + QStringLiteral("\nCsv Files (*.csv)"));
    const QList<QStringList> csv = pythonRows(
        {QStringLiteral("-c"),
         QStringLiteral("import csv, json, sys\n"
                        "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                        "    print(json.dumps(list(csv.reader(f, strict=True))))\n"),
         exported});
    ASSERT_FALSE(csv.isEmpty());
    EXPECT_EQ(csv.first().mid(0, 4), (QStringList{QStringLiteral("Last Name"), QStringLiteral("First Name"),
                                                  QStringLiteral("Student ID"), QStringLiteral("Remote ID")}));
    EXPECT_EQ(csv.first().size(), 5) << csv.first().join('|').toStdString();
    for (const Expected &student : expected()) {
        const auto row = std::find_if(csv.cbegin(), csv.cend(), [&](const QStringList &cells) {
            return cells.value(0) + QStringLiteral(", ") + cells.value(1) == student.name;
        });
        ASSERT_NE(row, csv.cend()) << student.name.toStdString();
        EXPECT_EQ(row->value(2), student.id) << row->join('|').toStdString();
        EXPECT_EQ(row->last(), student.exported) << row->join('|').toStdString();
    }

    // 11. Quit, turn the course's network check during polling on in its
    // config.csv, and start again on Physics 101. A second class: its
    // question's vote fetches fail, so the check after the poll warns that
    // web votes may have been lost.
    application->gradebookWindow()->close();
    ASSERT_TRUE(waitFor(
        [this] {
            if (application->multipleClickersWarning()->isVisible())
                application->multipleClickersWarning()->closeButtonBox()->button(QDialogButtonBox::Close)->click();
            return active("StateMainWinShown");
        },
        BaseTimeoutMs))
        << configuration();
    {
        QStateMachine *machine = application->stateMachine()->machine();
        // The machine's end quits the application; the test process keeps running.
        QObject::disconnect(machine, &QStateMachine::finished, qApp, nullptr);
        actions->action(ActionList::ActionQuitApplication)->trigger();
        ASSERT_TRUE(waitFor([machine] { return !machine->isRunning(); }, BaseTimeoutMs)) << configuration();
        application.reset();
    }
    const QString config = QStringLiteral("Classes/Physics 101/SessionData/config.csv");
    QByteArray settings = folder.readFile(config);
    const QByteArray off = "\"CheckNetworkInPolling\",\"false\"";
    const QByteArray on = "\"CheckNetworkInPolling\",\"true\"";
    if (settings.contains(off))
        settings.replace(off, on);
    else
        settings.append(on + "\r\n");
    folder.writeFile(config, settings);
    startApplication();
    passLanguageChoice();
    ASSERT_EQ(application->settings()->getCourseName(), QStringLiteral("Physics 101"));
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << configuration();
    ASSERT_TRUE(application->settings()->getNetworkCheckDuringPolling());
    startClassSession();
    if (HasFatalFailure())
        return;
    pollRemotes({}, 2);
    if (HasFatalFailure())
        return;
    IVoteSession *checked = application->voteSessionStack()->currentVoteSession();
    const int fetchesBeforeFailing = server.callCount(QStringLiteral("FetchVotesMAC"));
    server.failOperation(QStringLiteral("FetchVotesMAC"), 5);
    ASSERT_TRUE(waitFor([&] { return server.callCount(QStringLiteral("FetchVotesMAC")) - fetchesBeforeFailing >= 6; },
                        BaseTimeoutMs));
    DialogAnswerer warned;
    warned.answerWhenOffered(QStringLiteral("OK"));
    stopPoll();
    if (HasFatalFailure())
        return;
    EXPECT_NE(checked->getVoteStatus(), IVoteSessionMutators::Running);
    ASSERT_EQ(warned.answeredCount(), 1);
    EXPECT_TRUE(warned.seenTexts().join('|').contains(QStringLiteral(
        "Tallyo Vu Network Connection Error\nA network connection error occurred during polling for this question "
        "and some Tallyo Vu votes may have been lost. Check your connection and re-poll this question if you have "
        "students using Tallyo Vu.")))
        << warned.seenTexts().join('|').toStdString();
    const QString secondSession = application->settings()->getSessionName();
    EXPECT_NE(secondSession, sessionName);
    closeToolbar();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(QFileInfo::exists(course + QStringLiteral("/SessionData/") + secondSession + QStringLiteral(".xml")))
        << secondSession.toStdString();

    // 12. Closing the main window quits.
    QStateMachine *machine = application->stateMachine()->machine();
    // The machine's end quits the application; the test process keeps running.
    QObject::disconnect(machine, &QStateMachine::finished, qApp, nullptr);
    application->mainWindow()->close();
    EXPECT_TRUE(waitFor([machine] { return !machine->isRunning(); }, BaseTimeoutMs)) << configuration();
}
