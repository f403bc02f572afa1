#pragma once

#include "core/errresp.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>

class AsynchHttpRequest;
class Callback;
class Credentials;
class IDelayAnimation;

// One course as the cloud service knows it, and the resource that sends
// the course requests, the account, institution-search and profile
// requests and the instructor-registration requests. Every request returns
// the reply text unchanged; only course creation reads the new UUID out of it.
class Course final : public QObject
{
    Q_OBJECT
public:
    static const QString AccountPath;
    static const QString CourseCreateV10;
    static const QString CourseCreate;
    static const QString CourseCreateV3;
    static const QString CourseCreateV4;
    static const QString CourseCreateV7;
    static const QString CourseDelete;
    static const QString CourseGetOne;
    static const QString CourseGetAll;
    static const QString RosterPath;
    static const QString GetOneCourseRoster;
    static const QString AutoComplete;
    static const QString PasswordReset;
    static const QString Password;
    static const QString Profile;
    static const QString InstructorRegistrationCreateRecord;
    static const QString InstructorRegistrationUpdateRecord;
    static const QString InstructorRegistrationServerTime;
    static const QString nimboPollSettingName;
    static const QString nimboPollSettingDoScreenCapture;
    static const QString nimboPollSettingSendScreenCapture;
    static const QString nimboPollSettingScreenshotVisibility;
    static const QString nimboPollSettingBaseDisplayMode;
    static const QString nimboPollSettingResultsViewable;
    static const QString nimboPollSettingBaseFrequencyCode1;
    static const QString nimboPollSettingBaseFrequencyCode2;
    static const QString nimboPollingSettingShowOnQuestionStart;
    static const QString nimboPollingSettingShowOnQuestionEnd;
    static const QString nimboPollingSettingShowOnSessionEnd;
    static const QString nimboPollingSettingShowNever;
    static const QString baseFrequency_A;
    static const QString baseFrequency_B;
    static const QString baseFrequency_C;
    static const QString baseFrequency_D;
    static const QString baseFrequency_E;
    static constexpr int baseDisplay_Default = 1;
    // The text ErrResp carries when a course id is not a UUID and nothing is sent.
    static const QString InvalidIdText;

    explicit Course(QObject *parent = nullptr);
    ~Course() override;

    // Written directly by the cloud protocol (milliseconds since the epoch).
    double endDate = 0;
    double startDate = 0;
    double meetingTimes[7] = {0, 0, 0, 0, 0, 0, 0};

    QUuid getCourseId() const { return m_courseId; }
    void setCourseId(QUuid id) { m_courseId = id; }
    QUuid getInstitutionId() const { return m_institutionId; }
    void setInstitutionId(QUuid id) { m_institutionId = id; }
    void setInstitutionName(QString name) { m_institutionName = name; }
    QString getCourseIdString() const { return m_courseIdString; }
    void setCourseIdString(QString id) { m_courseIdString = id; }
    void setCourseName(QString name) { m_courseName = name; }
    QString getTerm() const { return m_term; }
    void setTerm(QString term) { m_term = term; }
    QString getDiscipline() const { return m_discipline; }
    void setDiscipline(QString discipline) { m_discipline = discipline; }
    bool getDoScreenCapture() const { return m_doScreenCapture; }
    void setDoScreenCapture(bool capture) { m_doScreenCapture = capture; }
    bool getSendScreenCapture() const { return m_sendScreenCapture; }
    void setSendScreenCapture(bool send) { m_sendScreenCapture = send; }
    QString getScreenshotVisibility() const { return m_screenshotVisibility; }
    void setScreenshotVisibility(QString visibility) { m_screenshotVisibility = visibility; }
    int getBaseDisplayMode() const { return m_baseDisplayMode; }
    void setBaseDisplayMode(int mode) { m_baseDisplayMode = mode; }
    QString getBaseFrequencyCode1() const { return m_baseFrequencyCode1; }
    void setBaseFrequencyCode1(QString code) { m_baseFrequencyCode1 = code; }
    QString getBaseFrequencyCode2() const { return m_baseFrequencyCode2; }
    void setBaseFrequencyCode2(QString code) { m_baseFrequencyCode2 = code; }
    void setBaseFrequency(QString code1, QString code2);

    // True when institution name, course id text, course name and term agree.
    bool isEqualUIState(const Course &other) const;
    void courseClone() {}
    void convertDateToServer() {}
    void convertDateFromServer() {}

