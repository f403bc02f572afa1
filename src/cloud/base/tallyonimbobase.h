/*
 * Adapts the cloud polling service to the TallyoInterface vote base: account, course and
 * registration calls go through to the INimboClickerAPI, while each poll gets a collecting thread
 * and a WebVotes collector kept in m_webVotes under the poll's question key. The collector map is
 * shared by the caller's thread and the collecting threads, so accesses take m_webVotesMutex; each
 * thread holds its own shared_ptr copy, so removing an entry does not free a collector still in
 * use. Collecting threads sleep between cycles in pauseOneCycle, which m_stopping and
 * m_stopCondition cut short, letting the destructor stop and wait for them. Polling timings are
 * static atomics shared by all instances.
 */
#pragma once

#include "core/tallyointerface.h"

#include <QMap>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class INimboClickerAPI;
class INimboManager;
// NimboBaseManagement is only declared here, so the std::unique_ptr holding it relies on the
// destructor being defined out of line, where the type is complete; an inline destructor would not
// compile.
class NimboBaseManagement;
class QJsonObject;
class QSplashScreen;
class QThread;
class SleeperBoost;
class TallyoVariables;
class WebVotes;

// The vote base of the cloud polling service (base type 2): one cloud
// session per class session, one cloud question per poll, whose answers a
// thread of the poll fetches once per polling cycle and hands to the poll's
// vote session as votes from students' devices.
class TallyoNimboBase final : public TallyoInterface
{
    Q_OBJECT
public:
    // Translated texts of the warning boxes.
    static QString networkErrorText();
    static QString networkErrorInformation();
    // Texts of the warning shown when the university lookup for a postal code answers with
    // nothing.
    static QString invalidZipText();
    static QString invalidZipInformation();

    // None of the pointers is owned; all but `api` may be null.
    TallyoNimboBase(BaseManagementEventsQt *events, INimboClickerAPI *api, INimboManager *manager,
                    TallyoVariables *variables, QSplashScreen *splash, QObject *parent = nullptr);
    // Stops the answer-collecting threads and waits for them.
    ~TallyoNimboBase() override;

    // The polling cycle and the extra delay of the frequencies-free report;
    // tests shorten them. A cycle of 0 means the global setting.
    static void setTimings(unsigned long pollingCycleMs, int frequenciesFreeExtraMs);
    // Puts back what setTimings replaced; the timings are static, so a test that shortens them
    // affects every instance until this is called.
    static void restoreTimings();

    // The events object is not owned and may be null; it is returned as given.
    BaseManagementEventsQt *getBaseManagementEvents() override { return m_baseManagementEvents; }
    void reStart() override {}
    BaseSessionID openSession(const QString &courseName, const QString &courseId, const QUuid &sessionUuid,
                              ErrResp &resp) override;
    bool startVotes(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *params) override;
    bool sendScreenshot(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *params) override;
    bool stopVotes(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *params) override;
    // Base-code capture, screen printing, instructor id, welcome message and frequency changes
    // have no effect on this base and report success, so callers carry on as if done.
    bool startCaptureBaseCode(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return true; }
    bool stopCaptureBaseCode() override { return true; }
    void closeSession(ErrResp &resp) override;
    void printToScreenDevice(const QString &, const int &) override {}
    bool setInstructorId(std::string) override { return true; }
    bool setWelcomeMessage(std::string) override { return true; }
    bool changeFrequencies(unsigned char, unsigned char, std::string) override { return true; }
    // The frequencies-free report this may trigger has its delay lengthened by
    // s_frequenciesFreeExtraMs, which setTimings sets.
    void soundFrequencies(unsigned int scanSeconds, unsigned char first, unsigned char second, bool reportFree,
                          bool scan) override;
    void login() override {}
    QString login(const QString &email, const QString &password, ErrResp &resp) override;
    QString instructorAccountCreation(const QUuid &institutionId, const QString &discipline,
                                      const QString &firstName, const QString &lastName, const QString &email,
                                      const QString &password, ErrResp &resp) override;
    QString keepConnectionAlive(const QString &email, const QString &password, ErrResp &resp) override;
    QJsonArray getCourseDisciplines(ErrResp &resp) override;
    void logout() override {}
    // Fills the four names from the reply's S elements, the last one winning, and leaves them
    // unchanged when none is found; the overload below only checks whether any S element matches.
    bool getRegisteredForWebClickerId(const QString &webClickerId, QString &studentId, QString &lastName,
                                      QString &firstName, QString &middleName, TallyoVuSettings *vuSettings) override;
    bool getRegisteredForWebClickerId(const QString &webClickerId, const QString &studentId,
                                      const QString &lastName, const QString &firstName, const QString &middleName,
                                      TallyoVuSettings *vuSettings) override;
    CourseList askCourseList(const QString &courseName, QStringList &instrDetails, bool askInstrDetails) override;
    CourseList askOneCourseInfo(const QString &courseId, QStringList &instrDetails, bool askInstrDetails,
                                ErrResp &resp) override;
    QString askOneCourseRoster(const QString &courseId, QStringList &instrDetails, bool async,
                               ErrResp &resp) override;
    QObject *getCourseRosterHttpTransport() override;
    QObject *getSessionHttpTransport() override;
    bool askRequestDeleteNimboCourse(const QString &courseId, QStringList &instrDetails, bool askInstrDetails,
                                     ErrResp &resp) override;
    QStringList askInstrDetails() override;
    QStringList askUnivList(const QString &postalCode, TallyoVuSettings *vuSettings) override;
    bool RegisterInstructor(const QString &courseName) override;
    bool deleteWebCourse(const QString &courseName) override;
    bool renameWebCourse(const QString &oldName, const QString &newName) override;
    QString createWebCourse(WebServerCourse &course, ErrResp &resp) override;
    bool searchInstitutions(QJsonObject &result, const QString &text, ErrResp &resp) override;
    QString getInstructorProfile(QJsonObject &profile, ErrResp &resp) override;
    QString setInstructorProfile(QJsonObject &profile, ErrResp &resp) override;
    QString passwordReset(QJsonObject &request, ErrResp &resp) override;
    QString updatePassword(QJsonObject &request, ErrResp &resp) override;
    QString sendCorrectAnswer(const QString &answer, const VoteSessionID &questionNumber, QUuid sessionUuid,
                              NimboQuestion *question, bool flag) override;
    QString sendDeleteQuestion(NimboQuestion *question, ErrResp &resp) override;
    QString sendDeleteSession(QUuid sessionUuid, ErrResp &resp) override;
    unsigned int getBaseFirmwareVersion() override { return 0; }
    bool checkNetworkConnectionWithServer(const QString &courseName, bool pureCheck) override;
    bool checkVuSession(const QString &courseName) override;
    QString createInstructorRegistrationRecord(const QJsonObject &record, const QString &text, bool wait,
                                               ErrResp &resp, bool newTransport) override;
    QString updateInstructorRegistrationRecord(const QJsonObject &record, const QString &text, bool wait,
                                               ErrResp &resp, bool newTransport) override;
    QString getInstructorRegistrationServerTime(QJsonObject &result, bool wait, ErrResp &resp,
                                                bool newTransport) override;
    // Returns the server's raw reply, or the network error text after showing the warning box;
    // askRequestDeleteNimboCourse turns it into a yes or no.
    virtual QString requestDeleteNimboCourse(const QString &courseId, QStringList &instrDetails,
                                             bool askInstrDetails, ErrResp &resp);

