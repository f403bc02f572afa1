#pragma once

#include "core/basemanagementeventsqt.h"
#include "core/tallyointerface.h"

#include <QPair>
#include <QString>
#include <QVector>

// A vote base that keeps every line sent to its display, in order, and
// answers everything else with neutral values.
class DisplayRecordingBase final : public TallyoInterface
{
    Q_OBJECT
public:
    using Line = QPair<int, QString>;

    // Registers as a UsbBase with TallyoInterface; with no parent the caller owns and destroys the
    // object.
    explicit DisplayRecordingBase(QObject *parent = nullptr) : TallyoInterface(UsbBase, parent) {}

    // Public so tests can clear it between cases and check the exact order; this class only
    // appends to it, never trims it.
    QVector<Line> lines;
    // Lines sent with the given number, in order.
    QStringList linesNumbered(int number) const
    {
        // Filters `lines` in order, keeping texts only. For example, {(1,"a"), (2,"b"), (1,"c")}
        // with number 1 gives {"a","c"}, and a number never sent gives an empty list.
        QStringList texts;
        for (const Line &line : lines) {
            if (line.first == number)
                texts << line.second;
        }
        return texts;
    }

    // The override takes the text first, but the pair stores the line number first, matching
    // Line's order so linesNumbered can filter on `first`.
    void printToScreenDevice(const QString &text, const int &line) override { lines.append(qMakePair(line, text)); }

    // Returns the owned member's address, so the pointer stays valid only while this base exists.
    BaseManagementEventsQt *getBaseManagementEvents() override { return &m_events; }
    void reStart() override {}
    BaseSessionID openSession(const QString &, const QString &, const QUuid &, ErrResp &) override { return {}; }
    // Starting, stopping and capture calls report success, so code under test carries on as if the
    // base had accepted them.
    bool startVotes(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return true; }
    bool sendScreenshot(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return true; }
    bool stopVotes(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return true; }
    bool startCaptureBaseCode(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return true; }
    bool stopCaptureBaseCode() override { return true; }
    void closeSession(ErrResp &) override {}
    bool setInstructorId(std::string) override { return true; }
    bool setWelcomeMessage(std::string) override { return true; }
    bool changeFrequencies(unsigned char, unsigned char, std::string) override { return true; }
    void soundFrequencies(unsigned int, unsigned char, unsigned char, bool, bool) override {}
    void login() override {}
    QString login(const QString &, const QString &, ErrResp &) override { return {}; }
    QString instructorAccountCreation(const QUuid &, const QString &, const QString &, const QString &,
                                      const QString &, const QString &, ErrResp &) override
    {
        return {};
    }
    QString keepConnectionAlive(const QString &, const QString &, ErrResp &) override { return {}; }
    QJsonArray getCourseDisciplines(ErrResp &) override { return {}; }
    void logout() override {}
    // Both web clicker lookups report failure and leave their output strings untouched.
    bool getRegisteredForWebClickerId(const QString &, QString &, QString &, QString &, QString &,
                                      TallyoVuSettings *) override
    {
        return false;
    }
    bool getRegisteredForWebClickerId(const QString &, const QString &, const QString &, const QString &,
                                      const QString &, TallyoVuSettings *) override
    {
        return false;
    }
    CourseList askCourseList(const QString &, QStringList &, bool) override { return {}; }
    CourseList askOneCourseInfo(const QString &, QStringList &, bool, ErrResp &) override { return {}; }
    QString askOneCourseRoster(const QString &, QStringList &, bool, ErrResp &) override { return {}; }
    QObject *getCourseRosterHttpTransport() override { return nullptr; }
    QObject *getSessionHttpTransport() override { return nullptr; }
    bool askRequestDeleteNimboCourse(const QString &, QStringList &, bool, ErrResp &) override { return false; }
    QStringList askInstrDetails() override { return {}; }
    QStringList askUnivList(const QString &, TallyoVuSettings *) override { return {}; }
    bool RegisterInstructor(const QString &) override { return false; }
    bool deleteWebCourse(const QString &) override { return false; }
    bool renameWebCourse(const QString &, const QString &) override { return false; }
    QString createWebCourse(WebServerCourse &, ErrResp &) override { return {}; }
    bool searchInstitutions(QJsonObject &, const QString &, ErrResp &) override { return false; }
    QString getInstructorProfile(QJsonObject &, ErrResp &) override { return {}; }
    QString setInstructorProfile(QJsonObject &, ErrResp &) override { return {}; }
    QString passwordReset(QJsonObject &, ErrResp &) override { return {}; }
    QString updatePassword(QJsonObject &, ErrResp &) override { return {}; }
    QString sendCorrectAnswer(const QString &, const VoteSessionID &, QUuid, NimboQuestion *, bool) override
    {
        return {};
    }
    QString sendDeleteQuestion(NimboQuestion *, ErrResp &) override { return {}; }
    QString sendDeleteSession(QUuid, ErrResp &) override { return {}; }
    // A firmware version of zero.
    unsigned int getBaseFirmwareVersion() override { return 0; }
    // Connection and session checks report success, so nothing under test treats the base as
    // offline.
    bool checkNetworkConnectionWithServer(const QString &, bool) override { return true; }
    bool checkVuSession(const QString &) override { return true; }
    QString createInstructorRegistrationRecord(const QJsonObject &, const QString &, bool, ErrResp &, bool) override
    {
        return {};
    }
    QString updateInstructorRegistrationRecord(const QJsonObject &, const QString &, bool, ErrResp &, bool) override
    {
        return {};
    }
    QString getInstructorRegistrationServerTime(QJsonObject &, bool, ErrResp &, bool) override { return {}; }

private:
    // Owned by the base and returned by getBaseManagementEvents.
    BaseManagementEventsQt m_events;
};
