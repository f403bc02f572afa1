/*
 * Checks the controller's account and cloud operations against fake vote bases from a shared
 * fixture. parseErrorResponse is driven through a table of replies. Login, the keep-alive timer
 * and clearCloudLogin are checked together, since a keep-alive goes out only while a valid login
 * is stored. The remaining tests check which kinds of base each operation reaches, that several
 * cloud bases share one ErrResp while the result comes from the last of them, and that outputs
 * stay untouched without a cloud base. Some tests also check that passwords and tokens stay out of
 * the log.
 */
#include "controllerfixture.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Builds the ErrResp a failed transport gives, with bErr set, a code and a text; a valid reply
// paired with it must still count as a failure.
ErrResp failedTransport()
{
    ErrResp resp;
    resp.bErr = true;
    resp.errCode = 701;
    resp.errStr = QStringLiteral("Network connection timed out");
    return resp;
}

// Whether the keep-alive timer made the cloud base send a keep-alive.
// Waits for the keep-alive timer to fire (its slot runs before the spy hears
// the tick), then tells whether a keep-alive went out.
bool waitForKeepAlive(ControllerFixture &f)
{
    QSignalSpy ticks(f.controller.getKeepAliveTimer(), &QTimer::timeout);
    // A fresh spy is empty, so this waits up to ten seconds for the next tick and answers false if
    // none comes.
    if (ticks.isEmpty() && !ticks.wait(10000))
        return false;
    // Only keep-alive calls made since the caller's clearCalls are counted.
    return f.cloud->count("keepConnectionAlive") > 0;
}

} // namespace

TEST(ControllerAccount, ParseErrorResponseReadsTheErrorObject)
{
    struct Case { const char *name; const char *reply; bool transportFailed; bool ok; int code; const char *desc; };
    // The table traces these rules: the description is kept as sent, spaces included, and a null
    // error means success. An error that is not an object fails with code 0 and no text, and a
    // non-numeric code becomes 0 while its description stays. Empty or array replies succeed
    // unless the transport failed.
    const Case cases[] = {
        {"error with code and spaced desc", R"({"error":{"code":403,"desc":"  Forbidden  "}})", false, false, 403, "  Forbidden  "},
        {"account reply", R"({"userid":"u-1","name":"A"})", false, true, 0, ""},
        {"account reply, transport failed", R"({"userid":"u-1"})", true, false, 0, ""},
        {"error is null", R"({"error":null})", false, true, 0, ""},
        {"desc without code", R"({"error":{"desc":"Bad input"}})", false, false, 0, "Bad input"},
        {"error is text", R"({"error":"oops"})", false, false, 0, ""},
        {"error is a number", R"({"error":5})", false, false, 0, ""},
        {"code not a number", R"({"error":{"code":"x","desc":"d"}})", false, false, 0, "d"},
        {"empty reply", "", false, true, 0, ""},
        {"empty reply, transport failed", "", true, false, 0, ""},
        {"json array", "[1,2]", false, true, 0, ""},
        // Replies that are not JSON at all are failures, not successes.
        {"html error page", "<html><body>502 Bad Gateway</body></html>", false, false, 0, ""},
        {"network error text", "Network error", false, false, 0, ""},
        {"truncated json", R"({"userid":)", false, false, 0, ""},
    };
    for (const Case &c : cases) {
        ControllerFixture f;
        // Stale values are seeded first, so each case proves the code and description are
        // overwritten, and reset to 0 and empty on success.
        f.controller.m_errorCode = 99;
        f.controller.m_errorDesc = QStringLiteral("stale");
        // Only the transport-failed cases pass a failed ErrResp; the rest pass a default one.
        const ErrResp resp = c.transportFailed ? failedTransport() : ErrResp();
        EXPECT_EQ(f.controller.parseErrorResponse(QString::fromUtf8(c.reply), resp), c.ok) << c.name;
        EXPECT_EQ(f.controller.m_errorCode, c.code) << c.name;
        EXPECT_EQ(f.controller.m_errorDesc, QString::fromUtf8(c.desc)) << c.name;
    }
}

TEST(ControllerAccount, ParseErrorResponseLogsOnlyCodeAndDescription)
{
    ControllerFixture f;
    LogCapture log;
    // The token and the password sit in the replies beside the error, so the log may carry the
    // code and description but nothing else from the reply.
    f.controller.parseErrorResponse(
        QStringLiteral(R"({"token":"secret-token-123","error":{"code":401,"desc":"Expired"}})"), ErrResp());
    f.controller.parseErrorResponse(QStringLiteral(R"({"userid":"u","password":"hunter2"})"), ErrResp());
    const QString all = log.messages().join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(QStringLiteral("secret-token-123")));
    EXPECT_FALSE(all.contains(QStringLiteral("hunter2")));
    EXPECT_TRUE(all.contains(QStringLiteral("401")));
    EXPECT_TRUE(all.contains(QStringLiteral("Expired")));
}

