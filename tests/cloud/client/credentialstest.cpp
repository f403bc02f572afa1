/*
 * Tests Credentials against the local CloudTestService that CloudClientFixture provides. The areas
 * covered are sign-in, account creation, caching of the discipline list, the reachability check,
 * methods that send nothing, and the keys kept while a sign-in is pending. Each test makes a
 * blocking request and then checks two things: the service's received log (method, path, body,
 * whether the request was signed and whether its signature checked out) and the user id and secret
 * key that Credentials now holds. SetUp registers one account and a two-item discipline list.
 * Tests call clearLog and clearFaults or setFault between steps so each count covers only the step
 * under test.
 */
#include "cloud/client/asynchhttprequest.h"
#include "cloud/client/course.h"
#include "cloud/client/credentials.h"
#include "cloudclientfixture.h"

#include <QJsonArray>
#include <QTimer>

#include <functional>

// Fixture whose m_account is the only account the service knows, so its email, password, userId
// and secKey are the values the tests compare against.
class CredentialsTest : public CloudClientFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp runs before anything here touches m_service or CloudTimeouts.
        CloudClientFixture::SetUp();
        // The service answers here, and a loaded machine may take seconds:
        // only a test that makes it silent shortens the wait, for that step.
        CloudTimeouts::set(CloudTimeouts::DefaultRequestMs, CloudTimeouts::DefaultDeleteMs, kHoldMs,
                           CloudTimeouts::DefaultWebSocketMs);
        m_account = m_service.addAccount(QStringLiteral("ada@school.edu"), QStringLiteral("Analytical1"));
        // These two names are what the discipline GET after a sign-in returns, and
        // LoginSendsUnsignedBody… expects exactly them.
        m_service.setDisciplines(QJsonArray{"Biology", "Physics"});
    }

    // Signs in while the service holds the sign-in's answer back; as soon as
    // the service has the request, runs `meanwhile` inside the wait, and
    // only then lets the answer go.
    void signInWhile(Credentials &credentials, const QString &password, const std::function<void()> &meanwhile)
    {
        // delayOnly plus held makes the service keep the login answer until releaseHeld is called,
        // so requestLogin stays inside its wait.
        CloudTestService::Fault held;
        held.delayOnly = true;
        held.held = true;
        m_service.setFault(QStringLiteral("/palvex/v1/account/login"), held);
        // With the log cleared, the first entry that appears can only be the login request, and
        // the poll uses that as its cue.
        m_service.clearLog();
        // The timer fires from the event loop that requestLogin runs while it waits, so the
        // callback runs inside that wait.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (m_service.received().isEmpty())
                return;
            // The timer is stopped before meanwhile runs, because meanwhile's own request waits in
            // a nested event loop where the timer would fire again.
            poll.stop();
            meanwhile();
            // The answer is let go only after meanwhile returns, so any request meanwhile makes is
            // answered while the sign-in is still pending.
            m_service.releaseHeld();
        });
        poll.start(2);
        ErrResp err;
        credentials.requestLogin(m_account.email, password, nullptr, nullptr, err);
        // Faults are cleared after the sign-in returns so later requests in the same test get
        // normal answers.
        m_service.clearFaults();
    }

    // A signed request of this account: the course lookup.
    CloudTestService::Received askForACourse(Credentials &credentials)
    {
        // The looked-up id is a fresh random UUID and the result is ignored; only the signed
        // request the service logs matters.
        Course course;
        ErrResp err;
        course.requestOneCourse(&credentials, QUuid::createUuid().toString(QUuid::WithoutBraces), nullptr, nullptr,
                                err);
        return m_service.last();
    }

    CloudTestService::Account m_account;
};

TEST_F(CredentialsTest, NewRecordIsSignedOutAndEmpty)
{
    Credentials credentials;
    // A new record has null user id and key, empty names and email, and its "email" property read
    // through the Qt property system is an empty string.
    EXPECT_TRUE(credentials.getUserId().isNull());
    EXPECT_TRUE(credentials.getSecKey().isNull());
    EXPECT_TRUE(credentials.getFirstName().isEmpty());
    EXPECT_TRUE(credentials.getLastName().isEmpty());
    EXPECT_TRUE(credentials.getEmail().isEmpty());
    EXPECT_EQ(credentials.property("email").toString(), QString());
}

