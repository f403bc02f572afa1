/*
 * Checks the export-options window (ExportCustomization) that follows the session list. The window
 * starts with each-session and total-points checked, its radio buttons set the grouping and points
 * choices, and Export, Cancel and Back each close it and re-enable the gradebook window.
 * FakeExportDialog plays the session list through IExportSessionDialog: the window calls its
 * exportButtonClicked on Export and its setSkipMultipleClickersWarning on Back. Back also triggers
 * the gradebook-export action, which the fixture counts. Further tests cover ownership,
 * retranslation on a language change, and a Portuguese translation.
 */
#include "exportfixtures.h"
#include "core/actionlist.h"
#include "export/exportcustomization.h"
#include "export/iexportsessiondialog.h"
#include "export/scoreexportwriter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>

namespace {

// Stands in for the session list of the gradebook's export: its Export step
// writes the file the way the gradebook's dialog does, to a chosen path.
class FakeExportDialog final : public QDialog, public IExportSessionDialog
{
public:
    // The window is created with this dialog as its owner, the shared action list, grouping 0 and
    // points 0, and the gradebook as the last argument. The ownership test shows it is destroyed
    // along with the dialog.
    FakeExportDialog(ExportCourse &course, QWidget *gradebook, ActionList *actions)
        : QDialog(gradebook)
        , customization(new ExportCustomization(this, actions, 0, 0, gradebook))
        , m_course(course)
    {
    }

    // Counts the call, reads the window's current choices into writer options, and writes the
    // chosen sessions to path with the course's current LMS type. The write result is kept for the
    // tests to check.
    void exportButtonClicked() override
    {
        ++exports;
        ScoreExportWriter::Options options;
        customization->getUserInputs(options.includeLastName, options.includeFirstName, options.includeStudentId,
                                     options.includeRemoteId, options.sessionGrouping, options.pointsChoice);
        auto builder = m_course.builder();
        written = ScoreExportWriter::write(*builder, m_course.settings.getLMSType(), path, chosen, options);
    }
    void setSkipMultipleClickersWarning(bool skip) override { skipWarning = skip; }

    ExportCustomization *customization;
    QString path;
    // Only session 0 is written by default.
    QMap<int, QStringList> chosen{{0, {"Lecture 1"}}};
    bool skipWarning = false;
    bool written = false;
    int exports = 0;

private:
    ExportCourse &m_course;
};

class ExportCustomizationTest : public ::testing::Test
{
protected:
    // One session: remote A is registered to Doe, and remote B is shown by its short ID. The
    // export action's triggered signal bumps a counter, so Back's reopening of the session list
    // can be counted.
    ExportCustomizationTest()
    {
        course.addSession("1409151005", "Lecture 1", {{"0000000A", "A", {}}, {"0000000B", "E", {}}}, 1);
        course.registerRemotes({{"0000000A", "s1001"}});
        course.window.roster = {rosterEntry("Doe", "Jo", "s1001")};
        course.window.shortIds = {"#0000000B"};
        course.load();
        dialog.path = course.folder.filePath("UploadFile.csv");
        QObject::connect(actions.action(ActionList::ActionGradebookExport), &QAction::triggered,
                         [this] { ++exportActions; });
    }

    template <typename T>
    T *child(const char *name) { return dialog.customization->findChild<T *>(name); }
    QPushButton *button(QDialogButtonBox::StandardButton which)
    {
        return child<QDialogButtonBox>("buttonBox")->button(which);
    }
    // As the session list's Next does.
    void showOptions()
    {
        // Disabled first so the tests can see the options window re-enable it when it closes.
        gradebook.setEnabled(false);
        dialog.customization->show();
    }

    ExportCourse course;
    ActionList actions{QStringLiteral("Tallyo")};
    QMainWindow gradebook;
    // Declared after the course, actions and gradebook that its constructor uses, so those exist
    // first. Members are destroyed in reverse order, so the dialog goes first.
    FakeExportDialog dialog{course, &gradebook, &actions};
    int exportActions = 0;
};

} // namespace

