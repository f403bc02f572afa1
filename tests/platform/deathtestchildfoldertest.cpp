/*
 * Checks that DeathTestChildFolder collects what a death-test child creates and that clear()
 * removes it. The child creates a NearlyFullFolder and a QTemporaryDir, writes both paths and a 0
 * or 1 tmpfs flag to stderr, and leaves through _Exit. The parent reads those three values back
 * from the captured stderr and checks them.
 */
#include "support/deathtestchildfolder.h"
#include "support/nearlyfullfolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// A child that ends through _Exit() runs no destructor: what it made stays
// until its parent takes it down, and then nothing of it is left.
TEST(DeathTestChildFolderDeathTest, TheParentTakesDownWhatAChildLeft)
{
    DeathTestChildFolder children;
    ASSERT_TRUE(children.isValid());
    std::string said;
    EXPECT_EXIT(
        {
            NearlyFullFolder disk;
            QTemporaryDir scratch;
            std::fprintf(stderr, "%s %s %d\n", qPrintable(disk.path()), qPrintable(scratch.path()),
                         int(disk.usesTmpfs()));
            std::fflush(stderr);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(3), ::testing::Truly([&said](const std::string &text) {
            // The matcher only records the child's stderr and always accepts it, so that the
            // values can be checked afterwards with readable failure messages.
            said = text;
            return true;
        }));
    // The first three words are the values the child printed: the disk path, the scratch path and
    // the tmpfs flag.
    const QStringList made = QString::fromStdString(said).trimmed().split(QLatin1Char(' ')).mid(0, 3);
    ASSERT_EQ(3, made.size()) << said;
    const QString disk = made.at(0);
    const QString scratch = made.at(1);
    for (const QString &path : {disk, scratch}) {
        EXPECT_TRUE(path.startsWith(children.path() + QLatin1Char('/'))) << path.toStdString();
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
    const bool mounted = made.at(2) == QLatin1String("1");
    // When the child mounted tmpfs there, the mount must still be present now and gone after
    // clear().
    EXPECT_EQ(mounted, DeathTestChildFolder::isMountPoint(disk));

    // clear() removes what the children left but keeps the collecting folder itself, as the last
    // check shows.
    children.clear();
    EXPECT_FALSE(DeathTestChildFolder::isMountPoint(disk));
    EXPECT_FALSE(QFileInfo::exists(disk));
    EXPECT_FALSE(QFileInfo::exists(scratch));
    EXPECT_TRUE(QFileInfo::exists(children.path()));
}