TEST(ControllerAccount, LoginWithoutCloudBaseStoresTheLoginAndAnswersEmpty)
{
    ControllerFixture f;
    // With only a USB base, login stores the credentials but sends them to no base and reports no
    // error.
    f.usb = f.add(TallyoInterface::UsbBase);
    ErrResp resp;
    EXPECT_TRUE(f.controller.login(QStringLiteral("a@b.c"), QStringLiteral("pw"), resp).isEmpty());
    EXPECT_TRUE(f.controller.hasCloudLogin());
    EXPECT_FALSE(resp.bErr);
    EXPECT_EQ(f.usb->count("login"), 0);
}

TEST(ControllerAccount, KeepAliveUsesTheLoginOnlyWhileItIsValid)
{
    struct Case { const char *name; const char *reply; bool transportFailed; bool kept; };
    const Case cases[] = {
        {"signed in", R"({"userid":"u-1"})", false, true},
        {"service error", R"({"error":{"code":401,"desc":"Bad login"}})", false, false},
        {"no account", "{}", false, false},
        {"transport failure", R"({"userid":"u-1"})", true, false},
        {"not json", "Network error", false, false},
    };
    for (const Case &c : cases) {
        ControllerFixture f;
        f.addStandardBases();
        // The reply and the transport flag decide whether the login is kept; the error value is
        // used only when m_reportError is set.
        f.cloud->m_replyText = QString::fromUtf8(c.reply);
        f.cloud->m_reportError = c.transportFailed;
        f.cloud->m_errorToReport = failedTransport();
        LogCapture log;
        ErrResp resp;
        f.controller.login(QStringLiteral("teacher@school.edu"), QStringLiteral("S3cret!pw"), resp);
        EXPECT_EQ(f.controller.hasCloudLogin(), c.kept) << c.name;
        // The password reaches the cloud base in every case, even when the login is then
        // discarded.
        EXPECT_EQ(f.cloud->m_lastPassword, QStringLiteral("S3cret!pw")) << c.name;

        // Clearing the recorded calls leaves only what the keep-alive timer causes to be counted.
        f.cloud->clearCalls();
        // A one-millisecond interval makes the timer fire almost at once instead of after its
        // normal period.
        f.controller.getKeepAliveTimer()->start(1);
        EXPECT_EQ(waitForKeepAlive(f), c.kept) << c.name;
        f.controller.getKeepAliveTimer()->stop();
        // A keep-alive reuses the stored password.
        if (c.kept)
            EXPECT_EQ(f.cloud->m_lastPassword, QStringLiteral("S3cret!pw")) << c.name;
        // In no case may the password appear in the captured log.
        EXPECT_FALSE(log.messages().join(QLatin1Char('\n')).contains(QStringLiteral("S3cret!pw"))) << c.name;
    }
}

TEST(ControllerAccount, ForgettingTheLoginStopsTheKeepAlive)
{
    ControllerFixture f;
    f.addStandardBases();
    f.cloud->m_replyText = QStringLiteral(R"({"userid":"u-1"})");
    ErrResp resp;
    f.controller.login(QStringLiteral("a@b.c"), QStringLiteral("pw"), resp);
    ASSERT_TRUE(f.controller.hasCloudLogin());
    // Forgetting the login must also keep later timer ticks from sending a keep-alive.
    f.controller.clearCloudLogin();
    EXPECT_FALSE(f.controller.hasCloudLogin());
    f.cloud->clearCalls();
    f.controller.getKeepAliveTimer()->start(1);
    EXPECT_FALSE(waitForKeepAlive(f));
}

