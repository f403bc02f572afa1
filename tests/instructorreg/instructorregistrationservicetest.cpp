/*
 * Drives an instructor registration through ServiceChain and checks both what reaches the service
 * and what the record file holds afterwards. ServiceChain's test service records each request it
 * receives, and it can be set to fail or stay silent for each path. Each test builds its own chain
 * and may write a record file first with writeRegistered. It then makes the registration and calls
 * startUp before any other send, since start-up may itself send. Tests that leave background sends
 * running end with workersEnded. Heartbeat and SentAlongside together show that a call made on the
 * GUI thread kept the event loop turning and reached the service while a background worker was
 * still alive.
 */
#include "servicechain.h"

#include "support/logcapture.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

#include <thread>

namespace {

const QString RegistrationPrefix = QStringLiteral("/v1/instructor/registration/");
const QString InsertPath = RegistrationPrefix + QStringLiteral("application/insert");
const QString UpdatePath = RegistrationPrefix + QStringLiteral("application/update");
const QString TimePath = RegistrationPrefix + QStringLiteral("server/time");

// Parses the whole record file and returns its "api" object, the part sent to the service; a
// missing or unparsable file gives an empty object, so value() calls on it yield empty strings and
// false.
QJsonObject apiOfFile(const RegistrationFixture &f)
{
    return QJsonDocument::fromJson(f.recordBytes()).object().value("api").toObject();
}

// Same as apiOfFile for the "local" object, which holds the send flag and the stored server and
// local times.
QJsonObject localOfFile(const RegistrationFixture &f)
{
    return QJsonDocument::fromJson(f.recordBytes()).object().value("local").toObject();
}

void writeRegistered(RegistrationFixture &f, const QString &id, bool withServerTime)
{
    // Writes a record the service has already accepted, stamped with the fixture's current version
    // string; with a server time, start-up makes one request, and without it an update and then a
    // time request, as the tests below wait for.
    f.writeRecord(QStringLiteral(
                      R"({"api":{"id":"%1","email":"ana@uni.br","firstName":"Ana","lastName":"Lima",
        "institutionId":"5d1e0c2a-7b3f-4e9a-8c6d-1f2e3a4b5c6d","institutionName":"Universidade Federal X",
        "instructorRemote":[],"lms":[],"course":["Physics"],"version":"%2","platform":"LINUX",
        "platformVersion":"6.1.0"},"local":{"sendSuccess":true,"serverTime":"%3","localTime":"2026-12-01"}})")
                      .arg(id, f.version(), withServerTime ? QStringLiteral("S0") : QString())
                      .toUtf8());
}

// A 100 ms timer on the GUI thread: its ticks while a call waits show that
// the events kept flowing (a blocked GUI thread lets none through), and each
// tick may look at what the service has received meanwhile.
class Heartbeat
{
public:
    explicit Heartbeat(std::function<void()> onTick = {})
        : m_onTick(std::move(onTick))
    {
        // The lambda captures this, so a Heartbeat must stay where it was built; the tests keep it
        // as a local for the span of the call being watched.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            ++m_ticks;
            if (m_onTick)
                m_onTick();
        });
        // Ticks come only from the event loop, so a count still at zero after a call means the
        // call never let events through.
        m_timer.start(100);
    }
    int ticks() const { return m_ticks; }

private:
    QTimer m_timer;
    std::function<void()> m_onTick;
    int m_ticks = 0;
};

// Whether a request beyond those already received reached the service while
// a background send was still at work (its thread alive).
class SentAlongside
{
public:
    // m_before is the number of requests received at construction, so only a request that arrives
    // later is judged.
    SentAlongside(ServiceChain &chain, InstructorRegistration &reg)
        : m_chain(chain), m_reg(reg), m_before(chain.registrationRequests().size())
    {
    }
    void look()
    {
        // Only the first new request decides; m_seen keeps later ticks from overwriting the
        // answer.
        if (m_seen || m_chain.registrationRequests().size() <= m_before)
            return;
        m_seen = true;
        // A QThread child still present means a background send had not finished when the new
        // request was seen.
        m_alongside = !m_reg.findChildren<QThread *>().isEmpty();
    }
    // False also when no new request was ever seen, so a call that sent nothing fails the check.
    bool alongside() const { return m_seen && m_alongside; }

private:
    ServiceChain &m_chain;
    InstructorRegistration &m_reg;
    int m_before;
    bool m_seen = false;
    bool m_alongside = false;
};

