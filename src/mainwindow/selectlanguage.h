#pragma once

#include <QString>
#include <QTranslator>
#include <QWidget>

class QApplication;
class QCloseEvent;
class QComboBox;
class QSettings;
class QShowEvent;
class QSplashScreen;
class TallyoSettings;
class TallyoVariables;
namespace Ui {
class SelectLanguage;
}

// Chooses the interface language (English or Brazilian Portuguese) and
// installs its translations: shown at start-up on the first launch of a
// build or when the instructor asked for it, otherwise it only applies the
// stored language. The General settings page switches languages through it.
class SelectLanguage final : public QWidget
{
    Q_OBJECT
public:
    SelectLanguage(QApplication *application, QSettings *qtSettings, TallyoSettings *settings,
                   TallyoVariables *variables, QSplashScreen *splashScreen, QWidget *parent);
    ~SelectLanguage() override;

    // Applies the stored language (or the computer's). Always false.
    bool setupLocaleFromSettings();
    // Applies and stores the language chosen in the list. Always false.
    bool setupLocaleFromUI();
    bool thisBuildFirstTimeLaunched();

    QString localeName() const { return m_localeName; }
    QString buildMarker() const { return m_buildMarker; }
    QString defaultLanguage() const { return m_defaultLanguage; }
    // The computer's locale name the default language is taken from; tests
    // set it before anything is applied.
    void setSystemLocaleName(const QString &name);

    // A language list: each language under the English name the settings
    // store, untranslated, which is also its item data.
    static void fillLanguageList(QComboBox *list);
    // The stored name of the list's current language.
    static QString chosenLanguage(const QComboBox *list);
    // Makes the language with that stored name current; false when the list lacks it.
    static bool showLanguage(QComboBox *list, const QString &language);

signals:
    void closed();

public slots:
    void setVisible(bool visible) override;
    void clickOkButton();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applySelectedLanguage();
    void removeTranslators();
    void selectLanguageInList(const QString &language);

    Ui::SelectLanguage *ui;
    QApplication *m_application;
    QSettings *m_qtSettings;
    TallyoSettings *m_settings;
    TallyoVariables *m_variables;
    QSplashScreen *m_splashScreen;
    QTranslator m_qtTranslator;
    QTranslator m_appTranslator;
    QString m_selectedLanguage;
    QString m_translationsFolder;
    QString m_localeName;
    QString m_translationBaseName;
    QString m_defaultLanguage;
    QString m_buildMarker;
};
