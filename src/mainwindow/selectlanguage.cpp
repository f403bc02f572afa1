/*
 * Decides at start-up whether to ask for a language, and installs the translators for the chosen
 * one. setVisible is the entry point: on its first call it dismisses the splash screen, then it
 * either shows the list or applies the stored language and closes. OK stores the choice, plus a
 * per-build marker in QSettings that keeps thisBuildFirstTimeLaunched false until the build number
 * changes. Both setup paths remove the old translators before applySelectedLanguage installs new
 * ones, so switching languages never stacks translators.
 */
#include "mainwindow/selectlanguage.h"

#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "ui_selectlanguage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QLocale>
#include <QSettings>
#include <QShowEvent>
#include <QSplashScreen>

namespace {
const QString kTranslationsFolder = QStringLiteral(":/translations/");
const QString kTranslationPrefix = QStringLiteral("TallyoLite_");
const QString kLanguageKey = QStringLiteral("language");

QString englishName()
{
    return QLocale::languageToString(QLocale::English);
}

QString portugueseName()
{
    return QLocale::languageToString(QLocale::Portuguese);
}

QString languageOfLocale(const QString &localeName)
{
    // Only pt_BR maps to Portuguese; every other locale, including other Portuguese ones, falls
    // back to English.
    return localeName == QLatin1String("pt_BR") ? portugueseName() : englishName();
}
} // namespace

SelectLanguage::SelectLanguage(QApplication *application, QSettings *qtSettings, TallyoSettings *settings,
                               TallyoVariables *variables, QSplashScreen *splashScreen, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SelectLanguage)
    , m_application(application)
    , m_qtSettings(qtSettings)
    , m_settings(settings)
    , m_variables(variables)
    , m_splashScreen(splashScreen)
{
    ui->setupUi(this);
    if (m_variables) {
        // The marker is "build" plus the build number, so build number 512 gives "build512".
        setWindowTitle(m_variables->applicationDisplayName + QLatin1Char(' ') + m_variables->displayVersion);
        m_buildMarker = QStringLiteral("build") + m_variables->buildNumber;
    } else {
        m_buildMarker = QStringLiteral("build") + TallyoVariables::defaultBuildNumber();
    }
    // Wide enough for the title bar to show the whole title next to its buttons.
    setMinimumWidth(qMax(320, fontMetrics().horizontalAdvance(windowTitle()) + 160));
    fillLanguageList(ui->selectLanguage);
    if (m_settings)
        selectLanguageInList(m_settings->getLanguage());
    // Computed after the stored language is shown, so it only matters when nothing is stored.
    m_defaultLanguage = languageOfLocale(QLocale::system().name());
    connect(ui->OkButton, &QPushButton::clicked, this, &SelectLanguage::clickOkButton);
}

SelectLanguage::~SelectLanguage()
{
    removeTranslators();
    delete ui;
}

void SelectLanguage::setSystemLocaleName(const QString &name)
{
    m_defaultLanguage = languageOfLocale(name);
}

bool SelectLanguage::thisBuildFirstTimeLaunched()
{
    if (!m_qtSettings || !m_qtSettings->contains(kLanguageKey))
        return true;
    // A stored marker from any other build also counts as a first launch.
    return m_qtSettings->value(kLanguageKey).toString() != m_buildMarker;
}

void SelectLanguage::setVisible(bool visible)
{
    // Static, so it is shared by every instance: only the first setVisible call in the process
    // logs and handles the splash screen.
    static bool bFinishSplash = false;
    const bool firstTime = !bFinishSplash;
    if (firstTime) {
        bFinishSplash = true;
        errorMessageHandler(QtDebugMsg, QMessageLogContext(),
                            QStringLiteral("SelectLanguage::showEvent(): first time entered at %1")
                                .arg(QDateTime::currentDateTime().toString(Qt::TextDate)));
    }
    // The chooser is asked for only when showing, and only when the setting requests it or this
    // build has no marker yet.
    const bool ask = visible && ((m_settings && m_settings->getShowLanguageSelection()) || thisBuildFirstTimeLaunched());
    if (firstTime && m_splashScreen) {
        // finish() waits up to a second for this window to appear on screen:
        // when the chooser is not asked, nothing would appear and the start
        // would stand still for that second.
        if (ask)
            m_splashScreen->finish(this);
        else
            m_splashScreen->close();
    }
    if (!visible)
        return;
    if (ask) {
        const QString stored = m_settings ? m_settings->getLanguage() : QString();
        // An empty stored language preselects the computer's default.
        selectLanguageInList(stored.isEmpty() ? m_defaultLanguage : stored);
        QWidget::setVisible(true);
        return;
    }
    // Not asked: the stored language is applied and the window closes without ever appearing.
    setupLocaleFromSettings();
    QWidget::setVisible(false);
    close();
}

