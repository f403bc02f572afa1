/*
 * Tests NimboClickerAPI against ThrowingProtocol, whose operations throw an exception carrying
 * "service exploded" or, with otherException set, a std::runtime_error. For each operation the
 * tests check the failure string returned, whether the base is marked disconnected through
 * NimboBaseManagement and RecordingBaseEvents, and which catch message is logged. They also check
 * that the stored account reaches the operations that take it, and that the account record keeps
 * the password out of the dump file and the log. SetUp clears the loop flag so the supervision
 * thread ends at once, and the last test shows that destroying the API waits for that flag to be
 * cleared.
 */
#include "throwingprotocol.h"

#include "cloud/base/nimbobasemanagement.h"
#include "cloud/base/nimboclickerapi.h"
#include "cloud/base/nimboconnectloop.h"
#include "support/logcapture.h"
#include "support/recordingbaseevents.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <chrono>
#include <functional>
#include <future>

class NimboClickerApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The supervision thread ends at once; these tests are about the calls.
        bGlobalNimboBaseConnectLoop = false;
        // The stored account strings are compared verbatim with what the protocol receives and
        // searched for in the logs.
        m_manager.email = "cHJvZkBzY2hvb2wuZWR1";
        m_manager.password = "U2VjcmV0OTk=";
        // The API keeps pointers to the events, manager and protocol, which are fixture members
        // declared before it.
        m_api = std::make_unique<NimboClickerAPI>(&m_events, &m_manager, &m_protocol);
    }

    void TearDown() override
    {
        // Destroyed while the loop flag is still false; with the flag true, destruction would
        // block, as the last test shows.
        m_api.reset();
        bGlobalNimboBaseConnectLoop = true;
    }

    TempWorkingFolder m_folder;
    RecordingBaseEvents m_events;
    ThrowingProtocol m_protocol;
    TestNimboManager m_manager;
    std::unique_ptr<NimboClickerAPI> m_api;
};

