// The gradebook and its dialogs over a realistic course, in English and in
// Portuguese, show their texts whole and inside their windows. Pictures for a
// person to look at are written only when TALLYO_GRADEBOOK_SCREENSHOTS names
// a folder.
#include "gradebookwindowfixture.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/window/exportsessiondata.h"
#include "gradebook/window/listsessions.h"
#include "gradebook/window/multipleclickerswarning.h"
#include "gradebook/window/progress.h"
#include "gradebook/sessionview/questionimage.h"
#include "gradebook/window/rosterimport.h"
#include "gradebook/window/sessionchecklistform.h"
#include "gradebook/window/studentdetails.h"
#include "gradebook/window/unregisteredremotes.h"
#include "roster/lmsmanagement.h"
#include "support/waitfor.h"
#include "support/windowcheck.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <QImage>
#include <QPainter>
#include <QTabWidget>

namespace {

// An export table builder over the lectures of one course folder, used by both session dialogs
// below. Sessions are loaded only on the first loadLectures call that finds none loaded.
// getSession uses QList::value, so an index outside the list gives a null session instead of
// reading past the end.
class ScreenshotSource final : public IExportTableBuilder
{
public:
    explicit ScreenshotSource(const QString &course) : lectures(course) {}
    void loadLectures() override
    {
        if (lectures.sessions.isEmpty())
            lectures.loadSessions(nullptr);
    }
    int getNumOfSessions() override { return lectures.sessions.size(); }
    clsSession *getSession(int index) override { return lectures.sessions.value(index); }
    clsLectures lectures;
};

// Looks the source text up through the installed translators, so the expected strings match the
// language under test; with no translator installed it returns the source unchanged.
QString text(const char *context, const char *source)
{
    return QCoreApplication::translate(context, source);
}

// Runs once in English ("") and once in Portuguese ("pt").
class GradebookScreenshot : public GradebookWindowFixture, public ::testing::WithParamInterface<const char *>
{
protected:
    // The translator is installed before the fixture's SetUp and before any widget is built, so
    // every text those widgets set is already translated. The suffix makes the saved names differ
    // by language, e.g. "gradebook" and "gradebook-pt". A failed load ends SetUp through
    // ASSERT_TRUE before the translator is installed.
    void SetUp() override
    {
        target = qEnvironmentVariable("TALLYO_GRADEBOOK_SCREENSHOTS");
        suffix = *GetParam() ? QStringLiteral("-") + QLatin1String(GetParam()) : QString();
        if (*GetParam()) {
            ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
            QCoreApplication::installTranslator(&portuguese);
        }
        GradebookWindowFixture::SetUp();
    }
    void TearDown() override
    {
        // Removing the translator keeps later tests in English; for the English run nothing was
        // installed and the call changes nothing.
        QCoreApplication::removeTranslator(&portuguese);
        GradebookWindowFixture::TearDown();
    }

    // Raises the widget above the gradebook window before WindowCheck checks that the expected
    // texts are shown whole inside it, passing the folder and the language-suffixed name for the
    // picture.
    void save(QWidget *widget, const QString &name, const QStringList &expected = {})
    {
        widget->raise();
        EXPECT_TRUE(WindowCheck::shownRight(widget, expected, target, name + suffix));
    }

