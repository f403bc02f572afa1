#include "lmspagefixture.h"

#include "mainwindow/settingspages/settingspagesfixture.h"
#include "lms/setup/rollcallregistrationpage.h"
#include "mainwindow/settingswidget.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>

namespace {

// Saves pictures of the Gradebook tab in both modes and of the Roll Call tab
// inside the settings dialog, for a look by eye. Runs only when
// TALLYO_LMS_SCREENSHOTS names the folder to write to
// (scripts/screenshot-lmspages.sh sets it).
class LmsPagesScreenshot : public SettingsPagesFixture
{
protected:
    void SetUp() override
    {
        m_target = qEnvironmentVariable("TALLYO_LMS_SCREENSHOTS");
        if (m_target.isEmpty())
            GTEST_SKIP() << "TALLYO_LMS_SCREENSHOTS is not set";
        QDir().mkpath(m_target);
        m_registration.storedInstitution = QStringLiteral("State University");
        m_parts.toolbar.show();
    }
    void TearDown() override
    {
        m_dialog.reset();
        LMSRegistrationPage::releaseRosterManager();
    }
    SettingsWidget *dialog()
    {
        if (!m_dialog)
            m_dialog = std::make_unique<SettingsWidget>(&m_settings, &m_variables, nullptr, nullptr, nullptr, nullptr,
                                                        &m_registration, &m_parts.toolbar);
        return m_dialog.get();
    }
    void save(QWidget *page, const QString &name)
    {
        m_dialog->displaySettingsWindow(true, m_dialog->findChild<QTabWidget *>()->indexOf(page));
        QApplication::processEvents();
        ASSERT_TRUE(m_dialog->grab().save(QDir(m_target).filePath(name + QStringLiteral(".png")), "PNG"));
    }

    QString m_target;
    PollingToolbar m_parts{m_settings};
    FakeInstructorRegistration m_registration;
    std::unique_ptr<SettingsWidget> m_dialog;
};

TEST_F(LmsPagesScreenshot, RosterSourceModeAndRollCall)
{
    m_settings.setLMS(4);
    m_settings.setLMSWebAddress(QStringLiteral("https://registration.example.edu"));
    m_settings.setUploadZeroAsZero(true);
    m_settings.setLMSRegFlags(3);
    m_settings.setLMSRegSeconds(45);
    save(dialog()->gradebookPage(), QStringLiteral("gradebook-roster-source"));
    save(dialog()->rollCallPage(), QStringLiteral("rollcall"));
}

TEST_F(LmsPagesScreenshot, ConnectionModeWithSeveralConnectionsAndOne)
{
    using lmspagetest::wizardXml;
    m_folder.writeFile(QStringLiteral("Resources/LMS_Wizard.xml"),
                       wizardXml({{{"Type", "MOODLE"}, {"URL", "https://moodle.example.edu"}, {"Desc", "Campus Moodle"}},
                                  {{"Type", "CANVAS"}, {"URL", "https://canvas.example.edu"}, {"Desc", "Canvas"}}}));
    m_settings.setSelectedCourseMapForLms(QStringLiteral("11|BIO1 : Biology 101"));
    save(dialog()->gradebookPage(), QStringLiteral("gradebook-connections"));
    m_dialog.reset();
    m_folder.writeFile(QStringLiteral("Resources/LMS_Wizard.xml"),
                       wizardXml({{{"Type", "MOODLE"}, {"URL", "https://moodle.example.edu"}, {"Desc", "Campus Moodle"}}}));
    save(dialog()->gradebookPage(), QStringLiteral("gradebook-one-connection"));
}

} // namespace
