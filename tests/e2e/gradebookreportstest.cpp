// The reports from the running gradebook: the Reports action, the
// duplicate-remote warning, the Report Settings dialog, the session list, the
// destination folder and the report opened at the end.
#include "applicationfixture.h"
#include "gradebooksteps.h"
#include "core/actionlist.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/multipleclickerswarning.h"
#include "platform/urlopener.h"
#include "reports/render/reports.h"
#include "support/dialoganswerer.h"
#include "support/gradebookcourse.h"
#include "support/modalscript.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Puts a program named xdg-open first on PATH for the test's length.
class DesktopOpenerStandIn
{
public:
    // The old PATH is saved in the initializer list, before anything changes it, so the destructor
    // can put back exactly what was there. The script is written over any older copy and made
    // executable for the owner only.
    DesktopOpenerStandIn(const QString &folder, const QByteArray &script) : m_path(qgetenv("PATH"))
    {
        QDir().mkpath(folder);
        QFile program(folder + QStringLiteral("/xdg-open"));
        program.open(QIODevice::WriteOnly | QIODevice::Truncate);
        program.write(script);
        program.close();
        program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The folder goes before the saved PATH, joined with ':' as on POSIX, so a search for
        // xdg-open finds this script ahead of any installed one.
        qputenv("PATH", QFile::encodeName(folder) + ':' + m_path);
    }
    ~DesktopOpenerStandIn() { qputenv("PATH", m_path); }

private:
    // PATH as it was before the constructor changed it.
    QByteArray m_path;
};

