#include "mainwindow/selectlanguage.h"
#include "settingswidgetfixture.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QSettings>

namespace {

// Saves a picture of every tab of the settings dialog and of the language
// chooser, for a look by eye. Runs only when TALLYO_SETTINGS_SCREENSHOTS
// names the folder to write to (scripts/screenshot-settings.sh sets it).
class SettingsScreenshot : public SettingsWidgetFixture
{
protected:
    void SetUp() override
    {
        m_target = qEnvironmentVariable("TALLYO_SETTINGS_SCREENSHOTS");
        if (m_target.isEmpty())
            GTEST_SKIP() << "TALLYO_SETTINGS_SCREENSHOTS is not set";
        QDir().mkpath(m_target);
    }

    void saveTabs(const QString &prefix)
    {
        for (int i = 0; i < tabs()->count(); ++i) {
            tabs()->setCurrentIndex(i);
            QApplication::processEvents();
            const QString name = tabs()->widget(i)->objectName().toLower();
            ASSERT_TRUE(m_dialog.grab().save(QDir(m_target).filePath(prefix + name + QStringLiteral(".png")), "PNG"));
        }
    }

    QString m_target;
};

TEST_F(SettingsScreenshot, SavesEveryTab)
{
    m_settings.setInstructorRemoteId(QStringLiteral("12345670"));
    m_settings.setWelcome(QStringLiteral("HELLO"));
    m_settings.setTimerTime(75);
    m_dialog.displaySettingsWindow(true, 0);
    m_dialog.setScanStatus(3);
    saveTabs(QStringLiteral("settings-"));
}

TEST_F(SettingsScreenshot, SavesTheDialogInPortugueseAndTheLanguageChooser)
{
    QSettings qtSettings(m_folder.filePath(QStringLiteral("qt.ini")), QSettings::IniFormat);
    SelectLanguage chooser(nullptr, &qtSettings, &m_settings, &m_variables, nullptr, nullptr);
    chooser.setVisible(true);
    QApplication::processEvents();
    ASSERT_TRUE(chooser.grab().save(QDir(m_target).filePath(QStringLiteral("selectlanguage.png")), "PNG"));

    m_settings.setLanguage(QLocale::languageToString(QLocale::Portuguese));
    chooser.setupLocaleFromSettings();
    m_dialog.displaySettingsWindow(true, 0);
    m_dialog.setScanStatus(4);
    QApplication::processEvents();
    saveTabs(QStringLiteral("settings-pt_BR-"));
}

} // namespace
