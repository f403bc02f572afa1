/*
 * Tests how the registration client routes each queried ID. IDs in the web-voting form go to
 * askWebClickerRegistration, which is called up to four times. IDs in the cloud form are answered
 * from a course roster that is requested once through an attached transport and then reused for
 * later IDs of the run. ScriptedRegistrationClient replaces both outside calls with counters and a
 * scripted answer, and FakeRosterTransport lets a test deliver the roster reply by emitting a
 * signal. Each test reads the result code (0 or -1) from downloadRegistrationDone and then checks
 * the client's result lists.
 */
#include "gradebook/clickerids/clsregistrationdownload.h"
#include "registrationfixture.h"

#include <QSignalSpy>

// Stands in for the cloud base's roster transport.
class FakeRosterTransport : public QObject
{
    Q_OBJECT
signals:
    // Emitting this signal hands the client a roster reply and its error state by hand.
    void on_courseRosterReceived(QString reply, ErrResp err);
};

// The client with its two outside questions answered by the test.
class ScriptedRegistrationClient : public ClsRegistrationDownload
{
public:
    using ClsRegistrationDownload::ClsRegistrationDownload;

    int webCalls = 0;
    // With the default of -1 no call ever succeeds, because webCalls counts from 1.
    int webSuccessAt = -1; // the call (from 1) that succeeds
    int rosterRequests = 0;

protected:
    // The queried ID is ignored, and only the running call count decides the answer.
    bool askWebClickerRegistration(const QString &, QString &studentId, QString &lastName, QString &firstName,
                                   QString &middleName) override
    {
        ++webCalls;
        // Every call except the chosen one reports no registration, so a value of 4 makes the
        // first three calls fail.
        if (webCalls != webSuccessAt)
            return false;
        studentId = QStringLiteral("S9");
        lastName = QStringLiteral("Lee");
        firstName = QStringLiteral("Ann");
        middleName = QStringLiteral("M");
        return true;
    }
    // Only counts the requests; a roster arrives only when a test emits one on transport.
    void requestCourseRoster() override { ++rosterRequests; }
};

namespace {

// The lower-case form of the roster student's id, so a match here shows that the roster lookup
// ignores case and reports the ID in upper case.
const QString kCloudId = QStringLiteral("abcdef01-2345-6789-abcd-ef0123456789");
// Has the same form but is absent from the roster, so lookups answered from the stored roster find
// nothing.
const QString kOtherId = QStringLiteral("ABCDEF01-2345-6789-ABCD-000000000000");

} // namespace

class RegistrationRoutesTest : public RegistrationFixture
{
protected:
    std::unique_ptr<ScriptedRegistrationClient> makeClient(bool forSynchronize = true)
    {
        // Lookups need a course ID in this form for the roster request to go out, as
        // CourseWithoutACloudCourseIdEndsTheLookupWithNothing shows.
        settings.setCourseId(QStringLiteral("5f0c2a4e-1111-4222-8333-944455556666"));
        // The manager and controller are null, so only the scripted override answers web-voting
        // IDs.
        auto client = std::make_unique<ScriptedRegistrationClient>(nullptr, nullptr, &settings, &variables, true);
        client->m_forSynchronize = forSynchronize;
        // All clients of a test share one transport, so a single emitted reply reaches every
        // client attached to it.
        client->attachRosterTransport(&transport);
        return client;
    }

    // A one-student roster whose names, email and clicker IDs carry spaces, plus one empty clicker
    // ID, so tests can check trimming and the dropping of blanks; blocked sets blockedUser.
    static QByteArray roster(bool blocked = false)
    {
        return QByteArray(R"([{"id":"ABCDEF01-2345-6789-ABCD-EF0123456789","firstName":" Ann ","lastName":"Lee",
                              "studentId":"","email":" ann@uni.edu ","clickerIds":["0A", "", " 0B "],
                              "blockedUser":)")
            + (blocked ? "true" : "false") + "}]";
    }

    FakeRosterTransport transport;
};

TEST_F(RegistrationRoutesTest, WebVotingIdTriedFourTimesThenFails)
{
    auto client = makeClient();
    QSignalSpy done(client.get(), &ClsRegistrationDownload::downloadRegistrationDone);
    // The logged queryID shows that the leading # is stripped before the query.
    client->downloadRegistration(QStringLiteral("#ABCDEFGHIJKL"));
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.first().at(0).toInt(), -1);
    EXPECT_EQ(client->webCalls, 4);
    EXPECT_TRUE(client->getClickerIDList().isEmpty());
    // One error line is logged for each failed call, so four failures give four lines.
    EXPECT_EQ(errorLog().count(QStringLiteral("error=Vu ID registration error, queryID=ABCDEFGHIJKL")), 4);
}