    // The creation body of a record (see requestCourseCreation).
    static QJsonObject creationBody(const Course &course);

    // Creates (null UUID) or updates the course; a creation keeps the reply's "id".
    QString requestCourseCreation(Course *course, Credentials *credentials, IDelayAnimation *animation,
                                  Callback *callback, ErrResp &err);
    QString requestAllCourses(Credentials *credentials, IDelayAnimation *animation, Callback *callback,
                              ErrResp &err);
    // The course id must be a UUID text; anything else sends nothing and fails in err.
    QString requestOneCourse(Credentials *credentials, QString courseId, IDelayAnimation *animation,
                             Callback *callback, ErrResp &err);
    // Asynchronous for a signed-in account: returns "" and the roster comes
    // through the exchange's on_courseRosterReceived.
    QString requestOneCourseRoster(Credentials *credentials, QString courseId, IDelayAnimation *animation,
                                   Callback *callback, bool asynchronous, ErrResp &err);
    QString requestDeleteCourse(QString courseId, Credentials *credentials, IDelayAnimation *animation,
                                Callback *callback, ErrResp &err);

    // Account, institution and profile requests.
    QString requestAutoComplete(QString text, Credentials *credentials, IDelayAnimation *animation,
                                Callback *callback, ErrResp &err);
    QString requestPasswordReset(QJsonObject body, Credentials *credentials, IDelayAnimation *animation,
                                 Callback *callback, ErrResp &err);
    QString requestUpdatePassword(QJsonObject body, Credentials *credentials, IDelayAnimation *animation,
                                  Callback *callback, ErrResp &err);
    QString requestGetInstructorProfile(QJsonObject body, Credentials *credentials, IDelayAnimation *animation,
                                        Callback *callback, ErrResp &err);
    QString requestUpdateInstructorProfile(QJsonObject body, Credentials *credentials, IDelayAnimation *animation,
                                           Callback *callback, ErrResp &err);

    // Unsigned requests of the instructor-registration service. With
    // separateExchange a fresh exchange is made on the calling thread; on
    // another thread than the course's, a waited call's exchange ends with it.
    QString requestInstructorRegistrationCreation(const QJsonObject &record, Credentials *credentials,
                                                  IDelayAnimation *animation, Callback *callback,
                                                  bool asynchronous, ErrResp &err, bool separateExchange);
    QString requestInstructorRegistrationUpdate(const QJsonObject &record, Credentials *credentials,
                                                IDelayAnimation *animation, Callback *callback, bool asynchronous,
                                                ErrResp &err, bool separateExchange);
    // Always waits for its reply; the object argument is neither read nor written.
    QString requestGetInstructorRegistrationServerTime(QJsonObject &unused, Credentials *credentials,
                                                       IDelayAnimation *animation, Callback *callback,
                                                       bool asynchronous, ErrResp &err, bool separateExchange);

    // The course requests' exchange, also the roster transport others listen to.
    AsynchHttpRequest *exchange() const { return m_asynchHttpReq; }
    AsynchHttpRequest *registrationExchange() const { return m_registrationAsynchHttpReq; }
    // True when a registration call with these flags uses an exchange of its
    // own and reads nothing else of the course: a waited call with a separate
    // exchange, made on another thread than the course's.
    bool sharesNothing(bool separateExchange, bool asynchronous) const;

private:
    static bool isUuidText(const QString &text);
    static void refuseId(ErrResp &err);
    AsynchHttpRequest *registrationExchangeFor(bool separateExchange);
    QString registrationCall(bool separateExchange, bool asynchronous,
                             const std::function<QString(AsynchHttpRequest *)> &call);

    AsynchHttpRequest *m_asynchHttpReq = nullptr;
    AsynchHttpRequest *m_registrationAsynchHttpReq = nullptr;
    QUuid m_courseId;
    QUuid m_institutionId;
    QString m_institutionName;
    QString m_courseIdString;
    QString m_courseName;
    QString m_term;
    QString m_discipline;
    bool m_doScreenCapture = true;
    bool m_sendScreenCapture = true;
    QString m_screenshotVisibility;
    int m_baseDisplayMode = baseDisplay_Default;
    QString m_baseFrequencyCode1 = QStringLiteral("A");
    QString m_baseFrequencyCode2 = QStringLiteral("A");
};