TEST_F(CredentialsTest, CloneSignsTheSameWayAndDummyHasNoKeys)
{
    Credentials credentials;
    credentials.setFirstName(QStringLiteral("Ada"));
    credentials.setUserId(QUuid(m_account.userId));
    credentials.setSecKey(QUuid(m_account.secKey));
    // The clone has no parent, so the unique_ptr is its only owner.
    std::unique_ptr<Credentials> copy(credentials.clone());
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(copy->getFirstName(), QStringLiteral("Ada"));
    ErrResp err;
    // The copied user id and key are enough for the service to accept the signature and attribute
    // the request to m_account.
    copy->requestCourseDisciplines({}, {}, nullptr, nullptr, err);
    EXPECT_TRUE(m_service.last().signatureValid);
    EXPECT_EQ(m_service.last().accountUserId, m_account.userId);
    // A dummy has an email but no keys, so it cannot sign.
    std::unique_ptr<Credentials> dummy(Credentials::createDummy());
    EXPECT_FALSE(dummy->getEmail().isEmpty());
    EXPECT_TRUE(dummy->getUserId().isNull());
    EXPECT_TRUE(dummy->getSecKey().isNull());
}

TEST_F(CredentialsTest, LoginSendsUnsignedBodyStoresKeysAndFetchesDisciplines)
{
    Credentials credentials;
    ErrResp err;
    const QString reply = credentials.requestLogin(m_account.email, m_account.password, nullptr, nullptr, err);
    EXPECT_FALSE(err.bErr);
    EXPECT_EQ(object(reply).value("userid").toString(), m_account.userId);
    EXPECT_EQ(credentials.getUserId(), QUuid(m_account.userId));
    EXPECT_EQ(credentials.getSecKey(), QUuid(m_account.secKey));
    const auto log = m_service.received();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].request.method, QByteArray("PUT"));
    EXPECT_EQ(log[0].request.path, QStringLiteral("/palvex/v1/account/login"));
    // The login is an unsigned PUT without a date header, and its body holds only email and
    // password.
    EXPECT_FALSE(log[0].signedRequest);
    EXPECT_FALSE(log[0].request.headers.contains("date"));
    EXPECT_EQ(object(log[0].request.body),
              (QJsonObject{{"email", m_account.email}, {"password", m_account.password}}));
    // A successful sign-in is followed by one signed GET of the disciplines, which makes two
    // logged requests.
    EXPECT_EQ(log[1].request.method, QByteArray("GET"));
    EXPECT_EQ(log[1].request.path, QStringLiteral("/palvex/v1/course/disciplines"));
    EXPECT_TRUE(log[1].signatureValid);
    // The list fetched during sign-in is returned from memory: the log still holds two requests
    // afterwards.
    EXPECT_EQ(credentials.requestCourseDisciplines({}, {}, nullptr, nullptr, err), (QJsonArray{"Biology", "Physics"}));
    EXPECT_EQ(m_service.received().size(), 2);
}

