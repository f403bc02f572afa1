/*
 * Declares the USB base's TallyoInterface implementation. A TallyoHID holds an ITallyoAPI facade
 * that does the device work, the Qt and plain event sinks, a splash screen, a BaseManagement it
 * creates itself and a session counter. Calls reach the facade on the caller's thread. login()
 * starts the facade's threads; until then no reader, parser or writer thread runs.
 */
#pragma once

#include "core/tallyointerface.h"

// Forward declarations keep the device headers out of this interface header.
class BaseManagement;
class IBaseManagementEvents;
class ITallyoAPI;
class QSplashScreen;

// The vote base of type 0, the USB base station. It forwards session, poll,
// display and frequency operations to the device facade; the web and cloud
// operations do not apply and return neutral values.
class TallyoHID final : public TallyoInterface
{
    Q_OBJECT
public:
    // parent defaults to none. api, eventsQt, events and splash must outlive this object, because
    // it keeps them without owning them.
    TallyoHID(ITallyoAPI *api, BaseManagementEventsQt *eventsQt, IBaseManagementEvents *events,
              QSplashScreen *splash, TallyoInterface *parent = nullptr);
    // Deletes the BaseManagement the constructor created.
    ~TallyoHID() override;

    BaseManagementEventsQt *getBaseManagementEvents() override;
    bool takesSelfPacedQuizzes() const override;
    void reStart() override;
    // Returns the next counter value as text; the other arguments are ignored.
    BaseSessionID openSession(const QString &courseName, const QString &courseId, const QUuid &sessionUuid,
                              ErrResp &resp) override;
    bool startVotes(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *params) override;
    bool sendScreenshot(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *params) override;
    bool stopVotes(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *params) override;
    bool startCaptureBaseCode(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *params) override;
    bool stopCaptureBaseCode() override;
    void closeSession(ErrResp &resp) override;
    void printToScreenDevice(const QString &text, const int &line) override;
    bool setInstructorId(std::string instructorId) override;
    bool setWelcomeMessage(std::string welcome) override;
    bool changeFrequencies(unsigned char first, unsigned char second, std::string instructorId) override;
    // noFirmwareVersion is ignored; scan chooses between a timed sound on the base and a local
    // free-frequency notice.
    void soundFrequencies(unsigned int scanSeconds, unsigned char first, unsigned char second,
                          bool noFirmwareVersion, bool scan) override;
    // The parameterless login starts the device threads; the credential overload below does
    // nothing.
    void login() override;
    QString login(const QString &email, const QString &password, ErrResp &resp) override;
    QString instructorAccountCreation(const QUuid &institutionId, const QString &discipline, const QString &firstName,
                                      const QString &lastName, const QString &email, const QString &password,
                                      ErrResp &resp) override;
    QString keepConnectionAlive(const QString &email, const QString &password, ErrResp &resp) override;
    QJsonArray getCourseDisciplines(ErrResp &resp) override;
    // Ends RF activity on the base and resets its display.
    void logout() override;
    bool getRegisteredForWebClickerId(const QString &webClickerId, QString &studentId, QString &lastName,
                                      QString &firstName, QString &middleName, TallyoVuSettings *vuSettings) override;
    bool getRegisteredForWebClickerId(const QString &webClickerId, const QString &studentId, const QString &lastName,
                                      const QString &firstName, const QString &middleName,
                                      TallyoVuSettings *vuSettings) override;
    CourseList askCourseList(const QString &courseName, QStringList &instrDetails, bool askInstrDetails) override;
    CourseList askOneCourseInfo(const QString &courseId, QStringList &instrDetails, bool askInstrDetails,
                                ErrResp &resp) override;
    QString askOneCourseRoster(const QString &courseId, QStringList &instrDetails, bool askInstrDetails,
                               ErrResp &resp) override;
    // Both transports are null for this base.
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
    // Asks the facade, which queries the base first.
    unsigned int getBaseFirmwareVersion() override;
    bool checkNetworkConnectionWithServer(const QString &courseName, bool pureCheck) override;
    bool checkVuSession(const QString &courseName) override;
    QString createInstructorRegistrationRecord(const QJsonObject &record, const QString &text, bool flag,
                                               ErrResp &resp, bool secondFlag) override;
    QString updateInstructorRegistrationRecord(const QJsonObject &record, const QString &text, bool flag,
                                               ErrResp &resp, bool secondFlag) override;
    QString getInstructorRegistrationServerTime(QJsonObject &result, bool flag, ErrResp &resp,
                                                bool secondFlag) override;

public slots:
    // Calls frequenceFree on the owned BaseManagement; usable as the target of a Qt connection.
    void fireBaseFrequencyFreeSignal();

private:
    // Returned by getBaseManagementEvents; not owned.
    BaseManagementEventsQt *m_eventsQt;
    IBaseManagementEvents *m_events;
    // The device facade every base call goes to; not owned.
    ITallyoAPI *m_api;
    QSplashScreen *m_splash;
    // Owned: created from events in the constructor and deleted in the destructor. QObject already
    // forbids copying, so the pointer is never shared.
    BaseManagement *m_baseManagement;
    // Counts openSession calls and wraps to zero after the unsigned maximum.
    unsigned int m_openedSessions = 0;
};
