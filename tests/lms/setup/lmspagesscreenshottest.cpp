/*
 * Checks that the Gradebook tab, in its roster-source and connection modes, and the Roll Call tab
 * of the settings dialog show their expected texts within the window. Each test sets up settings
 * or the wizard file, lets dialog() create the settings widget lazily, then save() opens it on one
 * tab and passes the translated texts to WindowCheck::shownRight. The suite runs twice, and the
 * Portuguese run installs a translator in SetUp and removes it in TearDown. The dialog must be
 * reset when the wizard file changes, so the next dialog() reads the new file.
 */
#include "lmspagefixture.h"

#include "lms/setup/rollcallregistrationpage.h"
#include "mainwindow/settingspages/settingspagesfixture.h"
#include "mainwindow/settingswidget.h"
#include "support/windowcheck.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTranslator>

namespace {

// The expected text is translated through the page's own context, so it matches what the page
// shows under whichever translator is installed.
QString text(const char *context, const char *source)
{
    return QCoreApplication::translate(context, source);
}

// The Gradebook tab in both modes and the Roll Call tab inside the settings
// dialog, in English and in Portuguese, show their texts whole and inside the
// window. Pictures for a look by eye are written only when
// TALLYO_LMS_SCREENSHOTS names the folder (scripts/screenshot-lmspages.sh).
// Runs once in English ("") and once in Portuguese ("pt").
class LmsPagesScreenshot : public SettingsPagesFixture, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        m_target = qEnvironmentVariable("TALLYO_LMS_SCREENSHOTS");
        // The empty English parameter fails this test on its first character; "pt" loads and
        // installs the Portuguese translation.
        if (*GetParam()) {
            ASSERT_TRUE(m_portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
            QCoreApplication::installTranslator(&m_portuguese);
            // In the Portuguese run "rollcall" becomes "rollcall-pt", so the two runs write
            // different pictures.
            m_suffix = QStringLiteral("-") + QLatin1String(GetParam());
        }
        m_registration.storedInstitution = QStringLiteral("State University");
        m_parts.toolbar.show();
    }
    void TearDown() override
    {
        // The dialog, which owns the pages, is destroyed before the shared roster manager is
        // released and before the translator it used is removed.
        m_dialog.reset();
        LMSRegistrationPage::releaseRosterManager();
        QCoreApplication::removeTranslator(&m_portuguese);
    }
    SettingsWidget *dialog()
    {
        // Created on first use, so settings changed earlier in a test are read; resetting m_dialog
        // makes the next call build a fresh one.
        if (!m_dialog)
            m_dialog = std::make_unique<SettingsWidget>(&m_settings, &m_variables, nullptr, nullptr, nullptr, nullptr,
                                                        &m_registration, &m_parts.toolbar);
        return m_dialog.get();
    }
    void save(QWidget *page, const QString &name, const QStringList &expected)
    {
        // The tab index is looked up from the page widget itself, so the check does not depend on
        // the order of tabs.
        m_dialog->displaySettingsWindow(true, m_dialog->findChild<QTabWidget *>()->indexOf(page));
        // With m_target empty only the texts and geometry are checked and no picture is written.
        EXPECT_TRUE(WindowCheck::shownRight(m_dialog.get(), expected, m_target, name + m_suffix));
    }

    QString m_target;
    QString m_suffix;
    QTranslator m_portuguese;
    PollingToolbar m_parts{m_settings};
    FakeInstructorRegistration m_registration;
    std::unique_ptr<SettingsWidget> m_dialog;
};

// Two instances of each test: "" for English and "pt" for Portuguese.
INSTANTIATE_TEST_SUITE_P(Languages, LmsPagesScreenshot, ::testing::Values("", "pt"));

TEST_P(LmsPagesScreenshot, RosterSourceModeAndRollCall)
{
    // All values are set before dialog() first runs, so the Gradebook page shows them when built.
    m_settings.setLMS(4);
    m_settings.setLMSWebAddress(QStringLiteral("https://registration.example.edu"));
    m_settings.setUploadZeroAsZero(true);
    m_settings.setLMSRegFlags(3);
    m_settings.setLMSRegSeconds(45);
    save(dialog()->gradebookPage(), QStringLiteral("gradebook-roster-source"),
         {text("LMSRegistrationPage", "Roster Source:"), text("LMSRegistrationPage", "Upload zero scores as zero")});
    save(dialog()->rollCallPage(), QStringLiteral("rollcall"),
         {text("RollCallRegistrationPage", "In-class (roll call) registration"),
          text("RollCallRegistrationPage", "Display student:")});
}

TEST_P(LmsPagesScreenshot, ConnectionModeWithSeveralConnectionsAndOne)
{
    using lmspagetest::wizardXml;
    m_folder.writeFile(QStringLiteral("Resources/LMS_Wizard.xml"),
                       wizardXml({{{"Type", "MOODLE"}, {"URL", "https://moodle.example.edu"}, {"Desc", "Campus Moodle"}},
                                  {{"Type", "CANVAS"}, {"URL", "https://canvas.example.edu"}, {"Desc", "Canvas"}}}));
    m_settings.setSelectedCourseMapForLms(QStringLiteral("11|BIO1 : Biology 101"));
    save(dialog()->gradebookPage(), QStringLiteral("gradebook-connections"),
         {text("LMSRegistrationPage", "LMS Course:"), text("LMSRegistrationPage", "Select Course")});
    // Dropping the dialog forces the next dialog() to build pages that read the single-connection
    // wizard written below.
    m_dialog.reset();
    m_folder.writeFile(QStringLiteral("Resources/LMS_Wizard.xml"),
                       wizardXml({{{"Type", "MOODLE"}, {"URL", "https://moodle.example.edu"}, {"Desc", "Campus Moodle"}}}));
    save(dialog()->gradebookPage(), QStringLiteral("gradebook-one-connection"),
         {text("LMSRegistrationPage", "LMS Name:")});
}

} // namespace