    QString target;
    QString suffix;
    QTranslator portuguese;
};

// Each test runs twice, and the parameter's first character tells the runs apart: it is empty for
// English.
INSTANTIATE_TEST_SUITE_P(Languages, GradebookScreenshot, ::testing::Values("", "pt"));

TEST_P(GradebookScreenshot, GradebookAndDialogs)
{
    course.writeStandardCourse();
    // A few more students and sessions, so the table looks like a course.
    const QStringList names{"Evans, Eve, S5", "Foster, Finn, S6", "Garcia, Gia, S7", "Hughes, Hal, S8"};
    // Eight students in all. Student s1 has two remote IDs, "ghost" is not on the roster, and the
    // session answers from "77777777", which is in no remote ID list. This gives the duplicate
    // clicker and unregistered dialogs something to list.
    QStringList roster{"Adams, Ann, S1", "Baker, Bob, S2", "Clark, Cid, S3", "Dunn, Dee, S4"};
    roster << names;
    course.writeGeneralRoster(roster);
    course.writeRemoteIds({{"1A2B3C4D", "s1"}, {"5E6F7A8B", "s1"}, {"0A0B0C0D", "s2"}, {"99999999", "ghost"},
                           {"11111111", "s5"}, {"22222222", "s6"}, {"33333333", "s7"}});
    course.writeSession("1310021102", {{"11111111", "B"}, {"22222222", "A"}, {"33333333", "B"}, {"0A0B0C0D", "B"},
                                       {"77777777", "C"}, {"1A2B3C4D", "B"}});
    makeWindow();
    window->resize(1100, 560);
    window->show();
    // The table must load before its picture is taken.
    ASSERT_TRUE(window->loadTableData(true));
    save(window.get(), QStringLiteral("gradebook"));

    StudentDetails details(&settings, window->lectures, window->studentRoster.value(8), window->remoteIDFileHandler,
                           window.get());
    save(&details, QStringLiteral("student-details"),
         {text("StudentDetails", "Student ID:"), text("StudentDetails", "Registered Tallyo IDs:")});
    details.hide();

    MultipleClickersWarning warning(&settings, nullptr, window.get());
    warning.setShowInitiator(2);
    // Checked before loading, so a warning with nothing to show is not saved as if it were right.
    ASSERT_TRUE(warning.isMultipleClickersInSession());
    warning.loadTableData();
    save(&warning, QStringLiteral("duplicate-clicker-warning"),
         {text("MultipleClickersWarning", "To resolve this problem, ")});
    warning.hide();

    RosterImport import(&settings, window.get());
    save(&import, QStringLiteral("roster-import"),
         {text("RosterImport", "Select a LMS Roster file to import"), text("RosterImport", "Import")});
    import.hide();

    UnregisteredRemotes unregistered(&settings, nullptr, window.get());
    unregistered.fillData();
    save(&unregistered, QStringLiteral("unregistered-students"),
         {text("UnregisteredRemotes", "Unregistered Students"), text("UnregisteredRemotes", "Export to CSV")});
    // The same dialog is checked twice, the second time with tab 0 current.
    unregistered.tabWidget()->setCurrentIndex(0);
    save(&unregistered, QStringLiteral("unregistered-remotes"),
         {text("UnregisteredRemotes", "Unregistered Tallyo Remotes")});
    unregistered.hide();

    Progress progress(&settings, nullptr, window.get());
    // A one-minute delay keeps the window's own timer from showing it during the test; the bar
    // then stands at 4 of 10.
    progress.setShowDelayMs(60000);
    progress.displayProgressWindow(10);
    progress.updateProgressBar(4);
    save(&progress, QStringLiteral("progress"), {text("Progress", "Stop")});
    progress.hideProgressWindow();

    // One source serves both the export dialog and the report picker below.
    ScreenshotSource source(course.coursePath());
    ExportSessionData exportData(nullptr, &settings, nullptr, nullptr, window.get());
    exportData.setExportServices({&source, nullptr, nullptr});
    exportData.form()->setFormat(LMSManagement::displayName(1));
    exportData.loadTableData();
    // Selecting all rows makes the picture show the selection.
    exportData.selectAllButtonClicked();
    save(&exportData, QStringLiteral("export-session-data"),
         {text("ExportSessionData", "Select session(s) to export.")});
    exportData.hide();
    ListSessions picker(&settings, nullptr, window.get(), &source);
    picker.loadTableData();
    save(&picker, QStringLiteral("report-session-data"), {text("ListSessions", "Select session(s) to report.")});
    picker.hide();

    // Draws a plain two-bar picture and writes it as a JPEG into the temporary folder, so the
    // image dialog has a real file to show.
    QImage chart(640, 400, QImage::Format_RGB32);
    chart.fill(Qt::white);
    QPainter painter(&chart);
    painter.fillRect(80, 120, 100, 240, QColor(70, 130, 180));
    painter.fillRect(260, 60, 100, 300, QColor(200, 80, 60));
    painter.end();
    const QString chartPath = folder.filePath(QStringLiteral("chart.jpg"));
    chart.save(chartPath);
    QuestionImage image(chartPath, window.get());
    // The size is worked out from the 800 by 600 screen size given here, not from the real screen.
    image.resize(QuestionImage::sizeForScreen(QSize(800, 600)));
    save(&image, QStringLiteral("question-image"));
    image.hide();

    // The box that names the missing roster file.
    settings.setLMS(3);
    bool boxShown = false;
    // The zero timer fires inside the message box's modal loop that checkRosterFile opens. It
    // waits for the box, checks it, and closes it with Ok so that checkRosterFile can return. An
    // ASSERT failure leaves only the lambda, so boxShown stays false and the check below it fails.
    QTimer::singleShot(0, window.get(), [this, &boxShown] {
        ASSERT_TRUE(waitFor([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); }));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        boxShown = true;
        save(box, QStringLiteral("roster-not-found"));
        box->done(QMessageBox::Ok);
    });
    EXPECT_FALSE(window->checkRosterFile());
    EXPECT_TRUE(boxShown);
}

} // namespace