TEST_F(RegistrationRoutesTest, WebVotingIdAnsweredOnTheFourthTry)
{
    auto client = makeClient();
    client->webSuccessAt = 4;
    QSignalSpy done(client.get(), &ClsRegistrationDownload::downloadRegistrationDone);
    client->downloadRegistration(QStringLiteral("ABCDEFGHIJKL"));
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.first().at(0).toInt(), 0);
    EXPECT_EQ(client->getClickerIDList(), QStringList{"ABCDEFGHIJKL"});
    EXPECT_EQ(client->getStudentMiddleNameList(), QStringList{"M"});
}

TEST_F(RegistrationRoutesTest, WebVotingIdWhileCloudPollingIsOnIsAnsweredAtOnce)
{
    auto client = makeClient();
    client->webSuccessAt = 1;
    client->downloadRegistration(QStringLiteral("ABCDEFGHIJKL"));
    ASSERT_EQ(client->getClickerIDList().size(), 1);
    // Turned on after a first lookup, so the second lookup runs with polling on in a client that
    // already holds results.
    setGlobal(QStringLiteral("enabled"), QStringLiteral("true"));
    QSignalSpy done(client.get(), &ClsRegistrationDownload::downloadRegistrationDone);
    client->downloadRegistration(QStringLiteral("ABCDEFGHIJK2"));
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.first().at(0).toInt(), 0);
    // Still 1: the second ID never reached askWebClickerRegistration.
    EXPECT_EQ(client->webCalls, 1);
    // The previous ID's registration is not left for the owner to re-read.
    EXPECT_TRUE(client->getClickerIDList().isEmpty());
}

TEST_F(RegistrationRoutesTest, CloudIdAnsweredFromTheRosterWhateverTheCase)
{
    // Cloud IDs are looked up only with the mobile tab on, as CloudIdWithoutTheMobileTabEndsAtOnce
    // shows.
    settings.setMobileTab(true);
    auto client = makeClient();
    QSignalSpy done(client.get(), &ClsRegistrationDownload::downloadRegistrationDone);
    client->downloadRegistration(kCloudId);
    // The lookup is still waiting for the roster, so no result has been signalled yet.
    EXPECT_EQ(done.count(), 0);
    EXPECT_EQ(client->rosterRequests, 1);
    emit transport.on_courseRosterReceived(QString::fromUtf8(roster()), ErrResp());
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.first().at(0).toInt(), 0);
    EXPECT_EQ(client->getClickerIDList(), QStringList{kCloudId.toUpper()});
    // The roster's empty studentId is replaced by the trimmed email as the student ID.
    EXPECT_EQ(client->getStudentIDList(), QStringList{"ann@uni.edu"});
    EXPECT_EQ(client->getStudentFirstNameList(), QStringList{"Ann"});
    // The query list keeps the ID in its queried lower case, with a # added in front.
    EXPECT_EQ(client->getQueryClickerIdList(), QStringList{"#" + kCloudId});
    // The record keeps the student's clicker IDs, trimmed and joined.
    EXPECT_EQ(client->enrollments().value(kCloudId.toUpper()), (QStringList{"Ann", "Lee", "ann@uni.edu", "0A,0B"}));

    // Later IDs of the run come from the cache, without a request.
    client->downloadRegistration(kOtherId);
    // The second signal comes without another emit, so the answer came synchronously from the
    // stored roster; kOtherId is absent from it, so the lists are empty.
    EXPECT_EQ(done.count(), 2);
    EXPECT_EQ(client->rosterRequests, 1);
    EXPECT_TRUE(client->getClickerIDList().isEmpty());
}

TEST_F(RegistrationRoutesTest, BlockedStudentsFollowTheSetting)
{
    settings.setMobileTab(true);
    // Each pass builds a fresh client, so no roster is carried over from the other setting.
    for (const bool show : {false, true}) {
        setGlobal(QStringLiteral("showBlockedStudent"), show ? QStringLiteral("true") : QStringLiteral("false"));
        auto client = makeClient();
        QSignalSpy done(client.get(), &ClsRegistrationDownload::downloadRegistrationDone);
        client->downloadRegistration(kCloudId);
        emit transport.on_courseRosterReceived(QString::fromUtf8(roster(true)), ErrResp());
        ASSERT_EQ(done.count(), 1);
        // A blocked student is matched only when showBlockedStudent is true.
        EXPECT_EQ(client->getClickerIDList().size(), show ? 1 : 0) << show;
    }
}

