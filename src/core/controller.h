#pragma once

#include "core/errresp.h"
#include "core/votebasetypes.h"
#include "core/webservercourse.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <mutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <string>

class ActionList;
class ICoreSettings;
class IPollingToolbarStyles;
class IScreenshot;
class ISppProgress;
class IVoteSession;
class IVoteSessionStack;
class NimboQuestion;
class QTimer;
class SessionsParameters;
class TallyoInterface;
class INimboManager;
class TallyoNimboSettings;
class IVuManager;
class TallyoVuSettings;

// The hub between the application's workflow and the registered vote bases.
// It fans session, poll, course and account operations out to the bases (all
// of them or those of one type, in ascending base index), merges their
// connection signals into one set, and owns question numbering and the
// status sequence of each poll. Main thread only, except the three
// registration calls, which the background registration sends make from
// their own threads: they read the cloud bases through nimboBasesSnapshot().
class Controller : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool session READ getSession WRITE setSession)
    Q_PROPERTY(bool polling READ getPolling WRITE setPolling)
public:
    enum ConnectionState { Disconnected = 0, Found = 1, Connected = 2 };

    static const int NIMBO_KeepConnectionAliveCycle = 2000;
    static QString NIMBO_EmailInvalidInlineMessage;
    static QString NIMBO_CouldNotConnectToNimboInlineMessage;
    static QString NIMBO_CredentialsInvalidInlineMessage;
    // Translates the account messages in the language in force. The Controller
    // calls it once, when it is built at start-up.
    static void translateMessages();

    // The managers are only kept; main introduces the Controller to them
    // (injectController) once it exists.
    Controller(ICoreSettings *settings, IVoteSessionStack *voteSessionStack, SessionsParameters *sessionsParameters,
               IVuManager *vuManager, INimboManager *nimboManager, ActionList *actionList,
               IPollingToolbarStyles *toolbar, QObject *parent = nullptr);
    ~Controller() override;

    // Registry and connection state.
    void addBaseInterface(TallyoInterface *base);
    void addRemoteBase(TallyoInterface *base);
    void addWebBase(TallyoInterface *base);
    void addNimboBase(TallyoInterface *base);
    void addMockBase(TallyoInterface *base);
    void reInitiate();
    void setWebCourseEnabled(const bool &enabled);
    void setNimboCourseEnabled(const bool &enabled);
    void setNimboBaseConnected();
    unsigned int getBaseFirmwareVersion();
    bool usbBaseTakesSelfPacedQuizzes() const;
    bool checkNetworkConnectionWithVuServer(bool pureCheck);
    bool checkNetworkConnectionWithNimboServer(bool pureCheck);
    bool checkVuSession();
    void clearWebBasePingFailed();
    bool getWebBasePingFailed() const { return webPingFailedFlag; }
    void clearNimboBasePingFailed() { nimboPingFailedFlag = false; }
    bool getNimboBasePingFailed() const { return nimboPingFailedFlag; }
    void forceStopPolling();
    int getNewBaseQuestionNumber(const BaseIdx &idx);
    int getLastBaseQuestionNumber(const BaseIdx &idx) const;
    void setLastBaseQuestionNumber(const BaseIdx &idx, int number);
    // Attempts per base of the server connection check (3).
    void setNetworkCheckTries(int tries) { networkCheckTries = tries; }

    // Class session, polls, roll call and device operations.
    void openSession(ErrResp &resp);
    void startVoteSession(IScreenshot *screenshot);
    void startSppVoteSession(IScreenshot *screenshot, ISppProgress *progress);
    void sendScreenshot(IScreenshot *screenshot);
    void closeSession();
    void startRollCall();
    void stopRollCall();
    void startCaptureBaseCode();
    void stopCaptureBaseCode();
    void setStartSppRequest(int numOfQuestions, int quizId, const QString &answerKeyPath, int duration);
    void incrementSppQuizID();
    void emitSppDurationUpdatedSignal(int duration);
    QString keepConnectionAlive(const QString &user, const QString &password, ErrResp &resp);
    int getLastVoteSessionID();
    void sendInfoToBases(const QString &text, int line);
    void closeBaseActivities();
    void scanFrequencies(char first, char second, bool scan);
    void changeFrequencies(char first, char second, const std::string &remoteId);
    // Delays of the finish after a stop (1000 ms) and after roll call (3000 ms).
    void setFinishDelays(int afterStopMs, int afterRollCallMs);
    // The longest a stopped poll waits for the bases' last fetches before it
    // finishes anyway (15 s by default).
    void setFinalFetchWait(int ms);

    // Web and cloud course and roster operations.
    bool getRegisteredForWebClickerId(const QString &webClickerId, QString &studentId, QString &lastName,
                                      QString &firstName, QString &middleName, TallyoVuSettings *vuSettings);
    bool getRegisteredForWebClickerId(const QString &webClickerId, const QString &studentId,
                                      const QString &lastName, const QString &firstName, const QString &middleName,
                                      TallyoVuSettings *vuSettings);
    bool askListCourses(CourseList &courses, QStringList &instrDetails, bool askInstrDetails);
    bool askOneCourseInfo(CourseList &courses, QStringList &instrDetails, bool askInstrDetails);
    bool askOneNimboCourseInfo(CourseList &courses, QStringList &instrDetails, ErrResp &resp, bool askInstrDetails);
    bool askRequestDeleteNimboCourse(QStringList &instrDetails, ErrResp &resp, bool askInstrDetails);
    QString askOneNimboCourseRoster(QStringList &instrDetails, bool askInstrDetails, ErrResp &resp);
    QObject *getNimboCourseRosterHttpTransport();
    // The cloud bases' course lists; true when one of them lists the current course.
    bool askListNimboCourses(CourseList &courses, QStringList &instrDetails, bool askInstrDetails);
    // The last cloud base's session transport (null without a cloud base).
    QObject *getNimboSessionHttpTransport();
    QStringList askInstrDetails();
    QStringList getUnivList(const QString &postalCode, TallyoVuSettings *vuSettings);
    // The older cloud registration dialog's lookups: they ask no base.
    QStringList getUnivList(const QString &postalCode, TallyoNimboSettings *dialog);
    bool getRegisteredForNimboClickerId(const QString &remoteId, const QString &studentId, const QString &lastName,
                                        const QString &firstName, const QString &middleName,
                                        TallyoNimboSettings *dialog);
    bool getRegisteredForNimboClickerId(const QString &remoteId, QString &studentId, QString &lastName,
                                        QString &firstName, QString &middleName, TallyoNimboSettings *dialog);
    bool registerCourse(const QString &courseName);
    bool deleteWebCourse(const QString &courseName);
    bool renameWebCourse(const QString &oldName, const QString &newName);
    void startNoneSpp();
    void startSpp();

    // Cloud account, profile, registration and question operations.
    QString login(const QString &email, const QString &password, ErrResp &resp);
    // Forgets the cloud account's login; the account's sign-out calls it.
    void clearCloudLogin();
    bool hasCloudLogin() const { return !m_loginEmail.isEmpty() || !m_loginPassword.isEmpty(); }
    QJsonArray getCourseDisciplines(ErrResp &resp);
    QString instructorAccountCreation(const QUuid &institutionId, const QString &discipline,
                                      const QString &firstName, const QString &lastName, const QString &email,
                                      const QString &password, ErrResp &resp);
    QString createWebCourse(WebServerCourse &course, ErrResp &resp);
    bool searchInstitutions(QJsonObject &result, const QString &text, ErrResp &resp);
    QString getInstructorProfile(QJsonObject &profile, ErrResp &resp);
    QString setInstructorProfile(QJsonObject &profile, ErrResp &resp);
    QString passwordReset(QJsonObject &request, ErrResp &resp);
    QString updatePassword(QJsonObject &request, ErrResp &resp);
    QString sendCorrectAnswer(const QString &answer, const VoteSessionID &questionNumber, QUuid sessionUuid,
                              NimboQuestion *question, bool flag);
    QString sendDeleteQuestion(NimboQuestion *question, ErrResp &resp);
    QString sendDeleteSession(QUuid sessionUuid, ErrResp &resp);
    QString createInstructorRegistrationRecord(const QJsonObject &record, const QString &text, bool flag,
                                               ErrResp &resp, bool secondFlag);
    QString updateInstructorRegistrationRecord(const QJsonObject &record, const QString &text, bool flag,
                                               ErrResp &resp, bool secondFlag);
    QString getInstructorRegistrationServerTime(QJsonObject &result, bool flag, ErrResp &resp, bool secondFlag);
    // Reads a cloud reply; true when the call succeeded. Sets m_errorCode and m_errorDesc.
    bool parseErrorResponse(QString reply, const ErrResp &resp);

    bool getSession() const { return session; }
    void setSession(bool value) { session = value; }
    bool getPolling() const { return polling; }
    void setPolling(bool value) { polling = value; }
    int getUsbBaseState() const { return usbBaseState; }
    int getWebBaseState() const { return webBaseState; }
    int getNimboBaseState() const { return nimboBaseState; }
    QTimer *getKeepAliveTimer() const { return keepAliveTimer; }

    // Read by the cloud dialogs right after parseErrorResponse.
    int m_errorCode = 0;
    QString m_errorDesc;
    SessionsParameters *sessionsParameters;
    bool webCourseEnabled = false;
    bool nimboCourseEnabled = false;
    bool nimboUsable = true;
    bool sppStartPending = false;
    int sppQuizID = 255;
    QString sppAnswerKeyPath;
    bool sppStopAlertChecked = false;

