/*
 * Declares the protocol back end behind the cloud facade. It overrides the facade's interface and
 * adds private helpers that build screenshot attachments, find each thread's vote fetcher and
 * decide whether a registration call locks. The object owns five cloud client resources by raw
 * pointer. It also owns a map of per-thread fetchers whose cleanup handlers hang off a private
 * QObject. Copying is deleted because the destructor deletes those pointers.
 */
#pragma once

#include "cloud/base/iprotocolnimboclicker.h"

#include <QMap>
#include <QObject>

#include <memory>
#include <mutex>

class Attachment;
class Course;
class Credentials;
class QThread;
class Session;

// The cloud protocol back end over the cloud client's resources. One
// recursive lock serialises every operation, requests included.
class ProtocolNimboClicker final : public IProtocolNimboClicker
{
public:
    ProtocolNimboClicker();
    ~ProtocolNimboClicker() override;
    // A copy would delete the same resources a second time.
    ProtocolNimboClicker(const ProtocolNimboClicker &) = delete;
    ProtocolNimboClicker &operator=(const ProtocolNimboClicker &) = delete;

    bool pingWS() override;
    bool pingDB() override;
    std::string login(const std::string &email, const std::string &password, ErrResp &err) override;
    std::string instructorAccountCreation(const std::string &institutionId, const std::string &discipline,
                                          const std::string &firstName, const std::string &lastName,
                                          const std::string &email, const std::string &password,
                                          ErrResp &err) override;
    std::string keepConnectionAlive(const std::string &email, const std::string &password, ErrResp &err) override;
    QJsonArray getCourseDisciplines(ErrResp &err) override;
    std::string getRegisteredForWebClickerId(const std::string &remoteId) override;
    std::string GetUnivMAC(const std::string &zip) override;
    std::string fetchCourseList(std::string &user, std::string &password) override;
    std::string fetchOneCourse(std::string &user, std::string &password, const std::string &courseId,
                               ErrResp &err) override;
    std::string fetchOneCourseRoster(std::string &user, std::string &password, const std::string &courseId,
                                     bool asynchronous, ErrResp &err) override;
    // Both return the underlying exchange without taking the lock.
    AsynchHttpRequest *fetchCourseRosterHttpTransport() override;
    AsynchHttpRequest *fetchSessionHttpTransport() override;
    std::string requestDeleteNimboCourse(std::string &user, std::string &password, const std::string &courseId,
                                         ErrResp &err) override;
    std::string startSession(const WebServerCourse &course, std::string &user, std::string &password,
                             const QUuid &sessionUuid, ErrResp &err) override;
    std::string closeSession(const WebServerCourse &course, std::string &user, std::string &password,
                             ErrResp &err) override;
    // Creates the question on the service and writes its fresh ID into params->m_nimboQuestionId.
    std::string startPolling(IVoteSessionMutators *voteSession, const BaseIdx &baseIdx,
                             SessionsParameters *params) override;
    std::string sendScreenshot(IVoteSessionMutators *voteSession, const BaseIdx &baseIdx,
                               SessionsParameters *params) override;
    std::string stopPolling(SessionsParameters *params) override;
    // Answers only on a thread that has run createVoteHttpRequest; on any other thread it returns
    // an empty string.
    std::string fetchVotes(const std::string &id, std::string &user, std::string &password) override;
    std::string registerInstructorMAC(RegisterInstrParameters *params, std::string &user,
                                      std::string &password) override;
    std::string deleteCourse(std::string &course, std::string &user, std::string &password, bool &deleted) override;
    std::string renameCourse(std::string &oldName, std::string &newName, std::string &user,
                             std::string &password) override;
    std::string createCourse(WebServerCourse &course, ErrResp &err) override;
    std::string searchInstitutions(QJsonObject &result, const QString &text, ErrResp &err) override;
    std::string getInstructorProfile(QJsonObject &profile, ErrResp &err) override;
    std::string setInstructorProfile(QJsonObject &profile, ErrResp &err) override;
    std::string passwordReset(QJsonObject &request, ErrResp &err) override;
    std::string updatePassword(QJsonObject &request, ErrResp &err) override;
    std::string sendCorrectAnswer(const QString &answer, const VoteSessionID &questionNumber,
                                  QUuid otherSessionMarker, NimboQuestion *question, bool flag) override;
    std::string sendDeleteQuestion(NimboQuestion *question, ErrResp &err) override;
    std::string sendDeleteSession(QUuid sessionUuid, ErrResp &err) override;
    // Must be called on the collecting thread itself, because the fetcher is keyed by the calling
    // thread. Always returns true.
    bool createVoteHttpRequest(const std::string &id) override;
    // wait false sends asynchronously. newTransport and the asynchronous flag are passed to the
    // course, which uses them to decide whether the lock is skipped.
    std::string createInstructorRegistrationRecord(const QJsonObject &record, const QString &text, bool wait,
                                                   ErrResp &err, bool newTransport) override;
    std::string updateInstructorRegistrationRecord(const QJsonObject &record, const QString &text, bool wait,
                                                   ErrResp &err, bool newTransport) override;
    std::string getInstructorRegistrationServerTime(QJsonObject &result, bool wait, ErrResp &err,
                                                    bool newTransport) override;

    // For tests and the composition root: the resources themselves.
    Credentials *credentials() const { return m_credentials; }
    // These pointers stay owned by this object and are deleted with it.
    Session *session() const { return m_session; }
    Course *course() const { return m_course; }
    NimboQuestion *currentQuestion() const { return m_currentQuestion; }
    Attachment *currentAttachment() const { return m_currentAttachment; }

private:
    struct VoteFetcher;
    // Takes no lock; every caller already holds m_mutex.
    bool loadScreenshot(SessionsParameters *params);
    VoteFetcher *fetcherOfThisThread();
    // Falls back to the current question's ID when id is not a UUID.
    QUuid questionFor(const std::string &id) const;
    // Held for a registration call unless the call shares nothing with the others.
    std::unique_lock<std::recursive_mutex> registrationLock(bool newTransport, bool asynchronous);

    // Recursive, so a thread that already holds it may lock it again.
    std::recursive_mutex m_mutex;
    // Owned and deleted in the destructor.
    Credentials *m_credentials = nullptr;
    Course *m_course = nullptr;
    Session *m_session = nullptr;
    // Describes the one poll in progress. startPolling and sendScreenshot overwrite it.
    NimboQuestion *m_currentQuestion = nullptr;
    Attachment *m_currentAttachment = nullptr;
    // Each answer-collecting thread fetches through its own exchange, made on
    // that thread, so that two polls' threads never share one.
    QMap<QThread *, VoteFetcher *> m_fetchers;
    // Context object for the threads' finished handlers. The destructor destroys it first, which
    // disconnects them.
    std::unique_ptr<QObject> m_fetcherContext;
};
