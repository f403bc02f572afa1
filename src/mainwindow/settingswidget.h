#pragma once

#include "settings/icoursesettingsdialog.h"

#include <QDialog>

class BaseDisplayPage;
class GeneralPage;
class IInstructorRegistration;
class IInstructorRegistrationPage;
class INimboManager;
class IVuManager;
class LMSRegistrationPage;
class MainWindow;
class NimboPollingPage;
class PollingPage;
class QCloseEvent;
class QDialogButtonBox;
class QEvent;
class QKeyEvent;
class QMessageBox;
class QPushButton;
class QTabWidget;
class ResultsPage;
class RollCallRegistrationPage;
class ScoringPage;
class SelectLanguage;
class TallyoSettings;
class TallyoVariables;
class TallyoVuPage;

// The "Course Settings" dialog: one tab per group of settings, Save and
// Cancel. Opening reloads every page from the settings store; Save has the
// pages store their values in turn, writes the course's config.csv and
// announces the change. While a frequency scan runs the dialog cannot be
// saved, cancelled or closed.
class SettingsWidget final : public QDialog, public ICourseSettingsDialog
{
    Q_OBJECT
    Q_PROPERTY(unsigned int scanStatus READ getScanStatus WRITE setScanStatus)
    Q_PROPERTY(unsigned int mode READ getMode WRITE setMode)

public:
    // The pages are built on first use (the first opening, or one of these
    // calls), not with the dialog: nothing needs them while the application starts.
    NimboPollingPage *mobilePage();
    LMSRegistrationPage *gradebookPage();
    RollCallRegistrationPage *rollCallPage();
    int gradebookTabIndex() override;
    void noteLmsChanged() override { m_lmsChanged = true; }
    // Null without an instructor registration.
    IInstructorRegistrationPage *registrationPage();
    // `neighbourWindow` is the polling toolbar: the dialog sits below it and
    // disables it while open. The web-voting and cloud managers and the
    // instructor registration may be null.
    SettingsWidget(TallyoSettings *settings, TallyoVariables *variables, MainWindow *mainWindow,
                   IVuManager *vuManager, INimboManager *nimboManager, SelectLanguage *languageSelector,
                   IInstructorRegistration *registration, QWidget *neighbourWindow, QWidget *parent = nullptr);
    ~SettingsWidget() override;

    void hideSettingsWindow();
    void setNeighbourWindow(QWidget *neighbourWindow);
    // Builds the pages if need be and reloads them from the settings store.
    void updateFormValues();
    void setVisible(bool visible) override;
    // Asks the instructor registration to send its record again, through
    // sendAndSaveRegistrationRequested().
    void sendAndSaveInSeparateThread();
    void setScanStatus(unsigned int status);
    unsigned int getScanStatus() const { return m_scanStatus; }
    void setMode(const unsigned int &mode);
    unsigned int getMode() const { return m_mode; }
    // The web-voting page; nothing creates it, so it stays null in the application.
    TallyoVuPage *tallyoVuPage() const { return m_tallyoVuPage; }
    // Takes the page over (deleted with the dialog).
    void setTallyoVuPage(TallyoVuPage *page) { m_tallyoVuPage = page; }
    // Emits scanNeededSignal() while the toolbar is in front and both
    // letters are 'A' to 'D'.
    void scanNeeded();
    // The first (1) or second (2) frequency letter; 0 for anything else.
    char getHotFreq(const unsigned int &which) const;
    void checkForErrors();
    void updateLMSModel();
    void setDefaultSizeAndPosition();
    // Does nothing: the frame's texts are those of the language it was built in.
    void retranslate();

    // The frequency pair the General page last chose.
    char m_firstFrequency = 'A';
    char m_secondFrequency = 'A';
    // Set by the General page while the course-name field holds a refused name.
    bool m_courseNameError = false;
    // Cleared before the pages save: set by the General page when the
    // instructor's remote ID changed, and by the Gradebook page when the
    // course's LMS type changed. Either has the registration sent again.
    bool m_instructorRemoteChanged = false;
    bool m_lmsChanged = false;
    QWidget *m_neighbourWindow = nullptr;

signals:
    void scanNeededSignal();
    // The instructor registration's sendAndSaveInSeparateThread(false, false).
    void sendAndSaveRegistrationRequested();

public slots:
    void displaySettingsWindow(bool bSetTabIndex = false, int index = 1) override;

private slots:
    void saveClicked();
    void cancelClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The frame's own texts (tab titles, buttons, course warning), translated
    // once when the dialog is built; the pages come later, on first need.
    struct FrameTexts {
        QString general, registration, gradebook, rollCall, toolbar, scoring, results, baseDisplay, mobile;
        QString save, cancel, courseWarning;
    };
    static FrameTexts frameTextsInTheCurrentLanguage();
    void applyFrameTexts();
    void ensurePages();
    void createPages(MainWindow *mainWindow, IVuManager *vuManager);
    void insertTabs();
    void setUpButtons();
    bool savePages();
    // Writes config.csv of the current course; false, after telling the
    // user, when it could not be written.
    bool writeCourseSettings();
    void closeWithoutSaving();
    bool isNeighbourShown() const;
    void moveTab(int step);

    TallyoSettings *m_settings;
    TallyoVariables *m_variables;
    MainWindow *m_mainWindow;
    IVuManager *m_vuManager;
    INimboManager *m_nimboManager;
    SelectLanguage *m_languageSelector;
    IInstructorRegistration *m_registration;
    QTabWidget *m_tabWidget = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    GeneralPage *m_generalPage = nullptr;
    IInstructorRegistrationPage *m_registrationPage = nullptr;
    PollingPage *m_pollingPage = nullptr;
    ScoringPage *m_scoringPage = nullptr;
    ResultsPage *m_resultsPage = nullptr;
    BaseDisplayPage *m_baseDisplayPage = nullptr;
    // Built only when the mobile tab is on and a cloud manager is given.
    NimboPollingPage *m_mobilePage = nullptr;
    LMSRegistrationPage *m_lmsPage = nullptr;
    RollCallRegistrationPage *m_rollCallPage = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QMessageBox *m_courseWarningBox = nullptr;
    unsigned int m_mode = 0;
    TallyoVuPage *m_tallyoVuPage = nullptr;
    unsigned int m_scanStatus = 0;
    FrameTexts m_frameTexts;
};
