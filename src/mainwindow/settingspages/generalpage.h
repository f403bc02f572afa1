#pragma once

#include <QString>
#include <QWidget>

class BeepRegExpValidator;
class IVuManager;
class MainWindow;
class QEvent;
class QShowEvent;
class SelectLanguage;
class SettingsWidget;
class TallyoIdValidator;
class TallyoSettings;
namespace Ui {
class GeneralPage;
}

// The "General" tab: course name (renamed at once), instructor remote ID,
// welcome message, the two frequency letters with the scan status,
// the frequency alert, the interface language and App Nap.
class GeneralPage final : public QWidget
{
    Q_OBJECT
public:
    GeneralPage(TallyoSettings *settings, IVuManager *vuManager, MainWindow *mainWindow,
                SelectLanguage *languageSelector, SettingsWidget *frame);
    ~GeneralPage() override;

    void setDefaultValues();
    void retrieveSettings();
    // False, with a message, while the remote ID is not usable.
    bool saveSettings();
    bool hasCourseFocus() const;
    void scanLayout(unsigned int status);
    void retranslate();

    bool isRemoteInvalid() const { return m_invalidRemote; }
    // The course-name pattern, open to tests and to the course dialogs.
    static QString courseNamePattern();
    static QString welcomePattern();

public slots:
    bool editCourseName();
    void validateRemote(QString text);
    void changedFrequency1(int id);
    void changedFrequency2(int id);
    void changedLanguage(QString language);
    void showLanguageClicked(bool bChecked);
    void preventAppNapClicked(bool bChecked);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setUpSmallFont();
    void fillLanguages();
    void selectFrequency(int group, QChar letter);
    void showCourseMessage(const QString &text, const QString &style);
    bool refuseCourseName(const QString &message, const QString &fieldText);
    void markRemote(bool invalid);

    Ui::GeneralPage *ui;
    TallyoIdValidator *m_remoteValidator = nullptr;
    BeepRegExpValidator *m_welcomeValidator = nullptr;
    BeepRegExpValidator *m_courseValidator = nullptr;
    SettingsWidget *m_frame;
    TallyoSettings *m_settings;
    IVuManager *m_vuManager;
    MainWindow *m_mainWindow;
    SelectLanguage *m_languageSelector;
    bool m_invalidRemote = false;
    // The last scan status shown, shown again once the texts are translated anew.
    int m_scanStatus = -1;
};
