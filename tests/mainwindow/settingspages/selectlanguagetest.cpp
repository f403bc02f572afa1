/*
 * Tests the language chooser shown at start-up. setVisible decides whether to stay shown, using a
 * build marker kept in a separate INI QSettings file and the store's show-always flag. OK stores
 * the chosen language and the current build marker and installs the matching translation. Closing
 * from the title bar stores and installs nothing. Every way of ending emits closed once. When
 * nothing is stored, the system locale name given before showing decides the preselected entry.
 * The installed translation is observed through QCoreApplication::translate of one dialog text.
 */
#include "mainwindow/selectlanguage.h"
#include "settingspagesfixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

namespace {

// Language names as QLocale spells them in English, the form in which the store keeps the
// language.
QString english()
{
    return QLocale::languageToString(QLocale::English);
}

QString portuguese()
{
    return QLocale::languageToString(QLocale::Portuguese);
}

// A text of the settings dialog, as the installed translations give it.
QString saveText()
{
    return QCoreApplication::translate("SettingsWidget", "Save");
}

class SelectLanguageTest : public SettingsPagesFixture
{
protected:
    // Builds a chooser over this test's INI settings and the fixture's store and variables. The
    // system locale is set before anything is shown, since it decides the preselected entry when
    // no language is stored.
    std::unique_ptr<SelectLanguage> make(const QString &systemLocale)
    {
        auto chooser = std::make_unique<SelectLanguage>(nullptr, &m_qtSettings, &m_settings, &m_variables, nullptr,
                                                        nullptr);
        chooser->setSystemLocaleName(systemLocale);
        return chooser;
    }
    QComboBox *list(SelectLanguage &chooser) const
    {
        return chooser.findChild<QComboBox *>(QStringLiteral("selectLanguage"));
    }

