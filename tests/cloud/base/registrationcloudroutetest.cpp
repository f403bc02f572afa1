// The registration lookup's cloud route through the real Controller, cloud
// base and roster transport, against the local cloud service.
#include "signedincloudfixture.h"
#include "throwingprotocol.h"

#include "cloud/base/nimboclickerapi.h"
#include "cloud/base/nimboconnectloop.h"
#include "cloud/base/protocolnimboclicker.h"
#include "cloud/base/tallyonimbobase.h"
#include "core/actionlist.h"
#include "core/basemanagementeventsqt.h"
#include "core/controller.h"
#include "core/sessionsparameters.h"
#include "core/tallyosettingscoreview.h"
#include "gradebook/clickerids/clsregistrationdownload.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "support/nopollingtoolbarstyles.h"
#include "support/waitfor.h"
#include "votemodel/votesessionstack.h"

#include <QDir>
#include <QSignalSpy>

namespace {

// Ann's roster ID in lower case; the roster stores it in upper case, and the client reports it in
// upper case.
const QString kAnn = QStringLiteral("abcdef01-2345-6789-abcd-ef0123456789");
// Ben is in the roster but blocked, and kCid belongs to nobody.
const QString kBen = QStringLiteral("abcdef01-2345-6789-abcd-000000000002");
const QString kCid = QStringLiteral("abcdef01-2345-6789-abcd-000000000003");

} // namespace

class RegistrationCloudRouteTest : public SignedInCloudFixture
{
protected:
    void SetUp() override
    {
        SignedInCloudFixture::SetUp();
        // Blocked students stay hidden from the lookup.
        QString config = QString::fromUtf8(m_service.globalConfigXml());
        // The showBlockedStudent element is inserted just after the NIMBO opening tag, and the
        // file is written before sign-in.
        config.replace(QStringLiteral("<NIMBO>"), QStringLiteral("<NIMBO>\n  <showBlockedStudent>false</showBlockedStudent>"));
        m_folder.writeFile(QStringLiteral("Resources/global_config.xml"), config.toUtf8());
        ASSERT_NO_FATAL_FAILURE(signInWithCourse());
        // Registering the base lets the controller route the lookup through the cloud base.
        m_controller.addBaseInterface(m_base.get());

        // The course folder is created, and the settings point at it, at the signed-in course's ID
        // and at the mobile tab.
        const QString coursePath = m_folder.filePath(QStringLiteral("Classes/Physics 101"));
        QDir().mkpath(coursePath);
        m_settings.setCurrentCoursePath(coursePath);
        m_settings.setCourseId(m_courseId);
        m_settings.setMobileTab(true);
        // Ann's names and clicker IDs have stray spaces, and one clicker ID is empty; the tests
        // expect these to come back trimmed, with the empty ID dropped.
        m_service.setRoster(m_courseId, R"([
            {"id":"ABCDEF01-2345-6789-ABCD-EF0123456789","firstName":" Ann ","lastName":"Lee","studentId":"",
             "email":"ann@uni.edu","clickerIds":[" 0A1B2C3D ","","5E6F7A8B"],"blockedUser":false},
            {"id":"ABCDEF01-2345-6789-ABCD-000000000002","firstName":"Ben","lastName":"Roe","studentId":"S2",
             "email":"ben@uni.edu","clickerIds":[],"blockedUser":true}])");
    }

    std::unique_ptr<ClsRegistrationDownload> makeClient(bool forSynchronize)
    {
        // The synchronize flag is passed to the constructor and also set on the member.
        auto client = std::make_unique<ClsRegistrationDownload>(nullptr, &m_controller, &m_settings, &m_variables,
                                                                forSynchronize);
        client->m_forSynchronize = forSynchronize;
        return client;
    }

    int rosterRequests() const
    {
        int count = 0;
        for (const CloudTestService::Received &received : m_service.received())
            count += received.request.path.startsWith(QLatin1String("/palvex/v1/roster/course/")) ? 1 : 0;
        return count;
    }

    // The members are built in declaration order, and each one below uses one declared above it,
    // so this order must be kept.
    TallyoVariables m_variables;
    TallyoSettings m_settings{&m_variables};
    TallyoSettingsCoreView m_core{&m_settings};
    VoteSessionStack m_stack{nullptr, &m_settings, nullptr, nullptr};
    ActionList m_actions{QStringLiteral("Tallyo Classic")};
    NoPollingToolbarStyles m_styles;
    Controller m_controller{&m_core, &m_stack, new SessionsParameters, nullptr, nullptr, &m_actions, &m_styles};
};