void silence(ServiceChain &chain)
{
    // noAnswer makes the service take the connection and never reply, and the trailing * applies
    // the fault to every path under the registration prefix, so each send waits out its own
    // time-out.
    CloudTestService::Fault silent;
    silent.noAnswer = true;
    chain.service.setFault(RegistrationPrefix + "*", silent);
}

bool workersEnded(InstructorRegistration &reg)
{
    // The sends may have ended while their threads linger a little as children, so the child list
    // is polled for up to 5000 ms.
    reg.waitForSends();
    return waitFor([&reg] { return reg.findChildren<QThread *>().isEmpty(); }, 5000);
}

} // namespace

TEST(InstructorRegistrationService, CreateStoresTheServiceIdAndLaterSendsUpdateIt)
{
    ServiceChain chain;
    ASSERT_TRUE(chain.started());
    auto reg = chain.make({"Physics"});
    reg->startUp(); // no file: nothing is sent
    // Lets any send that start-up queued on the event loop run before the request list is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(chain.registrationRequests().isEmpty());

    bool attempted = false;
    // attempted reports whether a request was made at all; with no id on record this one has to be
    // a create.
    ASSERT_TRUE(reg->sendAndSave(QUuid(ServiceChain::InstitutionUuid), "Universidade Federal X", "ana@uni.br", "Ana",
                                 "Lima", attempted));
    EXPECT_TRUE(attempted);
    auto requests = chain.registrationRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].first, "insert");
    const QJsonObject created = requests[0].second;
    // A create carries neither an id, which the service assigns, nor the institution name, which
    // still lands in the file (checked below).
    EXPECT_FALSE(created.contains("id"));
    EXPECT_FALSE(created.contains("institutionName"));
    // Only the create carries the authentication code; the later update leaves it out.
    EXPECT_EQ(created.value("authentication").toString(), InstructorRegistration::authenticationCode());
    EXPECT_EQ(created.value("email").toString(), "ana@uni.br");
    EXPECT_EQ(created.value("institutionId").toString(), ServiceChain::InstitutionUuid);
    EXPECT_EQ(created.value("course").toArray(), QJsonArray{"Physics"});
    // Unsigned, as the service expects, over the verified local https.
    const CloudTestService::Received insert = chain.registrationReceived().first();
    EXPECT_FALSE(insert.request.headers.contains("authorization"));
    EXPECT_EQ(insert.request.method, "PUT");

    // The id from the service's reply must be both in memory and in the file's api object, with
    // the send flag set.
    const QString id = reg->id();
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(apiOfFile(chain.fixture).value("id").toString(), id);
    EXPECT_TRUE(localOfFile(chain.fixture).value("sendSuccess").toBool());
    EXPECT_EQ(apiOfFile(chain.fixture).value("institutionName").toString(), "Universidade Federal X");

    // Same institution with a new email: the stored id turns this send into an update, sent by
    // POST and naming that id, and the id stays as the create set it.
    ASSERT_TRUE(reg->sendAndSave(QUuid(ServiceChain::InstitutionUuid), "Universidade Federal X", "ana.lima@uni.br",
                                 "Ana", "Lima", attempted));
    requests = chain.registrationRequests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].first, "update");
    EXPECT_EQ(requests[1].second.value("id").toString(), id);
    EXPECT_FALSE(requests[1].second.contains("authentication"));
    EXPECT_EQ(chain.registrationReceived().last().request.method, "POST");
    EXPECT_EQ(reg->id(), id);
    EXPECT_EQ(apiOfFile(chain.fixture).value("email").toString(), "ana.lima@uni.br");
}

