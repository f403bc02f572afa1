/*
 * Writes a RemoteID.csv with one registered remote, loads it into a VoteSessionStack and watches
 * the file; rewriting the file with another id must replace the registered set rather than add to
 * it. The course path is set before loading because the file lives under its SessionData folder.
 * qWaitFor runs the event loop for up to five seconds because the change notice arrives
 * asynchronously.
 */
#include "votemodelfakes.h"

#include "settings/tallyosettings.h"
#include "support/tempworkingfolder.h"
#include "votemodel/remoteidwatcher.h"
#include "votemodel/votesessionstack.h"

#include <QTest>

#include <gtest/gtest.h>

#include <QDir>

TEST(RemoteIDWatcherTest, ReloadsTheRegisteredRemotesWhenTheFileChanges)
{
    TempWorkingFolder folder;
    TallyoSettings settings;
    RecordingVoteEvents events;
    VoteSessionStack stack(&events, &settings, nullptr, nullptr);
    QDir().mkpath(folder.filePath("Course/SessionData"));
    settings.setCurrentCoursePath(folder.filePath("Course"));
    const QString path = folder.writeFile("Course/SessionData/RemoteID.csv", "\"#1A2B3C0D\",\"Student A\"\n");
    stack.loadRegisteredRemotes();
    stack.remoteIDWatcher()->addPath(path);
    EXPECT_FALSE(stack.isRegisteredRemote("2B3C4D72"));
    folder.writeFile("Course/SessionData/RemoteID.csv", "\"#2B3C4D72\",\"Student B\"\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return stack.isRegisteredRemote("2B3C4D72"); }, 5000));
    EXPECT_FALSE(stack.isRegisteredRemote("1A2B3C0D"));
}