    // Hands one answers reply to the collector of the poll with this key.
    void analyseVotesResponse(int questionKey, const std::string &reply);
    // Reads one cloud course object into a record (course list and course info).
    static WebServerCourse readCourseObject(const QJsonObject &object, bool withDiscipline);

    // For tests: what the base holds now.
    QString sessionId() const { return m_sessionId; }
    int questionKey() const { return m_questionKey; }
    const WebServerCourse &currentCourse() const { return m_course; }
    int collectorCount() const;
    int runningCollections() const;

public slots:
    void fireBaseFrequencyFreeSignal();

private:
    // Body of one collecting thread. The session id and collector are taken by value, so the
    // thread keeps its own copies and the collector stays alive even after its map entry is
    // removed.
    void collectVotes(int questionKey, QUuid questionId, std::string sessionId, IVoteSessionMutators *voteSession,
                      std::shared_ptr<WebVotes> collector);
    // Converts one reply into the collector's votes; answers of another
    // question are dropped. Returns the number handed over.
    int convertAnswers(WebVotes *collector, const QUuid &questionId, const std::string &reply);
    void releaseCollectors();
    void pruneFinishedThreads();
    // Sleeps one polling cycle; false when the base is going away.
    bool pauseOneCycle();
    // Modal warning carrying the product name; it closes the splash screen first.
    void showNetworkErrorBox();

    // None of the five pointers below is owned; the constructor states which may be null.
    BaseManagementEventsQt *m_baseManagementEvents;
    INimboClickerAPI *m_nimboClickerAPI;
    INimboManager *m_nimboManager;
    TallyoVariables *m_variables;
    QSplashScreen *m_splash;
    std::unique_ptr<NimboBaseManagement> m_baseManagement;
    // Reset to an empty record by askCourseList, askOneCourseInfo and requestDeleteNimboCourse;
    // checkVuSession reads its name.
    WebServerCourse m_course;
    QString m_sessionId;
    // Starts at -1, and checkVuSession puts it back to -1 together with clearing the session id.
    int m_questionKey = -1;
    QList<QThread *> m_collectThreads;
    unsigned long m_pollingCycleMs;
    // One collector per poll, keyed by question key; read and written from collecting threads as
    // well, so every use must hold m_webVotesMutex.
    QMap<int, std::shared_ptr<WebVotes>> m_webVotes;
    // mutable so const members such as collectorCount can lock it.
    mutable std::mutex m_webVotesMutex;
    std::mutex m_stopMutex;
    // With m_stopMutex and m_stopping, lets pauseOneCycle wake before its cycle ends when the base
    // is going away, so the destructor need not wait a full cycle.
    std::condition_variable m_stopCondition;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_runningCollections{0};

    // Static and atomic: tests change them with setTimings while collecting threads may be reading
    // them.
    static std::atomic<unsigned long> s_pollingCycleMs;
    static std::atomic<int> s_frequenciesFreeExtraMs;
};
