// The score export from the running gradebook: the toolbar's Export action,
// the session list, the export options and the written file.
#include "applicationfixture.h"
#include "gradebooksteps.h"
#include "core/actionlist.h"
#include "export/exportcustomization.h"
#include "export/gradebookexportservices.h"
#include "gradebook/window/exportsessiondata.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/multipleclickerswarning.h"
#include "gradebook/window/sessionchecklistform.h"
#include "support/gradebookcourse.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

class GradebookExportTest : public ApplicationFixture
{
protected:
    void SetUp() override
    {
        // The locale is fixed so that text the gradebook and export produce does not depend on the
        // machine's settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        prepareFolder();
        startApplication();
        // A 1 ms load poll keeps the waits below short.
        application->gradebookWindow()->setLoadPollIntervalMs(1);
    }

    static void closeWarning(MultipleClickersWarning *warning)
    {
        ASSERT_TRUE(waitFor([warning] { return warning->isVisible(); }, BaseTimeoutMs));
        // The warning is closed through its Close button once it is visible; waitFor fails the
        // test if it never shows.
        warning->closeButtonBox()->button(QDialogButtonBox::Close)->click();
    }

    void openGradebook()
    {
        passLanguageChoice();
        createCourse(QStringLiteral("Biology"));
        GradebookCourse course(application->settings(), application->settings()->getCurrentCoursePath());
        // The standard course is written into the course just created and made current.
        course.writeStandardCourse();
        application->mainWindow()->getAction(MainWindow::OpenGradebook)->trigger();
        // Opening the gradebook raises the duplicate-remote warning, which must be closed before
        // the gradebook shows.
        closeWarning(application->multipleClickersWarning());
        GradebookWindow *gradebook = application->gradebookWindow();
        ASSERT_TRUE(waitFor([gradebook] { return gradebook->isVisible(); }, BaseTimeoutMs)) << configuration();
    }

    // Export action, duplicate-remote warning (unless skipped), all sessions
    // ticked, Next.
    void chooseAllSessions(bool expectWarning)
    {
        bool warned = false;
        // openExportOptions() reports through warned whether the duplicate-remote warning came up
        // on the way.
        ASSERT_TRUE(GradebookSteps::openExportOptions(application.get(), actions.get(), BaseTimeoutMs, &warned));
        EXPECT_EQ(warned, expectWarning);
        // The gradebook stays disabled while the export dialogs are open; the later checks expect
        // it enabled again after each way out.
        EXPECT_FALSE(application->gradebookWindow()->isEnabled());
    }

    QPushButton *optionsButton(QDialogButtonBox::StandardButton which)
    {
        // The button box is found by object name inside the customization dialog.
        return application->exportServices()->customization()->findChild<QDialogButtonBox *>("buttonBox")->button(which);
    }
};

} // namespace

TEST_F(GradebookExportTest, ExportBackAndCancel)
{
    openGradebook();
    const QString path = folder.filePath(QStringLiteral("export.csv"));
    // The file chooser is replaced, so no save dialog opens and the export always goes to path.
    application->exportSessionData()->setFileChooser([path](QWidget *, const QString &) { return path; });

    // Adams's two remotes warned at the gradebook's opening; the export warns
    // again.
    chooseAllSessions(true);
    ExportCustomization *options = application->exportServices()->customization();
    // The aggregate option makes a single "Aggregate Total" column after the student columns,
    // which the header check below expects.
    options->findChild<QRadioButton *>("aggregateSession")->click();
    optionsButton(QDialogButtonBox::Ok)->click();
    ASSERT_TRUE(waitFor([path] { return QFile::exists(path); }, BaseTimeoutMs));
    EXPECT_TRUE(application->gradebookWindow()->isEnabled());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.startsWith("\"Last Name\",\"First Name\",\"Student ID\",\"Remote ID\",\"Aggregate Total\"\n"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("\"Adams\",\"Ann\",\"S1\",")) << written.toStdString();
    file.close();
    // Removing the file makes the final existence check show that cancelling wrote nothing.
    QFile::remove(path);

    // A new export warns again; Back from its options shows the session list
    // again, without the warning.
    chooseAllSessions(true);
    bool warnedAgain = false;
    bool listShown = false;
    QTimer driver;
    // Back opens dialogs that block inside the click, so a timer answers them: a warning would be
    // closed and noted, and the session list is cancelled.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (application->gradebookClickersWarning()->isVisible()) {
            warnedAgain = true;
            application->gradebookClickersWarning()->closeButtonBox()->button(QDialogButtonBox::Close)->click();
        } else if (application->exportSessionData()->isVisible()) {
            listShown = true;
            application->exportSessionData()->form()->buttonBox->button(QDialogButtonBox::Cancel)->click();
        }
    });
    driver.start(5);
    options->findChild<QPushButton *>("backButton")->click();
    // waitFor returns once the session list has been seen and cancelled.
    ASSERT_TRUE(waitFor([&listShown] { return listShown; }, BaseTimeoutMs));
    driver.stop();
    EXPECT_FALSE(warnedAgain);
    EXPECT_TRUE(application->gradebookWindow()->isEnabled());

    // Cancel in the options: no file, the gradebook usable; a new export
    // warns again.
    chooseAllSessions(true);
    optionsButton(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(options->isVisible());
    EXPECT_TRUE(application->gradebookWindow()->isEnabled());
    EXPECT_FALSE(QFile::exists(path));
}