TEST(InstructorRegistrationService, FailedRepliesFailTheSendAndPutTheFieldsBack)
{
    // Each case is one way an update reply can fail, and each runs in a fresh chain so no fault or
    // record carries into the next.
    struct Case
    {
        const char *name;
        CloudTestService::Fault fault;
    };
    auto fault = [](int status, const QByteArray &body, bool noAnswer = false) {
        CloudTestService::Fault f;
        f.status = status;
        f.body = body;
        f.noAnswer = noAnswer;
        return f;
    };
    // A 200 status is not success by itself: an error member, a body that is no JSON and an empty
    // body must fail as surely as status 500 or no reply at all.
    const Case cases[] = {
        {"error object", fault(200, R"({"error":{"code":409,"desc":"Duplicate"}})")},
        {"error text", fault(200, R"({"error":"refused"})")},
        {"error with top-level code", fault(200, R"({"code":17,"error":{"code":17,"desc":"x"}})")},
        {"http failure status", fault(500, R"({"message":"down"})")},
        {"body that is no JSON", fault(200, "<html>maintenance</html>")},
        {"empty body", fault(200, "")},
        {"silence past the time-out", fault(200, "", true)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ServiceChain chain;
        ASSERT_TRUE(chain.started());
        // A registered record with a server time: start-up makes exactly one request, and its
        // workers must end before the fault is set so that only the form's send meets it.
        writeRegistered(chain.fixture, "rec-1", true);
        auto reg = chain.make({"Physics"});
        reg->startUp();
        ASSERT_TRUE(waitFor([&chain] { return chain.registrationRequests().size() == 1; }, 5000));
        ASSERT_TRUE(workersEnded(*reg));
        // Snapshot of the file, compared byte for byte after each failed send.
        const QByteArray before = chain.fixture.recordBytes();
        // Only the update path fails; the record already has an id, so the form's send is an
        // update.
        chain.service.setFault(UpdatePath, c.fault);

        bool attempted = false;
        // Every detail differs from the stored ones, so a leftover of any field would show.
        EXPECT_FALSE(reg->sendAndSave(QUuid(ServiceChain::OtherUuid), "State University", "new@uni.br", "Bea",
                                      "Souza", attempted));
        EXPECT_TRUE(attempted);
        EXPECT_TRUE(reg->errResp().bErr);
        // After the failure, each field set for the send is back at its stored value.
        EXPECT_EQ(reg->email(), "ana@uni.br");
        EXPECT_EQ(reg->firstName(), "Ana");
        EXPECT_EQ(reg->lastName(), "Lima");
        EXPECT_EQ(reg->institutionName(), "Universidade Federal X");
        EXPECT_EQ(reg->institutionId(), ServiceChain::InstitutionUuid);
        EXPECT_EQ(chain.fixture.recordBytes(), before);

        // The two-argument form of the registration page of the LMS setup.
        EXPECT_FALSE(reg->sendAndSave(QUuid(ServiceChain::OtherUuid), "State University"));
        EXPECT_EQ(reg->institutionName(), "Universidade Federal X");
        EXPECT_EQ(reg->institutionId(), ServiceChain::InstitutionUuid);
        EXPECT_EQ(chain.fixture.recordBytes(), before);
    }
}

TEST(InstructorRegistrationService, StartUpWithoutServerTimeUpdatesAndStampsTheRecord)
{
    ServiceChain chain;
    ASSERT_TRUE(chain.started());
    // No server time stored, so start-up must also ask for it.
    writeRegistered(chain.fixture, "rec-7", false);
    auto reg = chain.make({"Physics", "Biology"});
    reg->startUp();
    // Two requests: the record update first, then the time.
    ASSERT_TRUE(waitFor([&chain] { return chain.registrationRequests().size() == 2; }, 5000));
    ASSERT_TRUE(workersEnded(*reg));
    const auto requests = chain.registrationRequests();
    EXPECT_EQ(requests[0].first, "update");
    EXPECT_EQ(requests[1].first, "time");
    // The course list changed since the file, so the whole record goes.
    EXPECT_EQ(requests[0].second.value("course").toArray(), (QJsonArray{"Biology", "Physics"}));
    EXPECT_EQ(requests[0].second.value("institutionName").toString(), "Universidade Federal X");
    EXPECT_EQ(requests[0].second.value("id").toString(), "rec-7");
    const QJsonObject local = localOfFile(chain.fixture);
    // The server time comes from the service's reply and the local time is the fixed clock's date,
    // both written with the send flag set.
    EXPECT_EQ(local.value("serverTime").toString(), "2026-12-14T09:30:00Z");
    EXPECT_EQ(local.value("localTime").toString(), "2026-12-14");
    EXPECT_TRUE(local.value("sendSuccess").toBool());
}

TEST(InstructorRegistrationService, ConfiguredPlainHttpStillGoesOverHttps)
{
    ServiceChain chain;
    ASSERT_TRUE(chain.started());
    QByteArray config = chain.service.globalConfigXml();
    // Turns the registration's secure setting off in the global config before the registration
    // reads it.
    config.replace("<instructorRegistrationSecure>true<", "<instructorRegistrationSecure>false<");
    chain.fixture.folder.writeFile(QStringLiteral("Resources/global_config.xml"), config);
    auto reg = chain.make();
    reg->startUp();
    bool attempted = false;
    EXPECT_TRUE(reg->sendAndSave(QUuid(ServiceChain::InstitutionUuid), "Universidade Federal X", "ana@uni.br", "Ana",
                                 "Lima", attempted));
    // One request that produced an id shows the send reached the test service and succeeded
    // despite that setting.
    ASSERT_EQ(chain.registrationRequests().size(), 1);
    EXPECT_FALSE(reg->id().isEmpty());
}

TEST(InstructorRegistrationService, ConcurrentSendsMakeOneCreateAndKeepItsId)
{
    ServiceChain chain;
    ASSERT_TRUE(chain.started());
    auto reg = chain.make({"Physics"});
    reg->startUp();
    // A registered record without id, as after a first start whose create failed.
    reg->setEmail("ana@uni.br");
    reg->setInstitutionName("Universidade Federal X");
    reg->setInstitutionId(ServiceChain::InstitutionUuid);
    // Two background sends and a course change start while the record still has no id, and a form
    // send follows on this thread.
    reg->sendAndSaveInSeparateThread(false, false);
    reg->sendAndSaveInSeparateThread(true, false);
    reg->courses = QStringList{"Physics", "Chemistry"};
    reg->changeInstructorRegistrationCourseInfo(true);
    bool attempted = false;
    EXPECT_TRUE(reg->sendAndSave(QUuid(ServiceChain::InstitutionUuid), "Universidade Federal X", "ana2@uni.br",
                                 "Ana", "Lima", attempted));
    ASSERT_TRUE(workersEnded(*reg));

    // Four sends in all: exactly one may create, and the other three must update with the id it
    // got, so each update's id is checked against the final one.
    int inserts = 0;
    int updates = 0;
    for (const auto &request : chain.registrationRequests()) {
        inserts += request.first == "insert";
        updates += request.first == "update";
        if (request.first == "update")
            EXPECT_EQ(request.second.value("id").toString(), reg->id());
    }
    EXPECT_EQ(inserts, 1);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(apiOfFile(chain.fixture).value("id").toString(), reg->id());
    // The last course list wins in the file, sorted: Chemistry before Physics.
    EXPECT_EQ(apiOfFile(chain.fixture).value("course").toArray(), (QJsonArray{"Chemistry", "Physics"}));
}

TEST(InstructorRegistrationService, DestroyingTheRecordDuringASilentSendEndsWithinTheTimeOut)
{
    ServiceChain chain;
    ASSERT_TRUE(chain.started());
    CloudTestService::Fault silent;
    silent.noAnswer = true;
    // Every registration path is silent, so start-up's send is left waiting for a reply.
    chain.service.setFault(RegistrationPrefix + "*", silent);
    writeRegistered(chain.fixture, "rec-9", true);
    auto reg = chain.make({"Physics"});
    reg->startUp();
    // The send is under way once the service has seen its request.
    ASSERT_TRUE(waitFor([&chain] { return !chain.registrationRequests().isEmpty(); }, 5000));
    QElapsedTimer clock;
    clock.start();
    // Destroying the registration waits for the pending send, which has to give up by its own
    // time-out; RequestMs plus 1500 ms of slack bounds that wait.
    reg.reset();
    EXPECT_LT(clock.elapsed(), ServiceChain::RequestMs + 1500);
    // The failed send left the file as it was, apart from the send flag.
    EXPECT_FALSE(localOfFile(chain.fixture).value("sendSuccess").toBool());
    EXPECT_EQ(apiOfFile(chain.fixture).value("id").toString(), "rec-9");
}

TEST(InstructorRegistrationService, TheConfiguredCodeNeverReachesTheLog)
{
    LogCapture log;
    ServiceChain chain;
    ASSERT_TRUE(chain.started());
    QByteArray config = chain.service.globalConfigXml();
    // Adds an authentication code to the global config for the registration to send instead of the
    // default.
    config.replace("</Settings>", "<InstructorRegistration><authenticationCode>Zq9-secret-code</authenticationCode>"
                                  "</InstructorRegistration></Settings>");
    chain.fixture.folder.writeFile(QStringLiteral("Resources/global_config.xml"), config);
    auto reg = chain.make({"Physics"});
    reg->startUp();
    bool attempted = false;
    ASSERT_TRUE(reg->sendAndSave(QUuid(ServiceChain::InstitutionUuid), "Universidade Federal X", "ana@uni.br", "Ana",
                                 "Lima", attempted));
    // The code does reach the service in the create's authentication field.
    EXPECT_EQ(chain.registrationRequests().first().second.value("authentication").toString(), "Zq9-secret-code");
    // A background update and a course change add more log lines from other paths.
    reg->sendAndSaveInSeparateThread(true, false);
    reg->courses = QStringList{"Physics", "Art"};
    reg->changeInstructorRegistrationCourseInfo(true);
    ASSERT_TRUE(workersEnded(*reg));
    // Both JSON dumps were logged, so the absence of the code below does not come from an absence
    // of logging.
    EXPECT_TRUE(log.contains("instructorRegistrationInfoJson="));
    EXPECT_TRUE(log.contains("m_instructorRegistrationInfoJson="));
    EXPECT_FALSE(log.contains("Zq9-secret-code"));
}

// The service accepts connections and never answers. The start-up send waits
// for its update and then for the time; the reminder's own question, asked on
// the GUI thread at the main window's first show, goes out at once and keeps
// the events flowing while it waits.
TEST(InstructorRegistrationService, WithASilentServiceTheReminderCheckNeverWaitsBehindTheStartUpSend)
{
    ServiceChain chain;
    ASSERT_TRUE(chain.started());
    silence(chain);
    // Anonymous, last reminded 13 days ago, no server time stored.
    chain.fixture.writeRecord(R"({"api":{"id":"rec-9","email":"","firstName":"","lastName":"","institutionId":"",
        "institutionName":"","instructorRemote":[],"lms":[],"course":["Physics"]},
        "local":{"sendSuccess":true,"serverTime":"","localTime":"2026-12-01"}})");
    auto reg = chain.make({"Physics"});
    reg->startUp();
    // Start-up's send is now waiting on the silent service.
    ASSERT_TRUE(waitFor([&chain] { return !chain.registrationRequests().isEmpty(); }, 5000));

    // Built after start-up's request arrived, so only a request made by the reminder check counts.
    SentAlongside sent(chain, *reg);
    Heartbeat heartbeat([&sent] { sent.look(); });
    // With the service silent the check answers false; meanwhile the heartbeat counts ticks and
    // lets SentAlongside look at each one.
    EXPECT_FALSE(reg->isShowInstructorRegistration());
    EXPECT_GT(heartbeat.ticks(), 0);
    // True only if the check's own request arrived while a background worker still lived, so it
    // did not wait for start-up's send to end.
    EXPECT_TRUE(sent.alongside()) << "the question waited behind the start-up send";
    ASSERT_TRUE(workersEnded(*reg));
}