TEST_F(CredentialsTest, SignInThatDoesNotSucceedLeavesNobodySignedIn)
{
    struct Row
    {
        const char *name;
        bool fault;
        int status;
        QByteArray body;
        bool wrongPassword;
    };
    // The first row gets a refusal from the real service. Every other row replaces the login
    // answer with its status and body, covering missing, null, non-UUID and numeric user ids,
    // non-JSON, an array, and good keys under an error status.
    const QList<Row> rows{
        {"wrong password", false, 0, {}, true},
        {"reply without userid", true, 200, R"({"seckey":"6ba7b810-9dad-11d1-80b4-00c04fd430c8"})", false},
        {"userid null", true, 200, R"({"userid":null,"seckey":"6ba7b810-9dad-11d1-80b4-00c04fd430c8"})", false},
        {"userid not a UUID", true, 200, R"({"userid":"nope","seckey":"6ba7b810-9dad-11d1-80b4-00c04fd430c8"})", false},
        {"userid a number", true, 200, R"({"userid":42,"seckey":"6ba7b810-9dad-11d1-80b4-00c04fd430c8"})", false},
        {"not JSON", true, 200, "<html>maintenance</html>", false},
        {"an array", true, 200, "[]", false},
        {"keys with an error status", true, 500,
         R"({"userid":"3f2504e0-4f89-41d3-9a0c-0305e82c3301","seckey":"6ba7b810-9dad-11d1-80b4-00c04fd430c8"})",
         false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Credentials credentials;
        ErrResp err;
        m_service.clearFaults();
        // A successful first sign-in makes sure there are keys that the failed one must clear.
        credentials.requestLogin(m_account.email, m_account.password, nullptr, nullptr, err);
        ASSERT_FALSE(credentials.getSecKey().isNull());
        if (row.fault) {
            CloudTestService::Fault fault;
            fault.status = row.status;
            fault.body = row.body;
            m_service.setFault(QStringLiteral("/palvex/v1/account/login"), fault);
        }
        // Clearing the log here means a count of 1 below is the failed login alone, with no
        // discipline request after it.
        m_service.clearLog();
        credentials.requestLogin(m_account.email, row.wrongPassword ? QStringLiteral("bad") : m_account.password,
                                 nullptr, nullptr, err);
        EXPECT_TRUE(credentials.getUserId().isNull());
        EXPECT_TRUE(credentials.getSecKey().isNull());
        // No discipline request follows a sign-in that did not succeed.
        EXPECT_EQ(m_service.received().size(), 1);
    }
}

TEST_F(CredentialsTest, AccountCreationBodyHasFiveOrSixMembersAndSignsIn)
{
    // Covers one run without a discipline and one with it.
    for (const QString discipline : {QString(), QStringLiteral("Biology")}) {
        SCOPED_TRACE(discipline.toStdString());
        Credentials credentials;
        ErrResp err;
        m_service.clearLog();
        const QString email = QStringLiteral("new%1@school.edu").arg(discipline.size());
        credentials.requestAccountCreation(QStringLiteral("0b1c2d3e-4f50-4617-8899-aabbccddeeff"), discipline,
                                           QStringLiteral("Grace"), QStringLiteral("Hopper"), email,
                                           QStringLiteral("Cobol59"), nullptr, nullptr, err);
        EXPECT_FALSE(err.bErr);
        const auto log = m_service.received();
        ASSERT_EQ(log.size(), 2);
        EXPECT_EQ(log[0].request.path, QStringLiteral("/palvex/v3/account/create/facilitator"));
        EXPECT_EQ(log[0].request.headers.value("content-type"), QByteArray("application/json;charset=UTF-8"));
        EXPECT_FALSE(log[0].signedRequest);
        QJsonObject expected{{"firstName", "Grace"}, {"lastName", "Hopper"}, {"email", email},
                             {"password", "Cobol59"}, {"institutionId", "0b1c2d3e-4f50-4617-8899-aabbccddeeff"}};
        // The body has five members, plus "discipline" only when one is given.
        if (!discipline.isEmpty())
            expected.insert("discipline", discipline);
        EXPECT_EQ(object(log[0].request.body), expected);
        EXPECT_FALSE(credentials.getUserId().isNull());
        // The second logged request is signed with keys from the new account, which shows that
        // creation also signed in.
        EXPECT_TRUE(log[1].signatureValid);
    }
}

TEST_F(CredentialsTest, DisciplinesAreAskedForUntilAListComesAndThenKeptAcrossLogins)
{
    Credentials credentials;
    ErrResp err;
    // With an empty list on the service, the login plus its discipline GET make two requests, and
    // the explicit call below asks again because the stored list is still empty, making three.
    m_service.setDisciplines(QJsonArray());
    credentials.requestLogin(m_account.email, m_account.password, nullptr, nullptr, err);
    EXPECT_TRUE(credentials.requestCourseDisciplines({}, {}, nullptr, nullptr, err).isEmpty());
    EXPECT_EQ(m_service.received().size(), 3);
    m_service.setDisciplines(QJsonArray{"Chemistry"});
    // The fourth request brings back a non-empty list, which is then kept.
    EXPECT_EQ(credentials.requestCourseDisciplines({}, {}, nullptr, nullptr, err), QJsonArray{"Chemistry"});
    m_service.setDisciplines(QJsonArray{"Other"});
    // The second login is the fifth request. No discipline GET follows, and the kept "Chemistry"
    // is returned instead of "Other".
    credentials.requestLogin(m_account.email, m_account.password, nullptr, nullptr, err);
    EXPECT_EQ(credentials.requestCourseDisciplines({}, {}, nullptr, nullptr, err), QJsonArray{"Chemistry"});
    EXPECT_EQ(m_service.received().size(), 5);
}

TEST_F(CredentialsTest, KeepAliveSendsNothingAndLeavesErrRespAlone)
{
    Credentials credentials;
    ErrResp err;
    // ErrResp is preset to an error so the test can show that requestKeepConnectionAlive neither
    // clears nor overwrites it.
    err.bErr = true;
    err.errCode = 77;
    err.errStr = QStringLiteral("as passed");
    EXPECT_TRUE(credentials.requestKeepConnectionAlive(m_account.email, m_account.password, nullptr, nullptr, err)
                    .isEmpty());
    EXPECT_TRUE(err.bErr);
    EXPECT_EQ(err.errCode, 77);
    EXPECT_EQ(err.errStr, QStringLiteral("as passed"));
    // Each of these methods returns empty text, and the empty log at the end shows none of them
    // sent a request.
    EXPECT_TRUE(credentials.requestResetPassword(m_account.email, nullptr, nullptr).isEmpty());
    EXPECT_TRUE(credentials.requestAccountUpdate(credentials, QStringLiteral("x"), nullptr, nullptr).isEmpty());
    EXPECT_TRUE(credentials.requestNewCredentialsFromExisting(credentials, nullptr, nullptr).isEmpty());
    EXPECT_TRUE(credentials.requestNewCredentialsAsync(nullptr, nullptr).isEmpty());
    EXPECT_TRUE(m_service.received().isEmpty());
}

TEST_F(CredentialsTest, ServiceIsReachableWhenItAnswersAtAll)
{
    struct Row
    {
        const char *name;
        bool fault;
        CloudTestService::Fault answer;
        bool reachable;
    };
    // A default Fault is a plain success answer. The 503 row and the no-answer row show that any
    // reply counts as reachable and only silence does not.
    CloudTestService::Fault success;
    CloudTestService::Fault serverError;
    serverError.status = 503;
    CloudTestService::Fault silent;
    silent.noAnswer = true;
    const QList<Row> rows{{"404 for the bare base", false, {}, true},
                          {"success", true, success, true},
                          {"503", true, serverError, true},
                          {"no answer", true, silent, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Only the silent service's check is cut short.
        CloudTimeouts::set(row.answer.noAnswer ? 300 : CloudTimeouts::DefaultRequestMs,
                           CloudTimeouts::DefaultDeleteMs, kHoldMs, CloudTimeouts::DefaultWebSocketMs);
        m_service.clearFaults();
        if (row.fault)
            m_service.setFault(QStringLiteral("/palvex/v1"), row.answer);
        m_service.clearLog();
        Credentials credentials;
        ErrResp err;
        EXPECT_EQ(credentials.requestServerResponse(m_account.email, m_account.password, nullptr, nullptr, err),
                  row.reachable);
        // Without a fault the service answers 404. That row also checks the request shape: one
        // unsigned HEAD with an empty body.
        if (!row.fault) {
            ASSERT_EQ(m_service.received().size(), 1);
            EXPECT_EQ(m_service.last().request.method, QByteArray("HEAD"));
            EXPECT_TRUE(m_service.last().request.body.isEmpty());
            EXPECT_FALSE(m_service.last().signedRequest);
        }
    }
}

TEST_F(CredentialsTest, NoConnectionMeansUnreachable)
{
    quint16 port = 0;
    {
        // A service is started only to learn a free port, then destroyed at the closing brace, so
        // nothing is listening there afterwards.
        CloudTestService gone;
        ASSERT_TRUE(gone.start());
        // hostAndPort is "host:port", and the second ':'-separated section is the port.
        port = static_cast<quint16>(gone.hostAndPort().section(':', 1).toUInt());
    }
    ServerPath::SetCustomHostname(QStringLiteral("127.0.0.1:%1").arg(port), true);
    Credentials credentials;
    ErrResp err;
    // A refused connection gives false and sets bErr.
    EXPECT_FALSE(credentials.requestServerResponse({}, {}, nullptr, nullptr, err));
    EXPECT_TRUE(err.bErr);
}

// While a sign-in waits for its answer the user can go on (a course settings
// page signing in again while Disable is pressed); requests made meanwhile
// keep the keys of whoever is signed in, and only the answer changes them.
TEST_F(CredentialsTest, RequestsDuringASignInKeepTheKeysUntilItsAnswer)
{
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "the sign-in succeeds" : "the sign-in is refused");
        Credentials credentials;
        ErrResp err;
        // A first sign-in supplies the keys that the pending sign-in must leave in place.
        credentials.requestLogin(m_account.email, m_account.password, nullptr, nullptr, err);
        ASSERT_FALSE(credentials.getSecKey().isNull());
        CloudTestService::Received meanwhile;
        signInWhile(credentials, succeeds ? m_account.password : QStringLiteral("wrong"),
                    [&] { meanwhile = askForACourse(credentials); });
        EXPECT_TRUE(meanwhile.request.path.startsWith(QStringLiteral("/palvex/v6/course/info")));
        EXPECT_TRUE(meanwhile.signatureValid);
        EXPECT_EQ(meanwhile.accountUserId, m_account.userId);
        // After the answer the keys are present if the sign-in succeeded and null if it was
        // refused.
        EXPECT_EQ(credentials.getSecKey().isNull(), !succeeds);
    }
}