TEST(ControllerAccount, AccountOperationsGoToEveryCloudBaseWithOneErrResp)
{
    using Op = std::function<QString(Controller &, ErrResp &)>;
    struct Case { const char *operation; Op run; };
    const std::vector<Case> cases = {
        {"instructorAccountCreation", [](Controller &c, ErrResp &r) {
             return c.instructorAccountCreation(QUuid::createUuid(), QString(), "A", "B", "a@b.c", "pw", r); }},
        {"getInstructorProfile", [](Controller &c, ErrResp &r) { QJsonObject o; return c.getInstructorProfile(o, r); }},
        {"setInstructorProfile", [](Controller &c, ErrResp &r) { QJsonObject o; return c.setInstructorProfile(o, r); }},
        {"passwordReset", [](Controller &c, ErrResp &r) { QJsonObject o; return c.passwordReset(o, r); }},
        {"updatePassword", [](Controller &c, ErrResp &r) { QJsonObject o; return c.updatePassword(o, r); }},
        {"createWebCourse", [](Controller &c, ErrResp &r) { WebServerCourse w; return c.createWebCourse(w, r); }},
        {"sendDeleteQuestion", [](Controller &c, ErrResp &r) { return c.sendDeleteQuestion(nullptr, r); }},
        {"sendDeleteSession", [](Controller &c, ErrResp &r) { return c.sendDeleteSession(QUuid(), r); }},
        {"createInstructorRegistrationRecord", [](Controller &c, ErrResp &r) {
             return c.createInstructorRegistrationRecord(QJsonObject(), "t", true, r, false); }},
        {"updateInstructorRegistrationRecord", [](Controller &c, ErrResp &r) {
             return c.updateInstructorRegistrationRecord(QJsonObject(), "t", true, r, false); }},
        {"getInstructorRegistrationServerTime", [](Controller &c, ErrResp &r) {
             QJsonObject o; return c.getInstructorRegistrationServerTime(o, true, r, false); }},
    };
    for (const Case &c : cases) {
        ControllerFixture f;
        f.addStandardBases();
        FakeVoteBase *secondCloud = f.add(TallyoInterface::NimboBase);
        f.cloud->m_replyText = QStringLiteral("first");
        // Only the first cloud base reports an error, with code 500; the second answers cleanly,
        // so the shared ErrResp shows whether the second call overwrote it.
        f.cloud->m_reportError = true;
        f.cloud->m_errorToReport.appErrCode = 500;
        secondCloud->m_replyText = QStringLiteral("last");
        ErrResp resp;
        // The returned text comes from the second and last cloud base, while the 500 from the
        // first stays in the single ErrResp.
        EXPECT_EQ(c.run(f.controller, resp), QStringLiteral("last")) << c.operation;
        EXPECT_EQ(resp.appErrCode, 500) << c.operation;
        EXPECT_EQ(f.cloud->count(c.operation), 1) << c.operation;
        EXPECT_EQ(secondCloud->count(c.operation), 1) << c.operation;
        // USB and web bases are never asked.
        EXPECT_EQ(f.usb->count(c.operation), 0) << c.operation;
        EXPECT_EQ(f.web->count(c.operation), 0) << c.operation;

        ControllerFixture none;
        none.usb = none.add(TallyoInterface::UsbBase);
        ErrResp untouched;
        EXPECT_TRUE(c.run(none.controller, untouched).isEmpty()) << c.operation;
        // With only a USB base nothing is sent, the result is empty and the ErrResp keeps the -1
        // code it started with.
        EXPECT_EQ(untouched.errCode, -1) << c.operation;
    }
}

TEST(ControllerAccount, ValueResultsComeFromTheLastCloudBase)
{
    ControllerFixture f;
    f.addStandardBases();
    f.cloud->m_disciplines = QJsonArray{QStringLiteral("Physics")};
    ErrResp resp;
    EXPECT_EQ(f.controller.getCourseDisciplines(resp), QJsonArray{QStringLiteral("Physics")});
    f.cloud->m_boolResult = false;
    QJsonObject found;
    EXPECT_FALSE(f.controller.searchInstitutions(found, QStringLiteral("Uni"), resp));
    // A false answer still hands back what the cloud base wrote into the output object.
    EXPECT_EQ(found.value(QStringLiteral("base")).toInt(), 2);
    f.cloud->m_replyText = QStringLiteral("ok");
    EXPECT_EQ(f.controller.sendCorrectAnswer(QStringLiteral("A"), 3, QUuid(), nullptr, true), QStringLiteral("ok"));
    // The answer text reaches the cloud base unchanged.
    EXPECT_EQ(f.cloud->m_lastText, QStringLiteral("A"));

    ControllerFixture none;
    ErrResp r;
    QJsonObject untouched{{QStringLiteral("k"), 1}};
    EXPECT_TRUE(none.controller.getCourseDisciplines(r).isEmpty());
    EXPECT_FALSE(none.controller.searchInstitutions(untouched, QStringLiteral("x"), r));
    // With no bases at all, the output object is neither cleared nor replaced.
    EXPECT_EQ(untouched, (QJsonObject{{QStringLiteral("k"), 1}}));
}

TEST(ControllerAccount, AccountMessagesHaveTheirEnglishTexts)
{
    EXPECT_EQ(Controller::NIMBO_EmailInvalidInlineMessage, QStringLiteral("Please enter a valid email address."));
    EXPECT_EQ(Controller::NIMBO_CouldNotConnectToNimboInlineMessage,
              QStringLiteral("Could not connect to NIMBO. Please try again later."));
    EXPECT_EQ(Controller::NIMBO_CredentialsInvalidInlineMessage,
              QStringLiteral("Account not found. Check your email and password."));
}
