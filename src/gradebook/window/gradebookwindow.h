#pragma once

#include "gradebook/model/igradebookloadcontrol.h"
#include "gradebook/sessionview/igradebookwindow.h"
#include "gradebook/window/gradebookwindowservices.h"
#include "gradebook/window/studentdetails.h"
#include "rollcall/carddata.h"
#include "roster/adminwizardconfig.h"
#include "roster/lmsentry.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QMultiMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class ActionList;
class Controller;
class CourseModel;
class FreezeTableWidget;
class GradebookTableWidgetItem;
class IDesignStyle;
class MultipleClickersWarning;
class MyQProgressDialog;
class QLabel;
class QMenu;
class QSettings;
class QSplashScreen;
class QStandardItemModel;
class RemoteIDFileHandler;
class SessionViewWindow;
class ICourseSettingsDialog;
class TallyoSettings;
class TallyoVariables;
class clsLectures;
class clsSession;

// The gradebook: every roster student and every unregistered voter ID
// against every stored session of the course, with course totals and class
// figures. Created once for the run; the state machine shows it, and its
// close hands control back through hidden(). It also holds the course's
// roster and registrations in the forms the gradebook's dialogs, reports,
// exports and LMS code read.
class GradebookWindow : public QMainWindow, public IGradebookLoadControl, public IGradebookWindow
{
    Q_OBJECT
    Q_PROPERTY(bool displayWin READ getDisplayWin WRITE setDisplayWin)
public:
    GradebookWindow(CourseModel *courseModel, Controller *controller, TallyoSettings *settings,
                    ICourseSettingsDialog *settingsWidget, MultipleClickersWarning *warning, QSettings *qtSettings,
                    ActionList *actionList, IDesignStyle *designStyle, TallyoVariables *variables,
                    QSplashScreen *splash, const GradebookWindowServices &services, QWidget *parent = nullptr);
    ~GradebookWindow() override;

    static constexpr int numOfFixedColumns = 5;
    static constexpr int numOfFixedRows = 4;
    static constexpr int StatusBarMessageTimeout = 60000;
    static QString LMS_Roster_Not_Found_Message;
    static QString nimboDefaultText;
    static QString nimboMaskUuidText;
    // The question-type codes and displayQuestionType come from IGradebookWindow.
    static const QString viewText;
    static const QString possiblePointsText;
    static const QString averagePointsText;
    static const QString averagePercentText;
    static const QString absenceText;
    static QMap<QString, QString> studentOfficialIDToInternalIDMap;
    static QMap<QString, QString> studentInternalIDToOfficialIDMap;

    // Read by the loading thread between session files.
    bool keepLoading() const override { return m_keepLoading.load(); }

    bool getDisplayWin() const { return displayWin; }
    // The session view the "View" cells open.
    IGradebookSessionView *sessionView() const { return m_services.sessionView; }
    void setDisplayWin(bool value);

    void updateTableData() override;
    void updateStatusBar(const QString &message, const QString &labelText, int timeoutMs);
    // The application identity; the LMS registration search reads its version from it.
    TallyoVariables *getTallyoVariables() const { return m_variables; }
    AdminWizardConfig getAdminWizardConfig(unsigned &index);
    bool getUploadZeroAsZero() const;
    bool getUploadAbsentAsZero() const;
    static QStringList getHeaderLabels();
    QStringList getHorizontalHeaderLabelsSession(QList<bool> &flags);
    void updateHorizontalHeader();
    void setHorizontalHeaderLabels(const QStringList &titles, const QList<bool> &flags);
    bool doLmsSyncAndCheck();

    // Table load.
    bool loadTableData(bool noRosterAlert);
    bool loadTableDataWork();
    void clearLoadTableDataWork();
    // The bar's value while the sessions load, and the row step.
    static int sessionLoadProgress(int filesReached, int liveFiles);
    static float rowStepFor(int liveFiles, int rows);
    // The longest wait for the loader's next file before the window
    // processes events anyway (200 ms by default).
    void setLoadPollIntervalMs(int ms) { m_loadPollIntervalMs = ms; }
    bool isLoadRunning() const { return m_loadRunning; }
    // How long the last complete load spent on the main thread after the
    // sessions were loaded (the rows).
    qint64 lastRowPhaseMs() const { return m_lastRowPhaseMs; }

    // Roster and registrations.
    // Reloads the roster and registrations; false only when a running table load was being stopped.
    bool loadRosterAndRegistration();
    const QStringList &getUniqueUnRegisteredList();
    const QStringList &getCachedUniqueUnRegisteredList() const { return uniqueUnRegisteredList; }
    const QMap<QString, QString> &getClickerIDMap() const;
    QStringList getUniqueStudentRemoteIDs() const;
    void setItem(int row, int column, GradebookTableWidgetItem *item);
    bool checkRosterFile();
    QString getCurrentCoursePath() const;
    QString getCurrentCourseName() const;
    const QMap<int, StudentDetails::StudentInfo> &getStudentRoster() const { return studentRoster; }
    const QMap<QString, QStringList> &getStudentFirstLastNameToStudentIDListMap() const
    {
        return studentFirstLastNameToStudentIDListMap;
    }
    const QMap<QString, bool> &getStudentFirstNameMap() const { return studentFirstNameMap; }
    const QMap<QString, bool> &getStudentLastNameMap() const { return studentLastNameMap; }
    const QStringList &getUniqueLectureClickerIDList() const;
    const QMap<QString, CardData> &getStudentInfo() const { return m_studentCards; }
    const QMap<QString, QStringList> &getStudentClickerIDList() const { return studentClickerIDList; }
    bool ifNotExistingThenAppendRemoteID(const QMap<QString, QString> &pairs);
    bool updateRemoteIDFile(const QString &remoteID, const QString &student);