public slots:
    void openConnections();
    // Announces the course's base again (oneBaseFound, oneBaseConnected) when
    // it is connected. A base back while its loss was still being taken in
    // (stopping a poll runs the event loop) was announced before the loss.
    void announceConnectedBase();
    void stopVoteSession();
    void updateConfigBases();
    void remoteBaseFirmwareNotSupported();
    void webBaseConnectionErrorSessionCancelled();
    void nimboBaseConnectionErrorSessionCancelled();
    void nimboBaseErrorCreateCourseSession();
    void passBaseFirmwareAndNetworkChecking();

signals:
    void oneBaseFound();
    void oneBaseConnected();
    void oneBaseDisconnected();
    void oneBaseFrequenciesFree();
    void oneBaseFrequenciesOccupied();
    void oneBaseFirmwareNotSupported();
    void webBaseFoundSignal();
    void webBaseConnectedSignal();
    void webBaseDisconnectedSignal();
    void webBaseFrequenciesFreeSignal();
    void webBaseFrequenciesOccupiedSignal();
    void webBaseFirmwareNotSupportedSignal();
    void nimboBaseFoundSignal();
    void nimboBaseConnectedSignal();
    void nimboBaseDisconnectedSignal();
    void nimboBaseFrequenciesFreeSignal();
    void nimboBaseFrequenciesOccupiedSignal();
    void nimboBaseFirmwareNotSupportedSignal();
    void remoteBaseFoundSignal();
    void remoteBaseConnectedSignal();
    void remoteBaseDisconnectedSignal();
    void remoteBaseFrequenciesFreeSignal();
    void remoteBaseFrequenciesOccupiedSignal();
    void remoteBaseFirmwareNotSupportedSignal();
    void vuServerConnectionErrorSessionCancelled();
    void createCourseSessionFailed();
    void checkBaseFirmwareAndNetworkPassed();
    void sppDurationUpdatedSignal(int duration);

