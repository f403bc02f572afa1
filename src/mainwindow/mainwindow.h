#pragma once

#include "instructorreg/iregistrationhost.h"
#include "mainwindow/mainwindowservices.h"

#include <QDir>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class AboutApp;
class ActionList;
class CourseModel;
class CreateCourseDialog;
class IInstructorRegistration;
class QAction;
class QListWidgetItem;
class QMessageBox;
class QPushButton;
class QSettings;
class QSplashScreen;
class TallyoOptions;
class TallyoSettings;
class TallyoVariables;
namespace Ui {
class MainWindow;
}

// The start window: the course list, the session buttons, the menus and
// the two connection indicators. The state machine shows and hides it,
// triggers three of its actions and writes its two properties.
class MainWindow final : public QMainWindow, public IRegistrationHost
{
    Q_OBJECT
    Q_PROPERTY(unsigned int scanStatus READ getScanStatus WRITE setScanStatus)
    Q_PROPERTY(bool settingsEnabled READ isSettingsEnabled WRITE setSettingsEnabled)

public:
    // A fixed underlying type: callers may pass values outside the list, which getAction refuses.
    enum ActionMenu : int { StartSession = 0, CheckForUpdates = 1, OpenGradebook = 2, StartSelfPacedSession = 3 };

    MainWindow(CourseModel *courseModel, TallyoSettings *settings, QSettings *qtSettings, ActionList *actionList,
               TallyoVariables *variables, QSplashScreen *splashScreen, const MainWindowServices &services,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    // Null, with two fatal log lines, for a value outside ActionMenu.
    QAction *getAction(MainWindow::ActionMenu which);
    void disableResultsChartShowHideAction();
    void enableResultsChartShowHideAction();
    void retranslate();

    // Course selection and switching.
    void setCourseSelected(bool selected);
    void courseChanged(const QString &name);
    void setCourseSelectedForCourseChangedPhase1(bool selected);
    void setCourseSelectedForCourseChangedPhase2(bool selected);
    void enableSpp(bool enable);
    void updateVuEnabledSetting(bool refresh);
    void updateNimboEnabledSetting(bool, bool query);

    // Renaming and course information. safeRename: 0 renamed, -1 a rename
    // failed (nothing changed), -2 the new name is taken.
    int safeRename(QString oldName, QString newName);
    int renameCourseInCourseList(QString oldName, QString newName);
    bool getAllCourseInfo(QStringList &names, QStringList &lmsTypes, QStringList &instructorRemotes) override;
    bool getAllCourseInfo(QStringList &lmsTypes);
    void setInstructorRegistritionInfo(const QString &email, const QString &firstName, const QString &lastName,
                                       const QString &institutionName, const QString &institutionId) override;

    // Connection indicators and scan status; the second arguments are unused.
    void updateUsbBaseConnectedIndicator(bool connected, unsigned int = 0);
    void updateVuEnabledIndicator(bool enabled, unsigned int = 0);
    void updateNimboEnabledIndicator(bool enabled, unsigned int = 0);
    void updateNimboBaseConnectedIndicator(bool connected, unsigned int = 0);
    void makeVuEnabledIndicatorVisible();
    void makeVuEnabledIndicatorInvisible();
    void makeUsbBaseConnectedIndicatorVisible();
    void makeUsbBaseConnectedIndicatorInvisible();
    unsigned int getScanStatus() const;
    void setScanStatus(unsigned int status);
    bool isSettingsEnabled() const;
    void setSettingsEnabled(bool enabled);
    bool getClickerVuEnabled() const;
    bool getClickerNimboEnabled() const;

    // The pause of a course switch; 2000 ms unless a test shortens it.
    void setCourseSwitchPause(unsigned long milliseconds) { m_switchPauseMs = milliseconds; }

    // The instructor registration stores itself here once it exists.
    void setInstructorRegistration(IInstructorRegistration *registration) override;
    QWidget *registrationDialogParent() override { return this; }

    // Where the companion gradebook application lives, and how it is started.
    static QString gradebookProgram();
    static QStringList gradebookArguments(const QString &workingFolder);
    // The address of a help page, after translation.
    static QUrl helpUrl(const QString &address);
    // The maker's web site and support site, over HTTPS.
    QString webSiteAddress() const;
    QString supportSiteAddress() const;

    static const QString TallyoVuEnabledText;
    static const QString TallyoVuDisabeldText;
    static const QString TallyoNimboEnabledText;
    static const QString TallyoNimboDisabeldText;
    static const QString ClickerResponsesEnabledText;
    static const QString PleaseConnectBaseText;
    static const QString WelcomeHeaderText;

signals:
    void riskAccepted();
    void riskRefused();
    void clearChartRequest();
    void showInstructorRegistration();

public slots:
    void setVisible(bool visible) override;
    void aboutApplication();

private slots:
    void settingsChanged(bool bUpdateWebEnabled = true, bool bSaveButtonClicked = false);
    void createNewCourse();
    void courseChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void actionStartSelfPacedSessionRequest();
    void actionNewAnswerKeyRequest();
    void actionOpenAnswerKeyRequest();
    void actionVideo_TutorialsRequest();
    void actionCustomer_SupportRequest();
    void actionDownloadsRequest();
    void actionUser_GuideRequest();
    void actionTallyo_HelpRequest();
    void resumeSession();
    void deleteCourse();
    void openScorvel();
    void sessionStatistics();
    void activeSessionStatistics();
    void usbBaseStatusChanged();
    void nimboBaseStatusChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Construction steps.
    void setUpFrequencyConflictBox();
    void translateFrequencyConflictBox();
    void setUpMenusAndButtons();
    void connectFormActions();
    void connectCourseSignals();
    void connectNimboSignals();
    bool chooseCourseAtStart();
    void loadServiceStateAtStart();

    // Course selection helpers.
    QString coursePath(const QString &name) const;
    void persistCourseChoice(const QString &name);
    // Writes Options.csv and tells the user when it could not be written.
    void saveSelectedCourse(const QString &name);
    void runLegacyCsvCheck();
    bool convertLegacyFiles(const QStringList &files, const QString &sessionFolder);
    void setCourseGroupA(bool selected);
    void setCourseGroupB(bool selected);
    bool sessionRuleHolds() const;
    void refreshNimboCourseState();
    void refreshVuCourseState(bool query);
    void refreshServiceStateAfterRename();

    // Course deletion helpers.
    bool confirmCourseDeletion(const QString &name);
    bool deleteCourseFromCloud();
    bool deleteCourseFromWebVoting(const QString &name);
    void warnDeletion(QWidget *parent, const QString &text);
    [[noreturn]] void failCourseMove(const QString &name);
    void removeCurrentCourseFromList();
    bool isOtherEntry(const QString &first, const QString &second) const;

    static QString translatedText(const QString &text);
    QAction *listAction(int id) const;
    void setListActionEnabled(int id, bool enabled);
    void applySessionActionsFromIndicators();
    void openHelpAddress(const QString &address);
    void showSheetBox(QMessageBox &box);

    CourseModel *m_courseModel = nullptr;
    TallyoSettings *m_settings = nullptr;
    std::unique_ptr<TallyoOptions> m_options;
    QSettings *m_qtSettings = nullptr;
    ActionList *m_actionList = nullptr;
    TallyoVariables *m_variables = nullptr;
    QSplashScreen *m_splashScreen = nullptr;
    MainWindowServices m_services;
    std::unique_ptr<Ui::MainWindow> m_ui;
    QDir m_classesFolder;
    unsigned int m_scanStatus = 0;
    bool m_courseSelected = false;
    bool m_courseListChanging = false;
    bool m_nimboCourseEnabled = false;
    QMessageBox *m_frequencyConflictBox = nullptr;
    QPushButton *m_changeFrequenciesButton = nullptr;
    QStringList m_courseNames;
    bool m_noCourses = false;
    QStringList m_noCourseLines;
    CreateCourseDialog *m_createCourseDialog = nullptr;
    std::unique_ptr<AboutApp> m_aboutApp;
    bool m_settingsEnabled = false;
    bool m_vuEnabledShown = false;
    // Untranslated text of the mobile lamp's label: the web-voting or the
    // cloud text, whichever update came last.
    QString m_mobileLabelSource;
    bool m_nimboEnabledShown = false;
    bool m_usbBaseConnectedShown = false;
    bool m_nimboBaseConnected = false;
    QListWidgetItem *m_lastCourseItem = nullptr;
    QString m_registrationEmail;
    QString m_registrationFirstName;
    QString m_registrationLastName;
    QString m_registrationInstitutionName;
    QString m_registrationInstitutionId;
    QString m_welcomeName;
    int m_nameLabelWidth = 0;
    bool m_firstShow = true;
    IInstructorRegistration *m_instructorRegistration = nullptr;
    unsigned long m_switchPauseMs = 2000;
};