    // Cell values.
    QString getPossiblePointsContent(int column, QString text, int sessionIndex);
    QString getAveragePointsContent(int column, QString text, int sessionIndex);
    QString getAveragePercentContent(int column, QString text, int sessionIndex);
    QString getStudentContent(int column, QString first, QString second, QString third, QString fourth,
                              int sessionIndex, double &performancePoints, double &participationPoints, bool &flag);
    static QString pickOneClickerIDPerStudent(const QStringList &ids, const QStringList &distinctIds,
                                              const clsSession *session);
    static int firstIndexOfSearchBackward(const QStringList &list, const QString &text);
    QString pickOneClickerIDPerStudent(clsSession *session, QString studentID, QString fallback);

    // The session view and the clicker-ID dialogs the window opens; a missing
    // session view is replaced by the window's own.
    void setServices(const GradebookWindowServices &services) { m_services = services; }

    // Where the user guide and help pages go; tests replace the opener.
    void setUrlOpener(std::function<void(const QUrl &)> opener) { m_urlOpener = std::move(opener); }
    // How the roster import picks its file; tests replace the file dialog.
    void setRosterFileChooser(std::function<QString(QWidget *, const QString &)> chooser)
    {
        m_rosterFileChooser = std::move(chooser);
    }

    QStandardItemModel *tableModel = nullptr;
    FreezeTableWidget *gradebookTable = nullptr;
    QLabel *statusLabel = nullptr;
    MyQProgressDialog *progressDialog = nullptr;
    bool displayWin = false;
    QString courseTitle;
    RemoteIDFileHandler *remoteIDFileHandler = nullptr;
    clsLectures *lectures = nullptr;
    unsigned adminWizardIndex = 0;
    AdminWizardConfig adminWizardConfig;

    QMultiMap<QString, GradebookTableWidgetItem *> tableRowItems;

    QMap<int, StudentDetails::StudentInfo> studentRoster;
    QMap<QString, QStringList> studentClickerIDList;
    QMap<QString, QStringList> studentLoanClickerIDMap;
    QMap<QString, QStringList> studentFirstLastNameToStudentIDListMap;
    QMap<QString, bool> studentFirstNameMap;
    QMap<QString, bool> studentLastNameMap;
    QMap<QString, QStringList> studentSessionClickerIDMap;
    QStringList unregisteredRemoteIDList;
    QStringList unregisteredCloudIDList;
    QStringList studentDisplayNameList;
    QStringList studentLastNameList;
    QStringList studentFirstNameList;
    QStringList studentIDList;
    QStringList uniqueUnRegisteredList;
    QList<LMSEntry> sortedRoster;

signals:
    void hidden();

public slots:
    void setVisible(bool visible) override;
    void handleOneSessionLoaded();
    void handleAllSessionsLoaded();
    void handleRosterImport_Action();
    void actionVideo_TutorialsRequest();
    void actionCustomer_SupportRequest();
    void actionDownloadsRequest();
    void actionUser_GuideRequest();
    void actionTallyo_HelpRequest();
    void statusBarMessageChanged(const QString &message);
    void courseNameEdited(const QString &name);
    void itemClicked(const QModelIndex &index);
    void onSettingChanged(bool force);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    void retranslateUi();
    void retranslate();
    void setUpProgressDialog();
    void clearStatusBarMessage();
    void reload();
    // The gradebook stands aside while its session view is shown.
    void pairWithSessionView(bool sessionViewShown);
    void openAddress(const QString &address);
    QString helpHost() const;
    void emptyModel();
    void freeRowBlocks();
    void rosterFirstPass(const LMSEntry &student, QStringList *registered);
    void rosterSecondPass(const LMSEntry &student);
    void clearSecondPassMembers();
    bool stopLoad();
    void findUnregisteredIDs(const QStringList &registered);
    void rescoreSessions();
    void fillFixedRows(int columns);
    bool fillIdAndStudentRows(int columns, float rowStep, int base);
    void fillRow(int row, int columns, const QString &first, const QString &second, const QString &third,
                 bool familyC, bool registered);
    void finishLoad();

    // Cell helpers.
    QString getStudentName(const QString &first, const QString &second, const QString &third) const;
    QString getStudentCourseAverage(const QString &first, const QString &second, const QString &third, bool &flag);
    QString getStudentSessionPoints(const QString &first, const QString &second, const QString &third,
                                    int sessionIndex, double &performancePoints, double &participationPoints);
    clsSession *sessionAt(int sessionIndex) const;
    QString scored(clsSession *session, const QString &id, double &performancePoints, double &participationPoints,
                   bool log) const;

    struct Form;
    Form *ui = nullptr;
    Controller *m_controller;
    TallyoSettings *m_settings;
    ICourseSettingsDialog *m_settingsWidget;
    MultipleClickersWarning *m_warning;
    QSettings *m_qtSettings;
    ActionList *m_actionList;
    IDesignStyle *m_designStyle;
    TallyoVariables *m_variables;
    QSplashScreen *m_splash;
    GradebookWindowServices m_services;
    // The one session view, built here unless the services bring one.
    std::unique_ptr<SessionViewWindow> m_ownSessionView;
    std::atomic<bool> m_keepLoading{false};
    QMap<QString, CardData> m_studentCards;
    int m_loadPollIntervalMs = 200;
    qint64 m_lastRowPhaseMs = 0;
    QHash<clsSession *, double> m_sessionAverages;
    QHash<clsSession *, QMap<QString, QStringList>> m_loanMaps;
    bool m_loadRunning = false;
    bool m_reloadAfterLoad = false;
    bool m_clearAfterLoad = false;
    std::function<void(const QUrl &)> m_urlOpener;
    std::function<QString(QWidget *, const QString &)> m_rosterFileChooser;
};
