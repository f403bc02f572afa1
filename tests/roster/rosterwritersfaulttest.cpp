// RemoteID.csv and roster.txt on a nearly full disk, and with damaged bytes:
// a failed write says so and leaves the old file byte for byte; a NUL or an
// invalid byte hides nothing after it and survives a rewrite.
#include "roster/lmsmanagement.h"
#include "roster/remoteidfilehandler.h"
#include "support/nearlyfullfolder.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Sizes in bytes of the existing file; 16 * 1024 + 100 lies just over 16 KiB.
const int sizes[] = {3000, 12000, 16 * 1024 + 100, 60000};

// Free space to leave is a quarter of the file less 4096 bytes, never below zero, so it is always
// less than the file takes: 3000 and 12000 give 0, 16484 gives 25, 60000 gives 10904.
qint64 roomBelow(int size)
{
    return qMax(0, size / 4 - 4096);
}

// About `size` bytes of registrations.
QByteArray registrations(int size, int first = 0)
{
    QByteArray content;
    // Adds whole lines until size is reached, so the result is at least size bytes. IDs are eight
    // upper-case hex digits from 10000000 upward, so i = 1 gives 10000001, the ID deleted below.
    for (int i = first; content.size() < size; ++i)
        content += RemoteIDFileHandler::registrationLine(QStringLiteral("%1").arg(0x10000000 + i, 8, 16, QLatin1Char('0')).toUpper(),
                                                         QStringLiteral("student%1").arg(i));
    return content;
}

} // namespace

TEST(RosterWritersFault, RemoteIdCsv)
{
    for (int size : sizes) {
        NearlyFullFolder disk;
        ASSERT_TRUE(disk.isValid());
        const QString course = disk.filePath(QStringLiteral("Course"));
        const QByteArray old = registrations(size);
        disk.writeFile(QStringLiteral("Course/SessionData/RemoteID.csv"), old);
        RemoteIDFileHandler registry;

        disk.leaveFree(roomBelow(size));
        // Each of the three writers must report failure. The file is compared only once, at the
        // end, so none of them may change it even after an earlier one has failed.
        EXPECT_FALSE(registry.appendRemoteID(course, QStringLiteral("ABCDEF01"), QStringLiteral("new"))) << size;
        EXPECT_FALSE(registry.deleteExistingRemoteID(course, QStringLiteral("10000001"), QString())) << size;
        EXPECT_FALSE(registry.deleteExistingRemoteIDAndAppendNewRemoteID(course, QStringLiteral("10000002"),
                                                                          QStringLiteral("other")))
            << size;
        // Once the room is given back, the file must hold the old bytes and the same append must
        // now succeed.
        disk.release();
        EXPECT_EQ(disk.readFile(QStringLiteral("Course/SessionData/RemoteID.csv")), old) << size;
        EXPECT_TRUE(registry.appendRemoteID(course, QStringLiteral("ABCDEF01"), QStringLiteral("new"))) << size;
    }
}

TEST(RosterWritersFault, RosterTxt)
{
    for (int size : sizes) {
        NearlyFullFolder disk;
        QByteArray old;
        // Lines are added until the file is at least size bytes; jdoe1 is on the second line.
        for (int i = 0; old.size() < size; ++i)
            old += QStringLiteral("Doe%1, John, jdoe%1\n").arg(i).toUtf8();
        disk.writeFile(QStringLiteral("Course/roster.txt"), old);
        disk.leaveFree(roomBelow(size));
        // Removing jdoe1 means rewriting the file, and the space left cannot hold that, so the
        // result must be WriteFailed and roster.txt must stay as it was.
        const RosterRemoval removal = LMSManagement::deleteStudentFromRoster(
            disk.filePath(QStringLiteral("Course")), QStringLiteral("jdoe1"), QString(), QString(), 1);
        disk.release();
        EXPECT_EQ(removal, RosterRemoval::WriteFailed) << size;
        EXPECT_EQ(disk.readFile(QStringLiteral("Course/roster.txt")), old) << size;
    }
}

TEST(RosterWritersFault, RemoteIdCsvWithDamagedBytesLosesNothing)
{
    // Each damaged line sits between two good registrations. The explicit length 18 keeps the
    // bytes after the NUL, which a plain char literal would cut off.
    const struct { const char *what; QByteArray damage; } cases[] = {
        {"a NUL", QByteArray("\"#0000000A\",\"x\0y\"\n", 18)},
        {"a NUL line", QByteArray("\0\0\0\n", 4)},
        {"invalid bytes", QByteArray("\"#0000000B\",\"\xff\xfe\"\n")},
        {"a cut UTF-8 sequence", QByteArray("\"#0000000C\",\"\xc3\"\n")},
    };
    for (const auto &c : cases) {
        TempWorkingFolder folder;
        const QString course = folder.filePath(QStringLiteral("Course"));
        const QByteArray before = "\"#11111111\",\"ann\"\n" + c.damage + "\"#22222222\",\"bob\"\n";
        folder.writeFile(QStringLiteral("Course/SessionData/RemoteID.csv"), before);

        RemoteIDFileHandler registry;
        // Loading must read past the damaged line: the registration after it, 22222222, has to be
        // found both by the loaded registry and by the static registeredRemotes.
        registry.loadRegisteredStudents(course);
        EXPECT_TRUE(registry.ifClickerIDAlreadyRegistered(QStringLiteral("22222222"))) << c.what;
        EXPECT_TRUE(RemoteIDFileHandler::registeredRemotes(course).contains(QStringLiteral("22222222"))) << c.what;

        // A new registration is read back.
        ASSERT_TRUE(registry.appendRemoteID(course, QStringLiteral("33333333"), QStringLiteral("cy"))) << c.what;
        // Clearing before reloading makes the check rest on the file, not on state kept in the
        // object.
        registry.clearRemoteIDData();
        registry.loadRegisteredStudents(course);
        EXPECT_TRUE(registry.ifClickerIDAlreadyRegistered(QStringLiteral("33333333"))) << c.what;

        // Deleting one registration keeps every other line, the damaged one byte for byte.
        ASSERT_TRUE(registry.deleteExistingRemoteID(course, QStringLiteral("11111111"), QString())) << c.what;
        // Only the first line goes; the damaged bytes now lead the file, and the new registration
        // stays at the end.
        EXPECT_EQ(folder.readFile(QStringLiteral("Course/SessionData/RemoteID.csv")),
                  c.damage + "\"#22222222\",\"bob\"\n\"#33333333\",\"cy\"\n")
            << c.what;
        ASSERT_TRUE(registry.deleteExistingRemoteIDAndAppendNewRemoteID(course, QStringLiteral("22222222"),
                                                                         QStringLiteral("dee")))
            << c.what;
        // Replacing 22222222 removes its line and appends the new one last, so it moves after
        // 33333333.
        EXPECT_EQ(folder.readFile(QStringLiteral("Course/SessionData/RemoteID.csv")),
                  c.damage + "\"#33333333\",\"cy\"\n\"#22222222\",\"dee\"\n")
            << c.what;
    }
}