// Saving new details while background sends wait for a silent service: the
// form's send goes out at once, fails within its own limit with the events
// flowing, and the record keeps what it had.
TEST(InstructorRegistrationService, WithASilentServiceAFormsSendNeverWaitsBehindBackgroundSends)
{
    ServiceChain chain;
    ASSERT_TRUE(chain.started());
    silence(chain);
    writeRegistered(chain.fixture, "rec-9", true);
    auto reg = chain.make({"Physics"});
    reg->startUp();
    // A second background send joins start-up's before the form's send starts.
    reg->sendAndSaveInSeparateThread(true, false);
    ASSERT_TRUE(waitFor([&chain] { return !chain.registrationRequests().isEmpty(); }, 5000));

    SentAlongside sent(chain, *reg);
    Heartbeat heartbeat([&sent] { sent.look(); });
    bool attempted = false;
    // The form's send fails by its own time-out and returns false.
    EXPECT_FALSE(reg->sendAndSave(QUuid(ServiceChain::InstitutionUuid), "Universidade Federal X", "ana.new@uni.br",
                                  "Ana", "Lima", attempted));
    EXPECT_GT(heartbeat.ticks(), 0);
    EXPECT_TRUE(sent.alongside()) << "the form's send waited behind the background sends";
    EXPECT_TRUE(attempted);
    EXPECT_TRUE(reg->errResp().bErr);
    // The email in memory is put back after the refused send.
    EXPECT_EQ(reg->email(), "ana@uni.br");
    ASSERT_TRUE(workersEnded(*reg));
    // No background save wrote the details that were never accepted.
    EXPECT_EQ(apiOfFile(chain.fixture).value("email").toString(), "ana@uni.br");
}