void SelectLanguage::clickOkButton()
{
    setupLocaleFromUI();
    QWidget::setVisible(false);
    close();
}

bool SelectLanguage::setupLocaleFromSettings()
{
    m_translationsFolder = kTranslationsFolder;
    m_translationBaseName = kTranslationPrefix;
    const QString stored = m_settings ? m_settings->getLanguage() : QString();
    m_selectedLanguage = stored.isEmpty() ? m_defaultLanguage : stored;
    removeTranslators();
    applySelectedLanguage();
    return false;
}

bool SelectLanguage::setupLocaleFromUI()
{
    m_selectedLanguage = chosenLanguage(ui->selectLanguage);
    TYO7_DEBUG() << "selected language =" << m_selectedLanguage;
    m_translationsFolder = kTranslationsFolder;
    m_translationBaseName = kTranslationPrefix;
    // Writing this marker is what keeps the chooser from reappearing for this build.
    if (m_qtSettings)
        m_qtSettings->setValue(kLanguageKey, m_buildMarker);
    if (m_settings) {
        // On the very first choice, with no language stored yet, the show-at-start option is
        // turned off; later choices leave that option as the user set it.
        if (m_settings->getLanguage().isEmpty())
            m_settings->setShowLanguageSelection(false);
        m_settings->setLanguage(chosenLanguage(ui->selectLanguage));
    }
    removeTranslators();
    applySelectedLanguage();
    return false;
}

// English loads the app file named after the new default locale, so TallyoLite_ plus en_US gives
// TallyoLite_en_US, and installs it even if the load failed. Portuguese loads Qt's own qt_pt file
// and the app file, each installed only when it loaded. Any other name installs nothing and leaves
// the untranslated texts.
void SelectLanguage::applySelectedLanguage()
{
    if (m_selectedLanguage == englishName()) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_localeName = QLocale().name();
        m_translationBaseName += m_localeName;
        TYO7_DEBUG() << "localeFileName =" << m_translationBaseName;
        m_appTranslator.load(m_translationBaseName, m_translationsFolder);
        QCoreApplication::installTranslator(&m_appTranslator);
        return;
    }
    if (m_selectedLanguage == portugueseName()) {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        m_localeName = QStringLiteral("pt_BR");
        m_translationBaseName += m_localeName;
        TYO7_DEBUG() << "localeFileName =" << m_translationBaseName;
        if (m_qtTranslator.load(QStringLiteral("qt_pt"), m_translationsFolder))
            QCoreApplication::installTranslator(&m_qtTranslator);
        if (m_appTranslator.load(m_translationBaseName, m_translationsFolder))
            QCoreApplication::installTranslator(&m_appTranslator);
    }
}

void SelectLanguage::removeTranslators()
{
    // Qt ignores the removal of a translator that is not installed, so this can run before every
    // install.
    QCoreApplication::removeTranslator(&m_qtTranslator);
    QCoreApplication::removeTranslator(&m_appTranslator);
}

void SelectLanguage::selectLanguageInList(const QString &language)
{
    showLanguage(ui->selectLanguage, language);
}

void SelectLanguage::fillLanguageList(QComboBox *list)
{
    list->addItem(englishName(), englishName());
    list->addItem(portugueseName(), portugueseName());
}

QString SelectLanguage::chosenLanguage(const QComboBox *list)
{
    return list->currentData().toString();
}

bool SelectLanguage::showLanguage(QComboBox *list, const QString &language)
{
    // Matches the item data, the untranslated English name, so the lookup does not depend on the
    // display language.
    const int index = list->findData(language);
    if (index < 0)
        return false;
    list->setCurrentIndex(index);
    return true;
}

void SelectLanguage::closeEvent(QCloseEvent *event)
{
    // Closed by its title bar before OK: nothing is stored and no language is
    // applied for this run.
    QWidget::setVisible(false);
    emit closed();
    QWidget::closeEvent(event);
}

void SelectLanguage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}
