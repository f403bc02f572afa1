/*
 * Declares the abstract vote base, a QObject whose type is fixed at construction and whose
 * registration index is -1 until set. Its pure virtual operations cover the base life cycle
 * (restart, open and close a class session, start and stop votes, capture the base code) and
 * device settings (instructor id, welcome text, frequencies). They also cover cloud account,
 * course, question and registration-record calls. Most of these calls report failure through an
 * ErrResp out-parameter. The vote operations all receive the session mutator, the base's index and
 * the one shared SessionsParameters record.
 */
#pragma once

#include "core/errresp.h"
#include "core/votebasetypes.h"
#include "core/webservercourse.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <string>

class BaseManagementEventsQt;
class IVoteSessionMutators;
class NimboQuestion;
class SessionsParameters;
class TallyoVuSettings;

// The one abstract vote base. The Controller reaches every base only through
// it; an operation that does not apply to a base type returns a neutral
// value and leaves its ErrResp untouched, so all bases can be called alike.
class TallyoInterface : public QObject
{
    Q_OBJECT
public:
    // The constructor takes a plain int, so the stored type is whatever value the caller passed;
    // these names are the values it is compared against.
    enum BaseType { UsbBase = 0, WebBase = 1, NimboBase = 2, TestBase = 3 };

    // baseType is stored unchanged and cannot be altered later; parent takes ownership in the
    // usual QObject way.
    TallyoInterface(int baseType, QObject *parent = nullptr);
    ~TallyoInterface() override;

    // The base's own events object, owned by whoever created the base.
    virtual BaseManagementEventsQt *getBaseManagementEvents() = 0;
    // By default returns the constructor's value; a base may override it.
    virtual int getBaseType() const;
    // Whether the base can run a self-paced quiz (only the older USB base can).
    virtual bool takesSelfPacedQuizzes() const { return false; }
    // Returns -1 until setBaseIdx has been called.
    virtual BaseIdx getBaseIdx() const;
    virtual void setBaseIdx(const BaseIdx &idx);

