#pragma once

#include "gradebook/window/studentdetails.h"
#include "rollcall/carddata.h"
#include "roster/adminwizardconfig.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QStringList>

#include <functional>

namespace Ui {
class SyncLMS;
}
class ActionList;
class ClsRegistrationDownload;
class Controller;
class GradebookWindow;
class LMSIntegrator;
class QMessageBox;
class QTimer;
class TallyoSettings;
class TallyoVariables;
class TallyoVuManager;
class TransmissionReport;
class UploadSessionData;
class WebRegistration;

// The gradebook's synchronisation with the course's LMS: downloads the
// roster (then pairs the remotes that voted but belong to nobody with roster
// students) and uploads session scores, showing the progress in one small
// dialog. One object lives for the whole run; a run in progress is never
// started twice.
class SyncLMS final : public QDialog
{
    Q_OBJECT
public:
    enum SyncAction { DownloadRoster = 0, UploadScores = 1 };

    // How a log-in dialog ended.
    struct LoginOutcome {
        bool cancelled = false;
        bool loggedOut = false;
    };
    // Runs the log-in dialog of an LMS type ("BB", "CANVAS", "D2L", "MOODLE",
    // "SAKAI") modally; `forDialog` is the connector the dialog fills, or null.
    using LoginRunner = std::function<LoginOutcome(const QString &type, LMSIntegrator *forDialog)>;
    // Builds the connector of an LMS type, parented to `parent`; null for an unknown type.
    using ConnectorFactory = std::function<LMSIntegrator *(const QString &type, QObject *parent)>;

    static const QString LmsUploadScoreWarningAlertText;
    static constexpr int UploadScoresStudentChunkSize = 1;

    SyncLMS(TallyoVuManager *vuManager, UploadSessionData *uploadSessionData, ActionList *actionList,
            TallyoSettings *settings, TallyoVariables *variables, GradebookWindow *gradebookWindow,
            Controller *controller = nullptr);
    ~SyncLMS() override;

    bool doLmsSyncAndCheck(int action);
    bool doLmsSyncAndCheckForDownloadRoster();
    bool doLmsSyncAndCheckForUploadScores();

    // A run is on the stack, registration lookups are waiting or an upload
    // is sending; a new start then only brings the dialog to the front.
    bool runInProgress() const;

    // Test seams: the lookup client (owned), the log-in dialogs and the
    // connectors; an empty function restores the real ones.
    void setRegistrationClient(ClsRegistrationDownload *client);
    ClsRegistrationDownload *registrationClient() const { return registrationDownload; }
    WebRegistration *matchingDialog() const { return webRegistration; }
    TransmissionReport *report() const { return transmissionReport; }
    void setLoginRunner(LoginRunner runner) { m_loginRunner = std::move(runner); }
    void setConnectorFactory(ConnectorFactory factory) { m_connectorFactory = std::move(factory); }
    LMSIntegrator *currentConnector() const { return connector; }
    QString headerText() const;
    QString detailText() const;
    QString buttonText() const;
    bool progressShown() const;
    int progressValue() const;
    int progressMaximum() const;
    bool isRosterProcessed() const { return rosterProcessed; }
    bool isRegistrationSyncDone() const { return registrationSyncDone; }
    bool lookupsActive() const { return m_lookupsActive; }
    QTimer *lookupTimer() const { return timer; }

signals:
    void onSyncNationalRegistrationStarted(QList<QString> unregisteredRemoteIDList);
    void onSyncNationalRegistrationCompleted();

public slots:
    void displaySyncRosterWindow();
    void displaySyncScoresWindow();
    void startedRosterDownload();
    void receivedRosterData(QString pVarTotalStudents);
    void processedStudentRoster(QString pVarCurrentPage, QString pVarMaxPages, QString pVarCurrent, QString pVarMax);
    void processRosterCompleted(QList<QString> unregisteredRemoteIDList);
    void syncNationalRegistrationStarted(QList<QString> unregisteredRemoteIDList);
    void syncNationalRegistrationCompleted();
    void CustomMessage(QString pVarHdrMessage, QString pVarMessageDetail);
    void startUploadingScores();
    void noScoresToUpload();
    void completedGradesUpload(QList<QStringList> errorList);
    void errReturnedGradesUpload(QNetworkReply::NetworkError errorCode, QString errorStr);
    void abortSync();
    void downloadRegistrationDone(int success);
    void timerTimeOut();

private:
    enum class RosterEnding { Done, Cancelled, NotStarted };

