#pragma once

#include "core/tallyointerface.h"

#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include <QMap>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>

class ISleeper;
class IWebClickerAPI;
class QSplashScreen;
class QTimer;
class TallyoVariables;
class TallyoVuManager;
class WebBaseManagement;
class WebVotes;

// The vote base of students' phones and laptops: it opens each class session
// and each poll on the web-voting service, and a worker thread per poll
// fetches the answers and adds them to the poll's vote session beside the
// remotes' votes. Answers are routed by their question number, so a changed
// answer to an earlier poll of the same web session reaches that poll.
// The Controller calls every operation on the main thread.
class TallyoWebBase final : public TallyoInterface
{
    Q_OBJECT
public:
    TallyoWebBase(BaseManagementEventsQt *events, IWebClickerAPI *api, TallyoVuManager *manager,
                  TallyoVariables *variables, QSplashScreen *splash, TallyoInterface *parent = nullptr);
    ~TallyoWebBase() override;

    BaseManagementEventsQt *getBaseManagementEvents() override { return m_baseManagementEvents; }
    void reStart() override {}
    BaseSessionID openSession(const QString &courseName, const QString &courseId, const QUuid &sessionUuid,
                              ErrResp &resp) override;
    bool startVotes(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *params) override;
    bool sendScreenshot(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return true; }
    bool stopVotes(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *params) override;
    bool startCaptureBaseCode(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override
    {
        return true;
    }
    bool stopCaptureBaseCode() override { return true; }
    void closeSession(ErrResp &resp) override;
    void printToScreenDevice(const QString &, const int &) override {}
    bool setInstructorId(std::string) override { return true; }
    bool setWelcomeMessage(std::string) override { return true; }
    bool changeFrequencies(unsigned char, unsigned char, std::string) override { return true; }
    void soundFrequencies(unsigned int seconds, unsigned char first, unsigned char second, bool report,
                          bool last) override;
    // Reports the web chain's base found and connected, once: nothing watches
    // the service, and a course that uses web voting counts only this base.
    // Whether the service answers is checked before each class session and
    // after each poll.
    void login() override;
    QString login(const QString &, const QString &, ErrResp &) override { return QString(); }
    QString instructorAccountCreation(const QUuid &, const QString &, const QString &, const QString &,
                                      const QString &, const QString &, ErrResp &) override
    {
        return QString();
    }
    QString keepConnectionAlive(const QString &, const QString &, ErrResp &) override { return QString(); }
    QJsonArray getCourseDisciplines(ErrResp &) override { return QJsonArray(); }
    void logout() override {}
    bool getRegisteredForWebClickerId(const QString &webClickerId, QString &studentId, QString &lastName,
                                      QString &firstName, QString &middleName, TallyoVuSettings *vuSettings) override;
    bool getRegisteredForWebClickerId(const QString &webClickerId, const QString &studentId,
                                      const QString &lastName, const QString &firstName, const QString &middleName,
                                      TallyoVuSettings *vuSettings) override;
    CourseList askCourseList(const QString &courseName, QStringList &instrDetails, bool askInstrDetails) override;
    CourseList askOneCourseInfo(const QString &courseName, QStringList &instrDetails, bool askInstrDetails,
                                ErrResp &resp) override;
    QString askOneCourseRoster(const QString &, QStringList &, bool, ErrResp &) override { return QString(); }
    QObject *getCourseRosterHttpTransport() override { return nullptr; }
    QObject *getSessionHttpTransport() override { return nullptr; }
    bool askRequestDeleteNimboCourse(const QString &, QStringList &, bool, ErrResp &) override { return false; }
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
    QString createInstructorRegistrationRecord(const QJsonObject &, const QString &, bool, ErrResp &,
                                               bool) override
    {
        return QString();
    }
    QString updateInstructorRegistrationRecord(const QJsonObject &, const QString &, bool, ErrResp &,
                                               bool) override
    {
        return QString();
    }
    QString getInstructorRegistrationServerTime(QJsonObject &, bool, ErrResp &, bool) override { return QString(); }

    // Reads one fetched votes document and hands each vote to the collector
    // of its question; votes of questions without collector are dropped.
    void analyseVotesResponse(const std::string &reply);

    // Stops every worker and joins them; called at shutdown before the vote
    // session stack and the Controller go.
    void shutdown();
    // Waits until every worker has ended (tests).
    void joinWorkers();
    // The worker's pause between fetches (tests shorten it).
    void setSleeper(std::unique_ptr<ISleeper> sleeper);

    QString sessionId() const { return m_sessionId; }
    int questionNumber() const { return m_questionNumber; }
    WebServerCourse currentCourse() const { return m_currentCourse; }
    int collectorCount() const;

public slots:
    void fireBaseFrequencyFreeSignal();

private:
    using CollectorPtr = std::shared_ptr<WebVotes>;
    using CollectorMap = QMap<int, CollectorPtr>;

    void collectVotes(std::string sessionId, IVoteSessionMutators *voteSession, int questionNumber,
                      std::shared_ptr<WebVotes> own);
    void analyseVotesResponse(const std::string &reply, const CollectorMap &collectors);
    void readSessionId(const std::string &reply);
    void refreshCurrentCourse(const QString &courseName);
    void clearCollectors();
    void reapFinishedWorkers();
    void reportServiceTrouble();
    void showNetworkError();
    CourseList scanCourses(const QString &courseName, QStringList &instrDetails, bool askInstrDetails,
                           bool firstMatchOnly);

    BaseManagementEventsQt *m_baseManagementEvents;
    IWebClickerAPI *m_webClickerAPI;
    TallyoVuManager *m_vuManager;
    TallyoVariables *m_variables;
    QSplashScreen *m_splashScreen;
    std::unique_ptr<WebBaseManagement> m_baseManagement;
    WebServerCourse m_currentCourse;
    QString m_sessionId;
    int m_questionNumber = -1;
    std::shared_ptr<ISleeper> m_sleeper;
    QTimer *m_frequencyTimer = nullptr;
    // The short lock around the map: a new poll's collector goes in while an
    // earlier worker still runs its closing fetches.
    mutable std::mutex m_collectorsMutex;
    CollectorMap m_collectors;
    // Held by a worker for its whole run, so workers follow one another.
    boost::mutex m_collectMutex;
    struct Worker
    {
        std::unique_ptr<boost::thread> thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    // Every worker is kept until joined: finished ones at the next poll,
    // the rest at shutdown.
    std::list<Worker> m_workers;
    std::atomic<bool> m_stopWorkers{false};
};