    virtual void reStart() = 0;
    // Returns the base's session identifier as a std::string, while failures are written into
    // resp.
    virtual BaseSessionID openSession(const QString &courseName, const QString &courseId,
                                      const QUuid &sessionUuid, ErrResp &resp) = 0;
    // The params pointer is the shared run record, so changes a base makes to it are seen by the
    // Controller and the toolbar.
    virtual bool startVotes(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *params) = 0;
    virtual bool sendScreenshot(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *params) = 0;
    virtual bool stopVotes(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *params) = 0;
    virtual bool startCaptureBaseCode(IVoteSessionMutators *session, const BaseIdx &idx,
                                      SessionsParameters *params) = 0;
    // Unlike the start call, stopping takes no session, index or parameters.
    virtual bool stopCaptureBaseCode() = 0;
    virtual void closeSession(ErrResp &resp) = 0;
    virtual void printToScreenDevice(const QString &text, const int &line) = 0;
    virtual bool setInstructorId(std::string instructorId) = 0;
    virtual bool setWelcomeMessage(std::string welcome) = 0;
    // The two frequencies are single bytes, sent together with the instructor id; the result is a
    // plain success flag.
    virtual bool changeFrequencies(unsigned char first, unsigned char second, std::string instructorId) = 0;
    virtual void soundFrequencies(unsigned int scanSeconds, unsigned char first, unsigned char second,
                                  bool noFirmwareVersion, bool scan) = 0;
    // Two overloads: this one returns nothing and reports nothing. The credentialed one returns
    // text and fills resp.
    virtual void login() = 0;
    virtual QString login(const QString &email, const QString &password, ErrResp &resp) = 0;
    virtual QString instructorAccountCreation(const QUuid &institutionId, const QString &discipline,
                                              const QString &firstName, const QString &lastName,
                                              const QString &email, const QString &password,
                                              ErrResp &resp) = 0;
    // Takes the credentials again on each call rather than reusing a stored login.
    virtual QString keepConnectionAlive(const QString &email, const QString &password, ErrResp &resp) = 0;
    virtual QJsonArray getCourseDisciplines(ErrResp &resp) = 0;
    virtual void logout() = 0;
    // Reporting form: the four outputs receive the registration, if any.
    virtual bool getRegisteredForWebClickerId(const QString &webClickerId, QString &studentId,
                                              QString &lastName, QString &firstName, QString &middleName,
                                              TallyoVuSettings *vuSettings) = 0;
    // Matching form: true when the registration matches the given student.
    virtual bool getRegisteredForWebClickerId(const QString &webClickerId, const QString &studentId,
                                              const QString &lastName, const QString &firstName,
                                              const QString &middleName, TallyoVuSettings *vuSettings) = 0;
    // The course-list call has no ErrResp, unlike the single-course, roster and delete calls
    // below. instrDetails is filled in as an out-parameter, paired with the askInstrDetails flag.
    virtual CourseList askCourseList(const QString &courseName, QStringList &instrDetails,
                                     bool askInstrDetails) = 0;
    virtual CourseList askOneCourseInfo(const QString &courseId, QStringList &instrDetails,
                                        bool askInstrDetails, ErrResp &resp) = 0;
    virtual QString askOneCourseRoster(const QString &courseId, QStringList &instrDetails,
                                       bool askInstrDetails, ErrResp &resp) = 0;
    // Both transports are returned as plain QObject pointers, so callers can connect to them
    // without knowing their concrete type.
    virtual QObject *getCourseRosterHttpTransport() = 0;
    virtual QObject *getSessionHttpTransport() = 0;
    virtual bool askRequestDeleteNimboCourse(const QString &courseId, QStringList &instrDetails,
                                             bool askInstrDetails, ErrResp &resp) = 0;
    virtual QStringList askInstrDetails() = 0;
    virtual QStringList askUnivList(const QString &postalCode, TallyoVuSettings *vuSettings) = 0;
    virtual bool RegisterInstructor(const QString &courseName) = 0;
    virtual bool deleteWebCourse(const QString &courseName) = 0;
    virtual bool renameWebCourse(const QString &oldName, const QString &newName) = 0;
    virtual QString createWebCourse(WebServerCourse &course, ErrResp &resp) = 0;
    // The JSON objects in these calls are non-const references, used as result or request records
    // alongside resp.
    virtual bool searchInstitutions(QJsonObject &result, const QString &text, ErrResp &resp) = 0;
    virtual QString getInstructorProfile(QJsonObject &profile, ErrResp &resp) = 0;
    virtual QString setInstructorProfile(QJsonObject &profile, ErrResp &resp) = 0;
    virtual QString passwordReset(QJsonObject &request, ErrResp &resp) = 0;
    virtual QString updatePassword(QJsonObject &request, ErrResp &resp) = 0;
    // It reports no ErrResp, unlike the delete-question and delete-session calls.
    virtual QString sendCorrectAnswer(const QString &answer, const VoteSessionID &questionNumber,
                                      QUuid sessionUuid, NimboQuestion *question, bool flag) = 0;
    virtual QString sendDeleteQuestion(NimboQuestion *question, ErrResp &resp) = 0;
    virtual QString sendDeleteSession(QUuid sessionUuid, ErrResp &resp) = 0;
    virtual unsigned int getBaseFirmwareVersion() = 0;
    // pureCheck selects the kind of check; the answer is only a bool.
    virtual bool checkNetworkConnectionWithServer(const QString &courseName, bool pureCheck) = 0;
    virtual bool checkVuSession(const QString &courseName) = 0;
    // The three registration-record operations are also called from the
    // registration sender's thread; their text and flags belong to the cloud client.
    virtual QString createInstructorRegistrationRecord(const QJsonObject &record, const QString &text,
                                                       bool flag, ErrResp &resp, bool secondFlag) = 0;
    virtual QString updateInstructorRegistrationRecord(const QJsonObject &record, const QString &text,
                                                       bool flag, ErrResp &resp, bool secondFlag) = 0;
    virtual QString getInstructorRegistrationServerTime(QJsonObject &result, bool flag, ErrResp &resp,
                                                        bool secondFlag) = 0;

private:
    // Const, so a base's type cannot change after construction.
    const int m_baseType;
    // Matches the "-1 before registration" meaning of BaseIdx.
    BaseIdx m_baseIdx = -1;
};