TEST_F(ExportCustomizationTest, FormAndDefaults)
{
    ExportCustomization *options = dialog.customization;
    EXPECT_EQ(options->windowTitle(), "Export Session Data");
    // Stays usable while the gradebook window (the export dialog's parent) is disabled.
    EXPECT_EQ(options->parentWidget(), nullptr);
    EXPECT_EQ(child<QLabel>("label")->text(), "Customize your exported data.");
    EXPECT_TRUE(child<QRadioButton>("eachSession")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("totalPoints")->isChecked());
    EXPECT_EQ(button(QDialogButtonBox::Ok)->text(), "Export");
    bool flags[4] = {false, false, false, false};
    int grouping = -1;
    int points = -1;
    options->getUserInputs(flags[0], flags[1], flags[2], flags[3], grouping, points);
    EXPECT_TRUE(flags[0] && flags[1] && flags[2] && flags[3]);
    EXPECT_EQ(grouping, 0);
    EXPECT_EQ(points, 0);

    // Presets 1 and 3 check aggregate and both. An out-of-range points value of 9 leaves every
    // points button unchecked.
    ExportCustomization preset(nullptr, nullptr, 1, 3, nullptr);
    EXPECT_TRUE(preset.findChild<QRadioButton *>("aggregateSession")->isChecked());
    EXPECT_TRUE(preset.findChild<QRadioButton *>("both")->isChecked());
    ExportCustomization none(nullptr, nullptr, 0, 9, nullptr);
    for (const char *name : {"totalPoints", "performancePoints", "participationPoints", "both"})
        EXPECT_FALSE(none.findChild<QRadioButton *>(name)->isChecked()) << name;
}

TEST(ExportCustomizationOwnership, GoesWithTheExportDialog)
{
    ExportCourse course;
    QPointer<ExportCustomization> options;
    {
        FakeExportDialog dialog(course, nullptr, nullptr);
        options = dialog.customization;
        ASSERT_FALSE(options.isNull());
    }
    EXPECT_TRUE(options.isNull());
}

// Each click changes only its own group, so the other value carries over from the case before. For
// example, "eachSession" reads points 2 because "participationPoints" was clicked just before it.
TEST_F(ExportCustomizationTest, RadioButtonsSetTheChoices)
{
    const struct {
        const char *name;
        int grouping;
        int points;
    } cases[] = {{"aggregateSession", 1, 0}, {"both", 1, 3}, {"participationPoints", 1, 2},
                 {"eachSession", 0, 2}, {"performancePoints", 0, 1}, {"totalPoints", 0, 0}};
    showOptions();
    for (const auto &c : cases) {
        child<QRadioButton>(c.name)->click();
        bool a, b, s, r;
        int grouping = -1;
        int points = -1;
        dialog.customization->getUserInputs(a, b, s, r, grouping, points);
        EXPECT_EQ(grouping, c.grouping) << c.name;
        EXPECT_EQ(points, c.points) << c.name;
    }
}

TEST_F(ExportCustomizationTest, ExportWritesTheChosenLayout)
{
    course.settings.setLMS(1);
    showOptions();
    child<QRadioButton>("aggregateSession")->click();
    child<QRadioButton>("both")->click();
    button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(dialog.customization->isVisible());
    EXPECT_TRUE(gradebook.isEnabled());
    ASSERT_TRUE(dialog.written);
    // The file quotes every cell. The unregistered remote B comes first with its short ID in all
    // four identity cells and 3.00 + 1.00 from answer E, followed by Doe with 8.00 and 1.00.
    EXPECT_EQ(course.folder.readFile("UploadFile.csv"),
              QByteArray("\"Last Name\",\"First Name\",\"Student ID\",\"Remote ID\",\"Aggregate Performance\","
                         "\"Aggregate Participation\"\n"
                         "\"#0000000B\",\"#0000000B\",\"#0000000B\",\"#0000000B\",\"3.00\",\"1.00\"\n"
                         "\"Doe\",\"Jo\",\"s1001\",\"0000000A\",\"8.00\",\"1.00\"\n"));
    // The choices stay for the next export.
    showOptions();
    EXPECT_TRUE(child<QRadioButton>("aggregateSession")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("both")->isChecked());
}