// SetUp starts the application and sends every URL it asks to open into `opened` instead of to a
// real program. TearDown removes that handler again, because the lambda captures `this` and must
// not outlive the fixture.
class GradebookReportsTest : public ApplicationFixture
{
protected:
    void SetUp() override
    {
        // The default locale is set before the application starts, so locale-dependent text comes
        // out the same on any machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        prepareFolder();
        startApplication();
        application->gradebookWindow()->setLoadPollIntervalMs(1);
        // The handler returns true, so the application treats each URL as opened, while the test
        // only records it for later comparison.
        UrlOpener::setHandler([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }

    void TearDown() override { UrlOpener::setHandler({}); }

    // Unlike GradebookSteps::openGradebook, this version requires the duplicate-remote warning to
    // appear, since the standard course has duplicate remotes. It returns only once loading has
    // stopped and `lectures` is set.
    void openGradebook()
    {
        passLanguageChoice();
        createCourse(QStringLiteral("Biology"));
        GradebookCourse course(application->settings(), application->settings()->getCurrentCoursePath());
        course.writeStandardCourse();
        application->mainWindow()->getAction(MainWindow::OpenGradebook)->trigger();
        MultipleClickersWarning *warning = application->multipleClickersWarning();
        ASSERT_TRUE(waitFor([warning] { return warning->isVisible(); }, BaseTimeoutMs));
        warning->closeButtonBox()->button(QDialogButtonBox::Close)->click();
        GradebookWindow *gradebook = application->gradebookWindow();
        ASSERT_TRUE(waitFor([gradebook] { return gradebook->isVisible(); }, BaseTimeoutMs)) << configuration();
        ASSERT_TRUE(waitFor([gradebook] { return !gradebook->isLoadRunning() && gradebook->lectures; }, BaseTimeoutMs));
    }

    // Reports action, warning closed, Select All, HTML or Excel, Next, every
    // session ticked, the destination chosen, the first report of the
    // format picked; returns the picked report's path.
    QString runAllReports(const QString &destination, bool html, const QString &pick)
    {
        const QString picked = destination + QLatin1Char('/') + pick;
        // Cleared first so the wait inside the run only succeeds on a URL opened by this run; the
        // Excel-then-HTML test depends on this.
        opened.clear();
        const GradebookSteps::ReportsRun run = GradebookSteps::runAllReports(
            actions.get(), destination, html, picked, true, [this] { return !opened.isEmpty(); }, 4 * BaseTimeoutMs);
        EXPECT_TRUE(run.opened);
        EXPECT_TRUE(run.filesChosen);
        // Four answers in order: Close on the warning, then Select All, the format button and Next
        // in Report Settings.
        EXPECT_EQ(4, run.answered);
        // The warning came first, at every run; the report dialog after it.
        EXPECT_TRUE(run.seenTexts.value(0).startsWith(QStringLiteral("Duplicate Clicker Warning")))
            << run.seenTexts.value(0).toStdString();
        EXPECT_EQ(QStringLiteral("Report Settings"), run.seenTexts.value(1));
        EXPECT_EQ(QStringLiteral("Report Session Data"), run.listTitle);
        // The Report Settings dialog must be closed by the end of the run.
        EXPECT_FALSE(application->reports()->isVisible());
        return picked;
    }

    // Checks one destination after a run: three session reports, one overall and one student
    // summary in `ext`, no XML data left beside them, and five timestamped XML files in
    // xmlDataArchive.
    void expectDelivered(const QString &destination, const QString &ext)
    {
        const QStringList present = QDir(destination).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        // The "\\" before `ext` escapes its leading dot, so ".xlsx" yields the pattern
        // "^Session_Report_.*\.xlsx$".
        EXPECT_EQ(3, present.filter(QRegularExpression(QStringLiteral("^Session_Report_.*\\") + ext + "$")).size())
            << present.join(',').toStdString();
        EXPECT_TRUE(present.contains(QStringLiteral("Overall_Summary_Report") + ext));
        EXPECT_EQ(1, present.filter(QRegularExpression(QStringLiteral("^Student_Summary_Report.*\\") + ext + "$")).size());
        const QRegularExpression data(QStringLiteral("^(Overall_Summary_Report|Session_Report|Student_Summary_Report).*\\.xml$"),
                                      QRegularExpression::CaseInsensitiveOption);
        for (const QString &name : present)
            EXPECT_FALSE(data.match(name).hasMatch() && QFileInfo(destination + '/' + name).isFile()) << name.toStdString();
        const QStringList archived = QDir(destination + QStringLiteral("/xmlDataArchive")).entryList(QDir::Files);
        const QRegularExpression stamped(QStringLiteral("_\\d\\d_\\d\\d_\\d{4}_\\d\\d_\\d\\d_\\d\\d\\.xml$"));
        // 5 = 3 session reports + 1 overall summary + 1 student summary, each ending in six
        // underscore-separated digit groups before ".xml".
        EXPECT_EQ(5, archived.filter(stamped).size()) << archived.join(',').toStdString();
        EXPECT_EQ(3, archived.filter(QStringLiteral("Session_Report_")).size());
        EXPECT_EQ(1, archived.filter(QStringLiteral("Overall_Summary_Report_")).size());
        EXPECT_EQ(1, archived.filter(QStringLiteral("Student_Summary_Report")).size());
    }

    // URLs handed to the UrlOpener handler, in order.
    QStringList opened;
};

} // namespace

TEST_F(GradebookReportsTest, AllReportsInExcelAndHtml)
{
    openGradebook();
    const QString excel = folder.filePath(QStringLiteral("excel-reports"));
    const QString html = folder.filePath(QStringLiteral("html-reports"));
    QDir().mkpath(excel);
    QDir().mkpath(html);

    const QString workbook = runAllReports(excel, false, QStringLiteral("Overall_Summary_Report.xlsx"));
    expectDelivered(excel, QStringLiteral(".xlsx"));
    // Exactly one URL is expected: the report picked at the end of the run.
    EXPECT_EQ(QStringList{QUrl::fromLocalFile(workbook).toString()}, opened);

    const QString page = runAllReports(html, true, QStringLiteral("Overall_Summary_Report.htm"));
    expectDelivered(html, QStringLiteral(".htm"));
    EXPECT_EQ(QStringList{QUrl::fromLocalFile(page).toString()}, opened);
    const QStringList folders = QDir(html).entryList(QStringList{QStringLiteral("*_files")}, QDir::Dirs);
    // One "*_files" folder per HTML report, so 3 + 1 + 1 = 5.
    EXPECT_EQ(5, folders.size()) << folders.join(',').toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Resources/Html"))));
    // The pages show the course's own data.
    for (const QString &name : QDir(html).entryList({QStringLiteral("*.htm")}, QDir::Files)) {
        QFile page(html + QLatin1Char('/') + name);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QByteArray text = page.readAll();
        if (name.startsWith(QLatin1String("Student_Summary_Report")))
            EXPECT_TRUE(text.contains("Adams") && text.contains("OVERALL TOTALS")) << name.toStdString();
        if (name.startsWith(QLatin1String("Session_Report_")))
            EXPECT_TRUE(text.contains("_files/sheet1.htm")) << name.toStdString();
        if (name.startsWith(QLatin1String("Overall_Summary_Report")))
            EXPECT_TRUE(text.contains("Session_Report_")) << "links to this run's session reports";
    }
    // Both runs leave the gradebook window open.
    EXPECT_TRUE(application->gradebookWindow()->isVisible());
}

// The desktop's opener starts, then finds no program for the report (as
// xdg-open does on a desktop without one: "no method available"): the
// instructor is told, and the address it was handed names the report even
// with a "#" in the folder's name.
TEST_F(GradebookReportsTest, AReportNothingCanOpenIsReported)
{
    // A course without duplicate remotes, so no warning comes before the reports.
    passLanguageChoice();
    // With a single remote there are no duplicates, so the helper is called with `warningFirst`
    // false.
    createCourse(QStringLiteral("Biology"));
    GradebookCourse course(application->settings(), application->settings()->getCurrentCoursePath());
    course.writeGeneralRoster({QStringLiteral("Adams, Ann, S1")});
    course.writeRemoteIds({{QStringLiteral("1A2B3C4D"), QStringLiteral("s1")}});
    course.writeSession(QStringLiteral("1309231102"), {{QStringLiteral("1A2B3C4D"), QStringLiteral("B")}});
    GradebookSteps::openGradebook(application.get(), BaseTimeoutMs);
    // An ASSERT inside the helper only returns from the helper, so the test checks for a fatal
    // failure itself before going on.
    ASSERT_FALSE(HasFatalFailure());
    const QString handed = folder.filePath(QStringLiteral("handed.txt"));
    // The script writes its first argument to `handed`, prints an xdg-open style error on stderr
    // and exits with 3. The wait below ends once `handed` exists.
    DesktopOpenerStandIn opener(folder.filePath(QStringLiteral("bin")),
                                "#!/bin/sh\nprintf '%s' \"$1\" > '" + QFile::encodeName(handed)
                                    + "'\necho \"xdg-open: no method available for '$1'\" >&2\nexit 3\n");
    // With no handler set, opening the report goes out to the desktop opener, which is the script
    // placed first on PATH.
    UrlOpener::setHandler({});
    // The "#" must be percent-encoded in the URL; if it were not, everything after it would be
    // read as a fragment and the path would be cut short.
    const QString destination = folder.filePath(QStringLiteral("reports #1"));
    QDir().mkpath(destination);
    const QString picked = destination + QStringLiteral("/Overall_Summary_Report.htm");

    const GradebookSteps::ReportsRun run = GradebookSteps::runAllReports(
        actions.get(), destination, true, picked, false, [&handed] { return QFileInfo::exists(handed); },
        4 * BaseTimeoutMs, true);
    EXPECT_TRUE(run.opened);
    EXPECT_TRUE(run.filesChosen);
    // Decoding the URL the script received gives back the full picked path, "#" included.
    EXPECT_EQ(picked, QUrl::fromEncoded(folder.readFile(QStringLiteral("handed.txt"))).toLocalFile());
    // The third text ModalScript recorded is the failure box: "\nError openUrl" followed by the
    // report's URL.
    EXPECT_EQ(QStringLiteral("\nError openUrl") + QUrl::fromLocalFile(picked).toString(), run.fileDialogs.value(2))
        << run.fileDialogs.join('|').toStdString();
}