TEST_F(RegistrationCloudRouteTest, CloudIdsAreAnsweredFromTheCourseRosterOnTheService)
{
    auto client = makeClient(true);
    // The LMS screens' client hears the same transport but asked for nothing.
    auto bystander = makeClient(false);
    QSignalSpy bystanderDone(bystander.get(), &ClsRegistrationDownload::downloadRegistrationDone);
    QSignalSpy done(client.get(), &ClsRegistrationDownload::downloadRegistrationDone);

    // The ID is given with a leading '#' and still finds Ann.
    client->downloadRegistration(QLatin1Char('#') + kAnn);
    ASSERT_TRUE(waitFor([&done] { return done.count() == 1; }, 10000));
    // The signal's first argument is 0 for this lookup.
    EXPECT_EQ(done.first().at(0).toInt(), 0);
    EXPECT_EQ(client->getClickerIDList(), QStringList{kAnn.toUpper()});
    EXPECT_EQ(client->getStudentIDList(), QStringList{"ann@uni.edu"});
    EXPECT_EQ(client->getStudentFirstNameList(), QStringList{"Ann"});
    EXPECT_EQ(client->getStudentLastNameList(), QStringList{"Lee"});
    // Field 3 of Ann's enrollment joins her clicker IDs with commas: " 0A1B2C3D ", "" and
    // "5E6F7A8B" become "0A1B2C3D,5E6F7A8B".
    EXPECT_EQ(client->enrollments().value(kAnn.toUpper()).value(3), QStringLiteral("0A1B2C3D,5E6F7A8B"));
    EXPECT_EQ(rosterRequests(), 1);
    const CloudTestService::Received request = m_service.last();
    EXPECT_EQ(request.request.path, QStringLiteral("/palvex/v1/roster/course/") + m_courseId);
    // The roster request must carry a valid signature.
    EXPECT_TRUE(request.signatureValid);

    // The run's later IDs come from the cache: a blocked student is hidden,
    // an ID nobody has finds nothing.
    for (const QString &id : {kBen, kCid}) {
        // These lookups are answered from the cached roster without waiting, so the done count
        // reaches 3 right away.
        client->downloadRegistration(id);
        EXPECT_TRUE(client->getClickerIDList().isEmpty()) << id.toStdString();
    }
    EXPECT_EQ(done.count(), 3);
    EXPECT_EQ(rosterRequests(), 1);
    // Queued signals are delivered here, so a stray signal to the bystander would have been
    // counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(bystanderDone.count(), 0);
}

TEST_F(RegistrationCloudRouteTest, ARosterTheServiceRefusesEndsTheLookupWithNothing)
{
    CloudTestService::Fault refused;
    refused.status = 500;
    refused.body = R"({"message":"down"})";
    // Every roster request fails with status 500.
    m_service.setFault(QStringLiteral("/palvex/v1/roster/course/*"), refused);
    auto client = makeClient(true);
    QSignalSpy done(client.get(), &ClsRegistrationDownload::downloadRegistrationDone);
    client->downloadRegistration(kAnn);
    ASSERT_TRUE(waitFor([&done] { return done.count() == 1; }, 10000));
    // A refused roster still ends the lookup with argument 0 and an empty result.
    EXPECT_EQ(done.first().at(0).toInt(), 0);
    EXPECT_TRUE(client->getClickerIDList().isEmpty());
    // The run does not ask again.
    client->downloadRegistration(kAnn);
    // The second lookup finishes at once without a new roster request.
    EXPECT_EQ(done.count(), 2);
    EXPECT_EQ(rosterRequests(), 1);
}