TEST_F(NimboClickerApiTest, EachOperationReturnsItsFailureValueAndReportsAsTheTableSays)
{
    // disconnection tells whether a failure closes the base and sends one baseDisconnected; in
    // this table it also picks which catch message is logged.
    struct Case
    {
        const char *name;
        std::function<std::string(NimboClickerAPI &)> call;
        std::string failure;
        bool disconnection;
    };
    ErrResp err;
    QJsonObject object;
    WebServerCourse course;
    std::string a = "a", b = "b";
    bool flag = false;
    const std::vector<Case> cases = {
        {"login", [&](NimboClickerAPI &api) { return api.login("e", "p", err); }, "Network error", true},
        {"instructorAccountCreation",
         [&](NimboClickerAPI &api) { return api.instructorAccountCreation("i", "d", "f", "l", "e", "p", err); },
         "Network error", true},
        {"keepConnectionAlive", [&](NimboClickerAPI &api) { return api.keepConnectionAlive("e", "p", err); },
         "Network error", true},
        {"getRegisteredForWebClickerId",
         [&](NimboClickerAPI &api) { return api.getRegisteredForWebClickerId(QStringLiteral("X")); }, "Network error",
         true},
        {"GetUnivMAC", [&](NimboClickerAPI &api) { return api.GetUnivMAC("1"); }, "Exception thrown", true},
        {"fetchCourseList", [&](NimboClickerAPI &api) { return api.fetchCourseList(); }, "Network error", true},
        {"fetchOneCourse", [&](NimboClickerAPI &api) { return api.fetchOneCourse("c", err); }, "Network error", true},
        {"fetchOneCourseRoster", [&](NimboClickerAPI &api) { return api.fetchOneCourseRoster("c", true, err); },
         "Network error", true},
        {"requestDeleteNimboCourse", [&](NimboClickerAPI &api) { return api.requestDeleteNimboCourse("c", err); },
         "Network error", true},
        {"startSession", [&](NimboClickerAPI &api) { return api.startSession(course, QUuid(), err); },
         "Exception thrown", true},
        {"closeSession", [&](NimboClickerAPI &api) { return api.closeSession(course, err); }, "Exception thrown",
         true},
        {"startPolling", [&](NimboClickerAPI &api) { return api.startPolling(nullptr, 0, nullptr); },
         "Exception thrown", true},
        {"sendScreenshot", [&](NimboClickerAPI &api) { return api.sendScreenshot(nullptr, 0, nullptr); },
         "Exception thrown", true},
        {"stopPolling", [&](NimboClickerAPI &api) { return api.stopPolling(nullptr); }, "Exception thrown", true},
        {"FetchVotes", [&](NimboClickerAPI &api) { return api.FetchVotes("s"); }, "Exception thrown", true},
        {"registerInstructorMAC", [&](NimboClickerAPI &api) { return api.registerInstructorMAC(nullptr); },
         "Exception thrown", true},
        {"deleteCourse", [&](NimboClickerAPI &api) { return api.deleteCourse(a, flag); }, "Exception thrown", true},
        {"renameCourse", [&](NimboClickerAPI &api) { return api.renameCourse(a, b); }, "Exception thrown", true},
        {"createCourse", [&](NimboClickerAPI &api) { return api.createCourse(course, err); }, "Exception thrown",
         true},
        {"searchInstitutions",
         [&](NimboClickerAPI &api) { return api.searchInstitutions(object, QStringLiteral("x"), err); },
         "Exception thrown", true},
        {"getInstructorProfile", [&](NimboClickerAPI &api) { return api.getInstructorProfile(object, err); },
         "Exception thrown", true},
        {"setInstructorProfile", [&](NimboClickerAPI &api) { return api.setInstructorProfile(object, err); },
         "Exception thrown", true},
        {"passwordReset", [&](NimboClickerAPI &api) { return api.passwordReset(object, err); }, "Exception thrown",
         true},
        {"updatePassword", [&](NimboClickerAPI &api) { return api.updatePassword(object, err); }, "Exception thrown",
         true},
        {"sendCorrectAnswer",
         [&](NimboClickerAPI &api) { return api.sendCorrectAnswer(QString(), 1, QUuid(), nullptr, false); },
         "Exception thrown", true},
        {"sendDeleteQuestion", [&](NimboClickerAPI &api) { return api.sendDeleteQuestion(nullptr, err); },
         "Exception thrown", true},
        {"sendDeleteSession", [&](NimboClickerAPI &api) { return api.sendDeleteSession(QUuid(), err); },
         "Exception thrown", true},
        {"createInstructorRegistrationRecord",
         [&](NimboClickerAPI &api) { return api.createInstructorRegistrationRecord(object, QString(), true, err, false); },
         "Exception thrown", false},
        {"updateInstructorRegistrationRecord",
         [&](NimboClickerAPI &api) { return api.updateInstructorRegistrationRecord(object, QString(), true, err, false); },
         "Exception thrown", false},
        {"getInstructorRegistrationServerTime",
         [&](NimboClickerAPI &api) { return api.getInstructorRegistrationServerTime(object, true, err, false); },
         "Exception thrown", false},
    };
    for (const Case &c : cases) {
        m_events.clear();
        // Reopens the base before each call, so isOpen afterwards reflects only that call;
        // clearing events on both sides of it leaves only the call's own events.
        m_api->baseManagement()->basePluggedIn();
        m_events.clear();
        LogCapture log;
        EXPECT_EQ(c.call(*m_api), c.failure) << c.name;
        EXPECT_EQ(m_events.count("baseDisconnected"), c.disconnection ? 1 : 0) << c.name;
        EXPECT_EQ(m_api->baseManagement()->isOpen(), !c.disconnection) << c.name;
        // The three cases that do not disconnect are the registration operations, so they log the
        // registration catch message.
        const bool registration = !c.disconnection;
        EXPECT_TRUE(log.contains(registration ? QStringLiteral("Instructor Registration Protocol Exception catch")
                                              : QStringLiteral("NIMBO Clicker Protocol Exception catch")))
            << c.name;
        EXPECT_TRUE(log.contains(QStringLiteral("service exploded"))) << c.name;
    }
    ErrResp untouched;
    m_api->login("e", "p", untouched);
    // ThrowingProtocol writes this code into the error before it throws, and the catch leaves it
    // there.
    EXPECT_EQ(untouched.errCode, 77) << "what the back end wrote before it threw stays";
    // These two failure values are checked outside the table.
    EXPECT_TRUE(m_api->getCourseDisciplines(untouched).isEmpty());
    EXPECT_FALSE(m_api->createVoteHttpRequest("s"));
}

