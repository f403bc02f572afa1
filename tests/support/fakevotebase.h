#pragma once

#include "core/basemanagementeventsqt.h"
#include "core/tallyointerface.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QVariant>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// A vote base for tests: records every operation it receives (by name, in
// order) and answers with values the test sets. Its events object is real,
// so tests drive connection changes with found()/connected()/... .
class FakeVoteBase final : public TallyoInterface
{
    Q_OBJECT
public:
    explicit FakeVoteBase(int baseType, QObject *parent = nullptr);

    // Connection events, raised through the base's own events object.
    void found() { m_events.baseOpening(); }
    void connected() { m_events.baseIsOpen(); }
    void disconnected() { m_events.baseDisconnected(); }
    void pingFailed() { m_events.basePingFailed(); }
    void frequenciesFree() { m_events.frequenciesAreFree(); }
    void frequenciesOccupied() { m_events.frequenciesAreOccupied(); }

    QStringList calls() const { return m_calls; }
    int count(const QString &operation) const { return m_calls.count(operation); }
    void clearCalls() { m_calls.clear(); }

    bool takesSelfPacedQuizzes() const override { return m_takesQuizzes; }

    // Answers.
    bool m_takesQuizzes = true;
    BaseSessionID m_sessionReply = "0";
    QString m_replyText;
    bool m_boolResult = true;
    unsigned int m_firmwareVersion = 0;
    QList<bool> m_networkAnswers;   // consumed one per check; false when empty
    bool m_vuSessionResult = true;
    CourseList m_courses;
    QStringList m_stringList;
    QJsonArray m_disciplines;
    QObject *m_transport = nullptr;
    ErrResp m_errorToReport;        // written into the ErrResp of cloud calls when m_reportError
    bool m_reportError = false;
    // Per cloud operation (by name): a reply text and a failure that take
    // the place of m_replyText and m_errorToReport for that operation only.
    QMap<QString, QString> m_replies;
    QMap<QString, ErrResp> m_errors;
    // Members added to the result of searchInstitutions.
    QJsonObject m_searchResult;
    // Written into a created course that has no id yet.
    QUuid m_createdCourseId;
    // The JSON objects the profile, password and reset calls carried, by operation name.
    QMap<QString, QJsonObject> m_sentObjects;
    WebServerCourse m_lastCourse;
    // Runs inside stopVotes, so tests can make a base throw.
    std::function<void()> m_onStopVotes;

    // What the base last received.
    IVoteSessionMutators *m_lastSession = nullptr;
    SessionsParameters *m_lastParams = nullptr;
    QString m_lastEmail, m_lastPassword, m_lastCourseName, m_lastCourseId, m_lastText;
    QUuid m_lastSessionUuid;
    // Copies of the cloud question records received, in order.
    QList<QMap<QString, QVariant>> m_questions;
    unsigned char m_lastFirst = 0, m_lastSecond = 0;
    std::string m_lastInstructorId, m_lastWelcome;
    unsigned int m_lastScanSeconds = 0;
    bool m_lastNoFirmware = false, m_lastScan = false;
    QString m_lastPrintedText;
    // Status of the last vote session this base saw, read when its class session closes.
    int m_statusAtClose = -1;
    // Status of the vote session when the base was asked to start it.
    int m_statusAtStart = -1;
    int m_lastPrintedLine = -1;

