#include "mainwindow/selectlanguage.h"
#include "settingswidgetfixture.h"
#include "support/windowcheck.h"

#include <QApplication>
#include <QDir>
#include <QSettings>

namespace {

// Every tab of the settings dialog and the language chooser show their texts
// whole and inside the window, in English and in Portuguese. Pictures are
// written only when TALLYO_SETTINGS_SCREENSHOTS names the folder
// (scripts/screenshot-settings.sh sets it).
class SettingsScreenshot : public SettingsWidgetFixture
{
protected:
    // The dialog's frame speaks the language it was built in.
    static void checkTabs(SettingsWidget *dialog, const QString &prefix)
    {
        const QString target = qEnvironmentVariable("TALLYO_SETTINGS_SCREENSHOTS");
        auto *tabs = dialog->findChild<QTabWidget *>();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            WindowCheck::showAndSettle(dialog);
            const QString name = prefix + tabs->widget(i)->objectName().toLower();
            const QStringList expected{tabs->tabText(i), QCoreApplication::translate("SettingsWidget", "Save"),
                                       QCoreApplication::translate("SettingsWidget", "Cancel")};
            EXPECT_TRUE(WindowCheck::shownRight(dialog, expected, target, name));
        }
    }
};

TEST_F(SettingsScreenshot, EveryTab)
{
    m_settings.setInstructorRemoteId(QStringLiteral("12345670"));
    m_settings.setWelcome(QStringLiteral("HELLO"));
    m_settings.setTimerTime(75);
    m_dialog.displaySettingsWindow(true, 0);
    m_dialog.setScanStatus(3);
    checkTabs(&m_dialog, QStringLiteral("settings-"));
}

TEST_F(SettingsScreenshot, TheDialogInPortugueseAndTheLanguageChooser)
{
    QSettings qtSettings(m_folder.filePath(QStringLiteral("qt.ini")), QSettings::IniFormat);
    SelectLanguage chooser(nullptr, &qtSettings, &m_settings, &m_variables, nullptr, nullptr);
    EXPECT_TRUE(WindowCheck::shownRight(&chooser, {QStringLiteral("Select Language:")},
                                        qEnvironmentVariable("TALLYO_SETTINGS_SCREENSHOTS"),
                                        QStringLiteral("selectlanguage")));

    m_settings.setLanguage(QLocale::languageToString(QLocale::Portuguese));
    chooser.setupLocaleFromSettings();
    SettingsWidget dialog(&m_settings, &m_variables, nullptr, nullptr, nullptr, nullptr, nullptr, &m_toolbar);
    dialog.displaySettingsWindow(true, 0);
    dialog.setScanStatus(4);
    checkTabs(&dialog, QStringLiteral("settings-pt_BR-"));
    dialog.hideSettingsWindow();
}

} // namespace