private slots:
    void remoteBaseFound();
    void remoteBaseConnected();
    void remoteBaseDisconnected();
    void remoteBaseFrequenciesFree();
    void remoteBaseFrequenciesOccupied();
    void webBaseFound();
    void webBaseConnected();
    void webBaseDisconnected();
    void webBasePingFailed();
    void webBaseFrequenciesFree();
    void nimboBaseFound();
    void nimboBaseConnected();
    void nimboBaseDisconnected();
    void nimboBasePingFailed();
    void nimboBaseFrequenciesFree();
    void sendKeepConnectionAliveRequest();

private:
    using BaseMap = QMap<BaseIdx, TallyoInterface *>;

    void connectBaseSignals(TallyoInterface *base, const char *found, const char *connected,
                            const char *disconnected, const char *fourth, const char *fourthSlot,
                            const char *frequenciesFree);
    void triggerStartStop();
    // Stops the running poll through the start/stop action.
    void triggerStartStopIfRunning();
    bool isCurrentRunning() const;
    // Whether the base the current course polls through is connected, as
    // the base events' own rules count it.
    bool isCourseBaseConnected() const;
    IVoteSession *currentSession() const;
    bool hasUnfinishedCurrent() const;
    void fillSessionsParameters(VoteSessionID id, IScreenshot *screenshot);
    void startOnFirstBases(bool usbOnly);
    void scheduleFinish(int delayMs);
    void finish(IVoteSession *session, VoteSessionID id);
    bool isKnownSession(IVoteSession *session, VoteSessionID id) const;
    void finishAfterFinalFetches(IVoteSession *session, VoteSessionID id, QDeadlineTimer deadline);
    void finishCurrentNow();
    bool checkServer(int baseType, bool pureCheck);
    bool matchCourses(const BaseMap &bases, CourseList &courses, bool stopAtFirstMatch,
                      const std::function<CourseList(TallyoInterface *)> &ask) const;
    void clearLoginIfFailed(const QString &reply, const ErrResp &resp);
    // The cloud bases, safe to call from any thread. The owner keeps the
    // bases alive until every registration send has ended.
    BaseMap nimboBasesSnapshot() const;

    BaseMap bases;
    BaseMap usbBases;
    BaseMap webBases;
    BaseMap nimboBases;
    // Guards the writes of nimboBases (main thread) against the registration
    // calls' reads from worker threads; main-thread reads need no lock.
    mutable std::mutex m_nimboBasesMutex;
    BaseMap mockBases;
    ICoreSettings *settings;
    IVoteSessionStack *voteSessionStack;
    IVuManager *vuManager;
    INimboManager *nimboManager;
    ActionList *actionList;
    IPollingToolbarStyles *toolbar;
    ISppProgress *sppProgress = nullptr;
    bool session = false;
    bool polling = false;
    unsigned int savedTimerTime = 0;
    int usbBaseState = Disconnected;
    int webBaseState = Disconnected;
    int nimboBaseState = Disconnected;
    int lastBaseIdx = -1;
    QMap<BaseIdx, int> lastBaseQuestionNumbers;
    unsigned int scanTimeOut = 0;
    bool webPingFailedFlag = false;
    int networkCheckTries = 3;
    bool nimboPingFailedFlag = false;
    QTimer *keepAliveTimer = nullptr;
    int sppNumOfQuestions = 0;
    int sppDuration = 0;
    int m_finishDelayMs = 1000;
    int m_rollCallFinishDelayMs = 3000;
    int m_finalFetchWaitMs = 15000;
    // Kept in memory only, for the keep-alive; never logged.
    QString m_loginEmail;
    QString m_loginPassword;
};