    BaseManagementEventsQt *getBaseManagementEvents() override { return &m_events; }
    void reStart() override { record("reStart"); }
    BaseSessionID openSession(const QString &courseName, const QString &courseId, const QUuid &sessionUuid,
                              ErrResp &resp) override;
    bool startVotes(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *params) override;
    bool sendScreenshot(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *params) override;
    bool stopVotes(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *params) override;
    bool startCaptureBaseCode(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *params) override;
    bool stopCaptureBaseCode() override { return record("stopCaptureBaseCode"); }
    void closeSession(ErrResp &resp) override;
    void printToScreenDevice(const QString &text, const int &line) override;
    bool setInstructorId(std::string instructorId) override;
    bool setWelcomeMessage(std::string welcome) override;
    bool changeFrequencies(unsigned char first, unsigned char second, std::string instructorId) override;
    void soundFrequencies(unsigned int scanSeconds, unsigned char first, unsigned char second,
                          bool noFirmwareVersion, bool scan) override;
    void login() override { record("login()"); }
    QString login(const QString &email, const QString &password, ErrResp &resp) override;
    QString instructorAccountCreation(const QUuid &, const QString &, const QString &, const QString &,
                                      const QString &email, const QString &password, ErrResp &resp) override;
    QString keepConnectionAlive(const QString &email, const QString &password, ErrResp &resp) override;
    QJsonArray getCourseDisciplines(ErrResp &resp) override;
    void logout() override { record("logout"); }
    bool getRegisteredForWebClickerId(const QString &webClickerId, QString &studentId, QString &lastName,
                                      QString &firstName, QString &middleName, TallyoVuSettings *) override;
    bool getRegisteredForWebClickerId(const QString &webClickerId, const QString &, const QString &,
                                      const QString &, const QString &, TallyoVuSettings *) override;
    CourseList askCourseList(const QString &courseName, QStringList &instrDetails, bool askInstrDetails) override;
    CourseList askOneCourseInfo(const QString &courseId, QStringList &instrDetails, bool askInstrDetails,
                                ErrResp &resp) override;
    QString askOneCourseRoster(const QString &courseId, QStringList &, bool, ErrResp &resp) override;
    QObject *getCourseRosterHttpTransport() override { record("getCourseRosterHttpTransport"); return m_transport; }
    QObject *getSessionHttpTransport() override { record("getSessionHttpTransport"); return m_transport; }
    bool askRequestDeleteNimboCourse(const QString &courseId, QStringList &, bool, ErrResp &resp) override;
    QStringList askInstrDetails() override { record("askInstrDetails"); return m_stringList; }
    QStringList askUnivList(const QString &postalCode, TallyoVuSettings *) override;
    bool RegisterInstructor(const QString &courseName) override;
    bool deleteWebCourse(const QString &courseName) override;
    bool renameWebCourse(const QString &oldName, const QString &newName) override;
    QString createWebCourse(WebServerCourse &course, ErrResp &resp) override;
    bool searchInstitutions(QJsonObject &result, const QString &text, ErrResp &resp) override;
    QString getInstructorProfile(QJsonObject &profile, ErrResp &resp) override;
    QString setInstructorProfile(QJsonObject &profile, ErrResp &resp) override;
    QString passwordReset(QJsonObject &request, ErrResp &resp) override;
    QString updatePassword(QJsonObject &request, ErrResp &resp) override;
    QString sendCorrectAnswer(const QString &answer, const VoteSessionID &, QUuid sessionUuid, NimboQuestion *,
                              bool) override;
    QString sendDeleteQuestion(NimboQuestion *, ErrResp &resp) override;
    QString sendDeleteSession(QUuid sessionUuid, ErrResp &resp) override;
    unsigned int getBaseFirmwareVersion() override { record("getBaseFirmwareVersion"); return m_firmwareVersion; }
    bool checkNetworkConnectionWithServer(const QString &courseName, bool pureCheck) override;
    bool checkVuSession(const QString &courseName) override;
    QString createInstructorRegistrationRecord(const QJsonObject &, const QString &text, bool, ErrResp &resp,
                                               bool) override;
    QString updateInstructorRegistrationRecord(const QJsonObject &, const QString &text, bool, ErrResp &resp,
                                               bool) override;
    QString getInstructorRegistrationServerTime(QJsonObject &, bool, ErrResp &resp, bool) override;

private:
    bool record(const QString &operation);
    QString cloudReply(const QString &operation, ErrResp &resp);
    void keepQuestion(const NimboQuestion *question);

    BaseManagementEventsQt m_events;
    QStringList m_calls;
};