    // Roster pass.
    RosterEnding automaticRoster(const QString &type, const QStringList &courseParts,
                                 const QStringList &sectionParts, bool &result);
    RosterEnding loginRoster(const QString &type, const QStringList &sectionParts, bool courseMapped, bool &result);
    void fillFromPreset(LMSIntegrator *lms, const QString &type);
    void connectRosterSignals(LMSIntegrator *lms);
    void showValidationError(const QString &text);
    void reloadGradebook();
    static bool isPluginType(const QString &type);
    static bool isKnownType(const QString &type);

    // Registration pass.
    void nextLookup(bool atOnce);
    void matchRegistrations();
    bool matchByStudentId(const QStringList &remotes, const QStringList &students);
    bool matchByFullName(const QStringList &remotes, const QStringList &students, const QStringList &lastNames,
                         const QStringList &firstNames);
    void matchByPartOfName(const QStringList &remotes, const QStringList &students, const QStringList &lastNames,
                           const QStringList &firstNames);
    void registerChosenPairing();
    void registerRemote(const QString &remote, const QString &student);
    void endLookups();

    // Upload.
    bool prepareUpload(bool mayRetry);
    bool automaticUploadLogin(const QString &type);
    void connectUploadSignals();
    void triggerUploadPicker();
    void sendNextUploadRequest();
    void setSyncScoresEnabled(bool enabled);

    // Display.
    void setButtonText(const QString &text);
    void clearDisplay();
    void bringToFront();
    // Server and connector texts reach the instructor as they are, never as markup.
    static void showAsPlainText(QMessageBox &box);
    // A text formatted first and then looked up whole in the catalogue, which
    // leaves it as written unless the catalogue holds that very text.
    static QString translatedWhole(const QString &formatted);
    // "Student %1 of %2" of the upload, formatted and then looked up whole.
    QString studentOf(int position) const;
    LMSIntegrator *createConnector(const QString &type);
    LoginOutcome runLogin(const QString &type, LMSIntegrator *forDialog);
    // The real log-in dialog of the type.
    LoginOutcome runLoginDialog(const QString &type, LMSIntegrator *forDialog);

    Ui::SyncLMS *ui = nullptr;
    TallyoVuManager *vuManager;
    UploadSessionData *uploadSessionData;
    ActionList *actionList;
    TallyoSettings *settings;
    TallyoVariables *variables;
    GradebookWindow *gradebookWindow;
    ClsRegistrationDownload *registrationDownload = nullptr;
    WebRegistration *webRegistration = nullptr;
    QMap<int, QStringList> uploadTable;
    QMap<int, QStringList> uploadSessionDetails;
    QString uploadCourseId;
    bool loggedOut = false;
    int uploadPosition = 0;
    int uploadStudentCount = 0;
    int uploadChunkSize = 0;
    bool loginCancelled = false;
    QString coursePath;
    QString courseName;
    QMap<int, StudentDetails::StudentInfo> studentRoster;
    QMap<QString, QStringList> studentsByName;
    QMap<QString, bool> firstNames;
    QMap<QString, bool> lastNames;
    QMap<QString, QString> clickerIdMap;
    QStringList unregisteredIds;
    QStringList pendingIds;
    int pendingIdIt = 0;
    QMap<QString, CardData> studentInfo;
    QMap<QString, QStringList> studentClickerIds;
    QString currentClickerId;
    QStringList unregisteredRemoteIds;
    QStringList remoteIdQueue;
    int remoteIdQueueIt = 0;
    bool registrationSyncDone = false;
    LMSIntegrator *connector = nullptr;
    AdminWizardConfig connection;
    unsigned int connectionIndex = 0;
    TransmissionReport *transmissionReport = nullptr;
    QList<QStringList> uploadErrorList;
    bool rosterProcessed = false;
    QTimer *timer = nullptr;
    int registrationNumber = 0;
    int registrationTotal = 0;

    LoginRunner m_loginRunner;
    ConnectorFactory m_connectorFactory;
    // Flows of this object now on the call stack.
    int m_runDepth = 0;
    bool m_lookupsActive = false;
    bool m_uploadActive = false;
    bool m_writeWarned = false;
};