    // A file in the temporary folder, so each test starts with no build marker and nothing outside
    // the folder is written.
    QSettings m_qtSettings{m_folder.filePath(QStringLiteral("qt.ini")), QSettings::IniFormat};
};

TEST_F(SelectLanguageTest, FirstLaunchAsksAndOkStoresAndInstallsPortuguese)
{
    auto chooser = make(QStringLiteral("pt_BR"));
    // The title joins the display name and the version with one space.
    EXPECT_EQ(chooser->windowTitle(), m_variables.applicationDisplayName + QLatin1Char(' ') + m_variables.displayVersion);
    QSignalSpy closed(chooser.get(), &SelectLanguage::closed);
    // With no marker stored, setVisible keeps the chooser shown and waits for an answer.
    chooser->setVisible(true);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(SelectLanguage::chosenLanguage(list(*chooser)), portuguese());
    // The names are the stored ones, in English, whatever the interface language.
    EXPECT_EQ(list(*chooser)->currentText(), QStringLiteral("Portuguese"));
    EXPECT_EQ(list(*chooser)->itemText(0), QStringLiteral("English"));
    EXPECT_EQ(closed.count(), 0);

    chooser->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(m_settings.getLanguage(), portuguese());
    EXPECT_FALSE(m_settings.getShowLanguageSelection());
    // The marker is the literal prefix build followed by the build number, the same value the next
    // test presets to skip the question.
    EXPECT_EQ(m_qtSettings.value(QStringLiteral("language")).toString(), QStringLiteral("build") + m_variables.buildNumber);
    // Installing Portuguese also makes pt_BR the default QLocale, which the fixture's destructor
    // resets to en_US.
    EXPECT_EQ(QLocale().name(), QStringLiteral("pt_BR"));
    EXPECT_EQ(saveText(), QStringLiteral("Salvar"));
}

TEST_F(SelectLanguageTest, SameBuildAppliesTheStoredLanguageWithoutAsking)
{
    // Presetting the current build's marker makes setVisible apply the stored language and close
    // at once, without being seen.
    m_qtSettings.setValue(QStringLiteral("language"), QStringLiteral("build") + m_variables.buildNumber);
    m_settings.setLanguage(portuguese());
    auto chooser = make(QStringLiteral("en_US"));
    QSignalSpy closed(chooser.get(), &SelectLanguage::closed);
    chooser->setVisible(true);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(saveText(), QStringLiteral("Salvar"));

    // Twice in a row gives the same result.
    chooser->setupLocaleFromSettings();
    EXPECT_EQ(saveText(), QStringLiteral("Salvar"));
    // Switching the store back to English and applying again removes the Portuguese texts and
    // resets the locale to en_US.
    m_settings.setLanguage(english());
    chooser->setupLocaleFromSettings();
    EXPECT_EQ(saveText(), QStringLiteral("Save"));
    EXPECT_EQ(QLocale().name(), QStringLiteral("en_US"));
}

TEST_F(SelectLanguageTest, AsksAgainForANewBuildOrWhenTheInstructorWantsIt)
{
    struct Case {
        QString marker;
        bool showAlways;
        QString stored;
        QString systemLocale;
        QString preselected;
    };
    const QString current = QStringLiteral("build") + m_variables.buildNumber;
    // The cases are a marker from another build, the current marker with show-always set, and no
    // marker with no stored language. In the last case an fr_FR system locale preselects English.
    const Case cases[] = {
        {QStringLiteral("build116"), false, portuguese(), QStringLiteral("en_US"), portuguese()},
        {current, true, portuguese(), QStringLiteral("en_US"), portuguese()},
        {QString(), false, QString(), QStringLiteral("fr_FR"), english()},
    };
    for (const Case &c : cases) {
        // All cases share one INI file, so the previous case's marker is removed first.
        m_qtSettings.remove(QStringLiteral("language"));
        if (!c.marker.isEmpty())
            m_qtSettings.setValue(QStringLiteral("language"), c.marker);
        m_settings.setShowLanguageSelection(c.showAlways);
        m_settings.setLanguage(c.stored);
        auto chooser = make(c.systemLocale);
        chooser->setVisible(true);
        EXPECT_TRUE(chooser->isVisible()) << c.marker.toStdString();
        EXPECT_EQ(SelectLanguage::chosenLanguage(list(*chooser)), c.preselected) << c.marker.toStdString();
        chooser->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        // Once a language is stored, OK leaves the show-always wish alone.
        EXPECT_EQ(m_settings.getShowLanguageSelection(), c.showAlways && !m_settings.getLanguage().isEmpty());
    }
}

// Closing the shown chooser by its title bar ends the choice: the main window
// may come, nothing is stored and no translation is installed for this run,
// so the texts are English although Portuguese is stored.
TEST_F(SelectLanguageTest, TitleBarCloseStoresNothingAndInstallsNoTranslation)
{
    m_settings.setLanguage(portuguese());
    m_settings.setShowLanguageSelection(true);
    auto chooser = make(QStringLiteral("en_US"));
    QSignalSpy closed(chooser.get(), &SelectLanguage::closed);
    chooser->setVisible(true);
    // The selection is changed before closing, to show that a title-bar close keeps neither it nor
    // the stored choice.
    SelectLanguage::showLanguage(list(*chooser), english());
    chooser->close();

    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(m_qtSettings.contains(QStringLiteral("language")));
    EXPECT_EQ(m_settings.getLanguage(), portuguese());
    EXPECT_EQ(saveText(), QStringLiteral("Save"));
    EXPECT_EQ(QLocale().name(), QStringLiteral("en_US"));
}

TEST_F(SelectLanguageTest, UnknownLanguageInstallsNothing)
{
    // A language with no translation installs nothing, and the locale stays en_US although the
    // system locale is pt_BR.
    m_settings.setLanguage(QStringLiteral("Klingon"));
    auto chooser = make(QStringLiteral("pt_BR"));
    chooser->setupLocaleFromSettings();
    EXPECT_EQ(saveText(), QStringLiteral("Save"));
    EXPECT_EQ(QLocale().name(), QStringLiteral("en_US"));
}

} // namespace