TEST_F(NimboClickerApiTest, StoredAccountGoesToTheOperationsThatTakeIt)
{
    ErrResp err;
    m_api->fetchCourseList();
    m_api->fetchOneCourse("c", err);
    m_api->FetchVotes("q");
    // Each of the three operations passes the stored account to the protocol once.
    ASSERT_EQ(m_protocol.accounts.size(), 3u);
    for (const auto &account : m_protocol.accounts) {
        EXPECT_EQ(account.first, m_manager.email);
        EXPECT_EQ(account.second, m_manager.password);
    }
}

TEST_F(NimboClickerApiTest, AnotherExceptionPassesExceptInStopPolling)
{
    m_protocol.otherException = true;
    m_events.clear();
    LogCapture log;
    // stopPolling catches the other exception type, returns its own string, and neither
    // disconnects nor logs a catch message.
    EXPECT_EQ(m_api->stopPolling(nullptr), "Unknown exception thrown");
    EXPECT_EQ(m_events.count("baseDisconnected"), 0);
    EXPECT_FALSE(log.contains(QStringLiteral("Exception catch")));
    // startPolling lets the same exception through to the caller.
    EXPECT_THROW(m_api->startPolling(nullptr, 0, nullptr), std::runtime_error);
}

TEST_F(NimboClickerApiTest, AccountRecordSaysOnlyWhetherOneIsStoredAndNotesEmptiness)
{
    // The dump file is created empty in the current directory and read back at the end for the
    // account record.
    QFile dump(QDir::current().filePath(QStringLiteral("logdump.txt")));
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly));
    dump.close();
    // note is the emptiness message expected in the log, and absent is the one that must not
    // appear; with both fields empty, only the email is noted.
    struct Case { std::string email; std::string password; QString note; QString absent; };
    const Case cases[] = {
        {"", "", QStringLiteral("Empty email"), QStringLiteral("Empty password")},
        {"cHJvZg==", "", QStringLiteral("Empty password"), QStringLiteral("Empty email")},
    };
    for (const Case &c : cases) {
        m_manager.email = c.email;
        m_manager.password = c.password;
        m_protocol.accounts.clear();
        LogCapture log;
        m_api->fetchCourseList();
        EXPECT_TRUE(log.contains(c.note));
        EXPECT_FALSE(log.contains(c.absent));
        // An empty account is logged but does not stop the call to the protocol.
        ASSERT_EQ(m_protocol.accounts.size(), 1u) << "the back end is still called";
        EXPECT_EQ(m_protocol.accounts.front().first, c.email);
    }
    // The full account is restored, so the record can say present while the password must still
    // appear nowhere.
    m_manager.email = "cHJvZkBzY2hvb2wuZWR1";
    m_manager.password = "U2VjcmV0OTk=";
    LogCapture log;
    ErrResp err;
    m_api->fetchCourseList();
    m_api->requestDeleteNimboCourse("c", err);
    m_api->fetchOneCourseRoster("c", false, err);
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QByteArray written = dump.readAll();
    EXPECT_TRUE(written.contains("Stored cloud account: present"));
    EXPECT_FALSE(written.contains("U2VjcmV0OTk=")) << "never the password";
    EXPECT_FALSE(written.contains("Secret99"));
    // Each captured log line is checked on its own, so a failure names the line that held the
    // password.
    for (const QString &line : log.messages())
        EXPECT_FALSE(line.contains(QStringLiteral("U2VjcmV0OTk="))) << line.toStdString();
}

TEST_F(NimboClickerApiTest, DestructionWaitsForTheLoopFlagToClear)
{
    // The fixture's API goes first, while the flag is still false, so its destruction does not
    // block.
    m_api.reset();
    bGlobalNimboBaseConnectLoop = true;
    auto api = std::make_unique<NimboClickerAPI>(&m_events, &m_manager, &m_protocol);
    auto destroyed = std::async(std::launch::async, [&api] { api.reset(); });
    // With the flag set again, destruction is still waiting after 300 ms.
    EXPECT_EQ(destroyed.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Clearing the flag lets the pending destruction finish.
    stopNimboConnectLoop();
    EXPECT_EQ(destroyed.wait_for(std::chrono::milliseconds(3000)), std::future_status::ready);
}
