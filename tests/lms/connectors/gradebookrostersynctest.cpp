// A roster sync over a course whose sessions the real session writer stored.
#include "lmscoursefixture.h"
#include "lms/connectors/moodleintegrator.h"
#include "sessionlog/votesessionstackexporter.h"
#include "support/lmspluginserver.h"
#include "support/lmssyncdriver.h"
#include "support/waitfor.h"
#include "votemodel/ivotesession.h"
#include "votemodel/voteelement.h"
#include "votemodel/votesessionstack.h"
#include "votemodel/votesessionstackprocess.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

namespace {
void writeSession(LmsCourseFixture &course, const QStringList &voters)
{
    course.settings.setSessionName(QStringLiteral("L2601151000"));
    VoteSessionStack stack{nullptr, &course.settings, nullptr, nullptr};
    VoteSessionStackProcess process{&stack};
    VoteSessionStackExporter writer{&stack, &process, &course.settings, nullptr};
    const VoteSessionID id = stack.newVoteSession(IVoteConstants::MultipleChoice, false);
    IVoteSession *session = stack.pointToSession(id);
    session->setVoteStatus(IVoteSession::Running);
    unsigned char packet = 1;
    for (const QString &voter : voters)
        session->addVote(new VoteElement(boost::posix_time::microsec_clock::local_time(), voter.toStdString(), "A",
                                         IVoteConstants::MultipleChoice, packet++, false, false, -1, 0));
    session->setVoteStatus(IVoteSession::Stopping);
    session->setVoteStatus(IVoteSession::Finished);
    session->setCorrectAnswer(QStringLiteral("A"));
    process.storeData(QString());
}

QStringList sorted(QList<QString> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Downloads the roster of course C1, which holds only Ann (with the given
// remote in the LMS, if any), from a local plug-in server through the
// Moodle connector; returns the IDs handed on to the registration lookup.
QStringList downloadAnnsRoster(LmsCourseFixture &course, const QString &annsRemote)
{
    LmsPluginServer server;
    EXPECT_TRUE(server.listen());
    server.addPasswordAccount("teacher", "pw");
    LmsRosterMember ann;
    ann.lastname = "Doe";
    ann.firstname = "Ann";
    ann.emailid = "ann@x.edu";
    ann.id = "101";
    ann.clickerid = annsRemote;
    server.setRoster("C1", {ann});
    MoodleIntegrator moodle(course.window.get(), AdminWizardConfig(), 0);
    moodle.m_lmsUrl = server.lmsAddress();
    moodle.m_userName = "teacher";
    moodle.m_password = "pw";
    LmsSyncDriver driver(&moodle);
    driver.startRoster(course.coursePath, "C1");
    EXPECT_TRUE(waitFor([&] { return driver.rosterCompleted; }, 5000));
    return sorted(driver.completedIds);
}
} // namespace

TEST(GradebookRosterSync, UnregisteredIdsFromStoredSessions)
{
    const QString device = QStringLiteral("0F0F0F0F-0000-4000-8000-000000000000");
    LmsCourseFixture course(6);
    course.folder.writeFile("Classes/Biology/SessionData/RemoteID.csv", "\"#99999900\",\"old@x.edu\"\n");
    writeSession(course, {"1A2B3C8D", "33333300", "99999900", device});
    course.window->loadTableDataWork();
    EXPECT_EQ(sorted(course.window->unregisteredRemoteIDList), (QStringList{"#1A2B3C8D", "#33333300", "#99999900"}));
    EXPECT_EQ(course.window->unregisteredCloudIDList, QList<QString>{"#" + device});

    EXPECT_EQ(downloadAnnsRoster(course, "1A2B3C8D"),
              (QStringList{"#0F0F0F0F-0000-4000-8000-000000000000", "#33333300", "#99999900"}));

    course.window->loadTableDataWork();
    EXPECT_EQ(sorted(course.window->unregisteredRemoteIDList), (QStringList{"#33333300", "#99999900"}));
    ASSERT_EQ(course.window->sortedRoster.size(), 1);
    EXPECT_EQ(course.window->sortedRoster.at(0).nickname, QStringLiteral("ann@x.edu"));
}

// No table load has listed the sessions' remotes (none ran, or it was
// cancelled): the roster download still hands every unregistered one to the
// registration lookup.
TEST(GradebookRosterSync, UnregisteredIdsWithoutATableLoad)
{
    LmsCourseFixture course(6);
    writeSession(course, {"1A2B3C8D", "33333300"});
    ASSERT_EQ(course.window->lectures, nullptr);
    ASSERT_TRUE(course.window->unregisteredRemoteIDList.isEmpty());
    EXPECT_EQ(downloadAnnsRoster(course, QString()), (QStringList{"#1A2B3C8D", "#33333300"}));
}