// Cancel calls no export, writes no file, and does not trigger the export action.
TEST_F(ExportCustomizationTest, CancelLeavesNoFileAndTheGradebookUsable)
{
    showOptions();
    button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(dialog.customization->isVisible());
    EXPECT_TRUE(gradebook.isEnabled());
    EXPECT_EQ(dialog.exports, 0);
    EXPECT_FALSE(QFile::exists(dialog.path));
    EXPECT_EQ(exportActions, 0);
}

// Back closes the window as rejected, tells the session list to skip its warning, and triggers the
// export action once so the list opens again. No file is written.
TEST_F(ExportCustomizationTest, BackReopensTheSessionListWithoutTheWarning)
{
    showOptions();
    child<QPushButton>("backButton")->click();
    EXPECT_FALSE(dialog.customization->isVisible());
    EXPECT_EQ(dialog.customization->result(), QDialog::Rejected);
    EXPECT_TRUE(gradebook.isEnabled());
    EXPECT_TRUE(dialog.skipWarning);
    EXPECT_EQ(exportActions, 1);
    EXPECT_EQ(dialog.exports, 0);
    EXPECT_FALSE(QFile::exists(dialog.path));
}

TEST_F(ExportCustomizationTest, LanguageChangeKeepsTheExportButton)
{
    // The event is sent straight to the window. processEvents then runs anything it queued, after
    // which the OK button must still read "Export", not a default label.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(dialog.customization, &change);
    QCoreApplication::processEvents();
    EXPECT_EQ(button(QDialogButtonBox::Ok)->text(), "Export");
    EXPECT_EQ(child<QRadioButton>("both")->text(),
              "Both performance points and participation points\nas separate entries");
}

TEST_F(ExportCustomizationTest, Screenshot)
{
    showOptions();
    // The grab is saved under the build directory. The test only checks that saving succeeded.
    const QString out = QStringLiteral(TALLYO_BINARY_DIR "/exportcustomization.png");
    EXPECT_TRUE(dialog.customization->grab().save(out));
}

TEST_F(ExportCustomizationTest, PortugueseRetranslatesTheOpenDialog)
{
    showOptions();
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    // The language change reaches the window, which then renames its OK button.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.customization->windowTitle(), QStringLiteral("Exportar dados da sessão"));
    EXPECT_EQ(child<QPushButton>("backButton")->text(), QStringLiteral("Voltar"));
    EXPECT_EQ(child<QRadioButton>("totalPoints")->text(), QStringLiteral("Pontos totais"));
    EXPECT_EQ(button(QDialogButtonBox::Ok)->text(), QStringLiteral("Exportar"));
    // An optional second screenshot is taken only when the environment variable names a path.
    const QString shot = qEnvironmentVariable("TALLYO_EXPORT_SCREENSHOT_PT");
    if (!shot.isEmpty())
        dialog.customization->grab().save(shot);
    // Once the translator is removed and events run again, the open window returns to English.
    QCoreApplication::removeTranslator(&portuguese);
    QCoreApplication::processEvents();
    EXPECT_EQ(child<QPushButton>("backButton")->text(), QStringLiteral("Back"));
}

// The translator is installed before the window exists, so its OK button must already read
// "Exportar" when construction finishes.
TEST_F(ExportCustomizationTest, PortugueseExportButtonAtConstruction)
{
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    ExportCustomization options(nullptr, nullptr, 0, 0, nullptr);
    EXPECT_EQ(options.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok)->text(),
              QStringLiteral("Exportar"));
    QCoreApplication::removeTranslator(&portuguese);
}
