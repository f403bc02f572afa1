/*
 * Test doubles for the cloud layer: a protocol whose operations throw, and an account holder whose
 * enabled flag and stored credentials a test sets directly. ThrowingProtocol lets a test drive
 * error handling without a service. Operations that take the account by reference record it first,
 * so a test can check which credentials reached the protocol. The two pings and the two transport
 * getters are the only members that return normally.
 */
#pragma once

#include "cloud/base/iprotocolnimboclicker.h"
#include "cloud/base/nimboclickerexception.h"
#include "core/inimbomanager.h"

#include <stdexcept>
#include <vector>

// A cloud back end whose every operation throws; it records the account each
// operation was given.
class ThrowingProtocol final : public IProtocolNimboClicker
{
public:
    // When true, fail throws std::runtime_error instead of NimboClickerException, so a test can
    // check how callers treat other exception types.
    bool otherException = false;
    // User and password pairs in call order, one for each call that goes through withAccount.
    std::vector<std::pair<std::string, std::string>> accounts;

    // Marked noreturn, which lets the overrides end in fail() with no return statement for their
    // declared result types.
    [[noreturn]] void fail()
    {
        if (otherException)
            throw std::runtime_error("other");
        throw NimboClickerException("service exploded");
    }
    // Records the account before throwing; it never returns, so its std::string result is never
    // produced.
    std::string withAccount(std::string &user, std::string &password)
    {
        accounts.emplace_back(user, password);
        fail();
    }

    // Both pings succeed, so a reachability check passes while every real request throws.
    bool pingWS() override { return true; }
    bool pingDB() override { return true; }
    // login sets errCode to 77 before throwing, so a test can tell whether the caller keeps or
    // overwrites the code.
    std::string login(const std::string &, const std::string &, ErrResp &err) override { err.errCode = 77; fail(); }
    std::string instructorAccountCreation(const std::string &, const std::string &, const std::string &,
                                          const std::string &, const std::string &, const std::string &,
                                          ErrResp &) override { fail(); }
    std::string keepConnectionAlive(const std::string &, const std::string &, ErrResp &) override { fail(); }
    QJsonArray getCourseDisciplines(ErrResp &) override { fail(); }
    std::string getRegisteredForWebClickerId(const std::string &) override { fail(); }
    std::string GetUnivMAC(const std::string &) override { fail(); }
    std::string fetchCourseList(std::string &u, std::string &p) override { return withAccount(u, p); }
    std::string fetchOneCourse(std::string &u, std::string &p, const std::string &, ErrResp &) override
    {
        return withAccount(u, p);
    }
    std::string fetchOneCourseRoster(std::string &u, std::string &p, const std::string &, bool, ErrResp &) override
    {
        return withAccount(u, p);
    }
    // Both transport getters return null instead of throwing, so a caller gets no object to
    // connect to.
    AsynchHttpRequest *fetchCourseRosterHttpTransport() override { return nullptr; }
    AsynchHttpRequest *fetchSessionHttpTransport() override { return nullptr; }
    std::string requestDeleteNimboCourse(std::string &u, std::string &p, const std::string &, ErrResp &) override
    {
        return withAccount(u, p);
    }
    std::string startSession(const WebServerCourse &, std::string &u, std::string &p, const QUuid &, ErrResp &) override
    {
        return withAccount(u, p);
    }
    std::string closeSession(const WebServerCourse &, std::string &u, std::string &p, ErrResp &) override
    {
        return withAccount(u, p);
    }
    std::string startPolling(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { fail(); }
    std::string sendScreenshot(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { fail(); }
    std::string stopPolling(SessionsParameters *) override { fail(); }
    std::string fetchVotes(const std::string &, std::string &u, std::string &p) override { return withAccount(u, p); }
    std::string registerInstructorMAC(RegisterInstrParameters *, std::string &u, std::string &p) override
    {
        return withAccount(u, p);
    }
    std::string deleteCourse(std::string &, std::string &u, std::string &p, bool &) override { return withAccount(u, p); }
    std::string renameCourse(std::string &, std::string &, std::string &u, std::string &p) override
    {
        return withAccount(u, p);
    }
    std::string createCourse(WebServerCourse &, ErrResp &) override { fail(); }
    std::string searchInstitutions(QJsonObject &, const QString &, ErrResp &) override { fail(); }
    std::string getInstructorProfile(QJsonObject &, ErrResp &) override { fail(); }
    std::string setInstructorProfile(QJsonObject &, ErrResp &) override { fail(); }
    std::string passwordReset(QJsonObject &, ErrResp &) override { fail(); }
    std::string updatePassword(QJsonObject &, ErrResp &) override { fail(); }
    std::string sendCorrectAnswer(const QString &, const VoteSessionID &, QUuid, NimboQuestion *, bool) override
    {
        fail();
    }
    std::string sendDeleteQuestion(NimboQuestion *, ErrResp &) override { fail(); }
    std::string sendDeleteSession(QUuid, ErrResp &) override { fail(); }
    // Even the bool-returning request creation throws rather than returning false.
    bool createVoteHttpRequest(const std::string &) override { fail(); }
    std::string createInstructorRegistrationRecord(const QJsonObject &, const QString &, bool, ErrResp &,
                                                   bool) override { fail(); }
    std::string updateInstructorRegistrationRecord(const QJsonObject &, const QString &, bool, ErrResp &,
                                                   bool) override { fail(); }
    std::string getInstructorRegistrationServerTime(QJsonObject &, bool, ErrResp &, bool) override { fail(); }
};

// A cloud account holder for tests: course enabled or not, a stored account or none.
class TestNimboManager final : public INimboManager
{
public:
    // Drives both enabled queries at once.
    bool enabled = true;
    std::string email;
    std::string password;

    bool isNimboCourseEnabled() override { return enabled; }
    bool getClickerNimboEnabled() const override { return enabled; }
    // Hands back the stored email and password, empty unless a test sets them.
    void getEncodedUserInfo(std::string &e, std::string &p) override
    {
        e = email;
        p = password;
    }
};