TEST_F(RegistrationRoutesTest, EmptyRosterGivesThePlaceholderOnce)
{
    settings.setMobileTab(true);
    auto client = makeClient();
    QSignalSpy done(client.get(), &ClsRegistrationDownload::downloadRegistrationDone);
    client->downloadRegistration(kCloudId);
    // An empty roster still returns the queried ID once, with blank student fields; the later ID
    // gets nothing.
    emit transport.on_courseRosterReceived(QStringLiteral("[]"), ErrResp());
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(client->getClickerIDList(), QStringList{kCloudId.toUpper()});
    EXPECT_EQ(client->getStudentIDList(), QStringList{""});
    client->downloadRegistration(kOtherId);
    EXPECT_EQ(done.count(), 2);
    EXPECT_TRUE(client->getClickerIDList().isEmpty());
    EXPECT_EQ(client->rosterRequests, 1);
}

TEST_F(RegistrationRoutesTest, RosterErrorEndsTheWaitingLookupWithNothing)
{
    settings.setMobileTab(true);
    auto client = makeClient();
    QSignalSpy done(client.get(), &ClsRegistrationDownload::downloadRegistrationDone);
    client->downloadRegistration(kCloudId);
    ErrResp failed;
    failed.bErr = true;
    // An empty reply with bErr set stands for a failed roster request.
    emit transport.on_courseRosterReceived(QString(), failed);
    ASSERT_EQ(done.count(), 1);
    // The result is 0, not -1: a roster failure ends the lookup as done but empty.
    EXPECT_EQ(done.first().at(0).toInt(), 0);
    EXPECT_TRUE(client->getClickerIDList().isEmpty());
    // Later cloud lookups end at once, without asking again.
    client->downloadRegistration(kCloudId);
    EXPECT_EQ(done.count(), 2);
    // The failure is remembered, so no second roster request is made.
    EXPECT_EQ(client->rosterRequests, 1);
}

TEST_F(RegistrationRoutesTest, NoCloudBaseEndsTheLookupWithNothing)
{
    settings.setMobileTab(true);
    settings.setCourseId(QStringLiteral("5f0c2a4e-1111-4222-8333-944455556666"));
    // No transport is attached, so there is nothing to ask for the roster.
    ClsRegistrationDownload client(nullptr, nullptr, &settings, &variables, true);
    QSignalSpy done(&client, &ClsRegistrationDownload::downloadRegistrationDone);
    client.downloadRegistration(kCloudId);
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.first().at(0).toInt(), 0);
    EXPECT_TRUE(client.getClickerIDList().isEmpty());
}

TEST_F(RegistrationRoutesTest, ARosterAnotherClientAskedForIsNotRead)
{
    settings.setMobileTab(true);
    auto asking = makeClient(true);
    auto other = makeClient(false);
    // This call comes before the spy exists, so only how this lookup ends is counted.
    other->downloadRegistration(kOtherId); // waits for its own roster
    QSignalSpy otherDone(other.get(), &ClsRegistrationDownload::downloadRegistrationDone);
    auto bystander = makeClient(true);
    QSignalSpy bystanderDone(bystander.get(), &ClsRegistrationDownload::downloadRegistrationDone);

    QSignalSpy done(asking.get(), &ClsRegistrationDownload::downloadRegistrationDone);
    asking->downloadRegistration(kCloudId);
    // One reply arrives while both asking and other are waiting.
    emit transport.on_courseRosterReceived(QString::fromUtf8(roster()), ErrResp());
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(bystanderDone.count(), 0); // never asked: does not hear it
    EXPECT_EQ(otherDone.count(), 1);     // asked and still waiting: its own lookup ends
    EXPECT_TRUE(other->getClickerIDList().isEmpty());
}

// The roster request of a course without a cloud course ID is refused
// before it is sent; waiting for its reply would stop the walk for good.
TEST_F(RegistrationRoutesTest, CourseWithoutACloudCourseIdEndsTheLookupWithNothing)
{
    settings.setMobileTab(true);
    auto client = makeClient();
    // Both an empty course ID and a plain course name are refused before any request.
    for (const QString &courseId : {QString(), QStringLiteral("Physics 101")}) {
        settings.setCourseId(courseId);
        QSignalSpy done(client.get(), &ClsRegistrationDownload::downloadRegistrationDone);
        client->downloadRegistration(kCloudId);
        ASSERT_EQ(done.count(), 1);
        EXPECT_EQ(done.first().at(0).toInt(), 0);
        EXPECT_TRUE(client->getClickerIDList().isEmpty());
    }
    EXPECT_EQ(client->rosterRequests, 0);
}

TEST_F(RegistrationRoutesTest, CloudIdWithoutTheMobileTabEndsAtOnce)
{
    settings.setMobileTab(false);
    auto client = makeClient();
    QSignalSpy done(client.get(), &ClsRegistrationDownload::downloadRegistrationDone);
    client->downloadRegistration(kCloudId);
    ASSERT_EQ(done.count(), 1);
    // With the mobile tab off, no roster request is made.
    EXPECT_EQ(client->rosterRequests, 0);
}

#include "registrationroutestest.moc"
