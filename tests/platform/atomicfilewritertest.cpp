/*
 * Checks AtomicFileWriter's write, writeScratch and writeUnsynced paths, plus syncFileSystemOf, by
 * their results and by what they leave on disk. Each test writes into a throwaway folder, and
 * several use a NearlyFullFolder given only a set amount of free room. Afterwards the test reads
 * the target back and lists the folder, so a failed write must report failure with an error text
 * and leave neither a changed file nor an extra one. A Result is read through its ok and
 * errorString fields and is also used directly as a boolean in assertions.
 */
#include "platform/atomicfilewriter.h"
#include "support/nearlyfullfolder.h"
#include "support/testbytes.h"
#include "support/readonlyfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using TestBytes::pattern;
using TestBytes::readAll;

// Lists plain files including hidden ones, so a leftover whose name starts with a dot is still
// caught; folders and the dot entries are not listed.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(AtomicFileWriter, WritesAndReplacesWholeFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.csv"));
    // Writes four contents in a row to the same path: small, 70000 bytes, empty, then 3 bytes.
    // Every write after the first replaces a file, and the shrink from 70000 bytes to empty shows
    // that no old tail is kept.
    for (const QByteArray &content : {pattern(10, 'a'), pattern(70000, 'b'), QByteArray(), pattern(3, 'c')}) {
        const AtomicFileWriter::Result result = AtomicFileWriter::write(path, content);
        ASSERT_TRUE(result.ok) << result.errorString.toStdString();
        EXPECT_TRUE(result.errorString.isEmpty());
        EXPECT_EQ(readAll(path), content);
    }
    // After four replacements only the target remains, so none of the writes left a temporary file
    // behind.
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("data.csv")});
}

TEST(AtomicFileWriter, AppliesAskedPermissionsAndKeepsExistingOnes)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("account.xml"));
    ASSERT_TRUE(AtomicFileWriter::write(secret, "token", AtomicFileWriter::ownerOnly()));
    // The mask keeps the permission bits below 0x1000, which drops the owner bits, and then clears
    // the user's read and write bits. Nothing may remain, so the file gives no group or other
    // access.
    EXPECT_EQ(QFileInfo(secret).permissions() & 0x0FFF & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());

    const QString shared = dir.filePath(QStringLiteral("shared.csv"));
    ASSERT_TRUE(AtomicFileWriter::write(shared, "one"));
    // Widens the file to be readable by others after the first write. The replacing write below
    // must keep that bit and must not add write access for others.
    ASSERT_TRUE(QFile::setPermissions(shared, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    ASSERT_TRUE(AtomicFileWriter::write(shared, "two"));
    EXPECT_TRUE(QFileInfo(shared).permissions() & QFile::ReadOther);
    EXPECT_FALSE(QFileInfo(shared).permissions() & QFile::WriteOther);
}

// A full disk must show at the write, whatever the size, and leave the old
// file as it was: Qt's save file alone holds 16 KiB back until its commit and
// then renames the short file in.
TEST(AtomicFileWriter, KeepsTheOldFileWhenTheDiskIsFull)
{
    // Each pair is the size to write and the free bytes left before writing. {1000, 0} fails even
    // a small write, and the 16 KiB minus one and plus one sizes sit on either side of the amount
    // named above.
    const struct { int size; int free; } cases[] = {
        {1000, 0}, {10 * 1024, 4 * 1024}, {16 * 1024 - 1, 8 * 1024}, {16 * 1024 + 1, 8 * 1024},
        {40 * 1024, 20 * 1024}, {200 * 1024, 100 * 1024},
    };
    for (const auto &c : cases) {
        // A fresh folder for each case, so the free room set for one case does not carry over to
        // the next.
        NearlyFullFolder folder;
        ASSERT_TRUE(folder.isValid());
        const QByteArray old = pattern(5000, 'o');
        const QString path = folder.writeFile(QStringLiteral("session.xml"), old);
        ASSERT_FALSE(path.isEmpty());
        // The room is narrowed only after the old 5000-byte file is stored, so only the new write
        // runs short.
        folder.leaveFree(c.free);

        const AtomicFileWriter::Result result = AtomicFileWriter::write(path, pattern(c.size, 'n'));
        // Released before the checks, so the retry at the end of the loop has room again.
        folder.release();

        EXPECT_FALSE(result.ok) << c.size << " bytes with " << c.free << " free";
        EXPECT_TRUE(result.errorString.contains(QStringLiteral("session.xml"))) << result.errorString.toStdString();
        EXPECT_EQ(readAll(path), old) << c.size << " bytes with " << c.free << " free";
        // Apart from .filler the folder must hold only session.xml, so a failed write left no
        // temporary file.
        QStringList left = entries(folder.path());
        left.removeAll(QStringLiteral(".filler"));
        EXPECT_EQ(left, QStringList{QStringLiteral("session.xml")}) << "a temporary file stayed behind";

        // With room again the same write goes through.
        ASSERT_TRUE(AtomicFileWriter::write(path, pattern(c.size, 'n')));
        EXPECT_EQ(readAll(path), pattern(c.size, 'n'));
    }
}

TEST(AtomicFileWriter, ReportsFoldersThatCannotBeWritten)
{
    QTemporaryDir dir;
    // An empty path fails, and a path under a missing subfolder fails with a non-empty error text.
    EXPECT_FALSE(AtomicFileWriter::write(QString(), "x"));
    const AtomicFileWriter::Result missing = AtomicFileWriter::write(dir.filePath(QStringLiteral("no/such.csv")), "x");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.errorString.isEmpty());

    const QString path = dir.filePath(QStringLiteral("config.csv"));
    ASSERT_TRUE(AtomicFileWriter::write(path, "old"));
    {
        // The inner block ends readOnly's lifetime before the checks below. Those checks then
        // expect the old contents unchanged and the folder writable again.
        ReadOnlyFolder readOnly(dir.path());
        ASSERT_TRUE(readOnly.isReadOnly());
        const AtomicFileWriter::Result result = AtomicFileWriter::write(path, pattern(30000, 'n'));
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.errorString.isEmpty());
    }
    EXPECT_EQ(readAll(path), QByteArray("old"));
    EXPECT_TRUE(AtomicFileWriter::write(path, "new"));
    EXPECT_EQ(readAll(path), QByteArray("new"));
}

// Scratch files of a private working folder skip the sync, nothing else:
// whole contents, no temporary file left, a link replaced and not written
// through, and a full disk still a failure that leaves no short file.
TEST(AtomicFileWriter, WritesScratchFilesWholeAndChecked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet1.xml"));
    // The same four-content sequence as for write, now through writeScratch.
    for (const QByteArray &content : {pattern(10, 'a'), pattern(70000, 'b'), QByteArray(), pattern(3, 'c')}) {
        const AtomicFileWriter::Result result = AtomicFileWriter::writeScratch(path, content);
        ASSERT_TRUE(result.ok) << result.errorString.toStdString();
        EXPECT_EQ(readAll(path), content);
    }
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("sheet1.xml")});

    const QString kept = dir.filePath(QStringLiteral("kept.txt"));
    ASSERT_TRUE(AtomicFileWriter::write(kept, "kept"));
    const QString link = dir.filePath(QStringLiteral("link.xml"));
    ASSERT_TRUE(QFile::link(kept, link));
    // Writing through a symlink must put a regular file holding "part" in the link's place and
    // leave the file it pointed at untouched.
    ASSERT_TRUE(AtomicFileWriter::writeScratch(link, "part"));
    EXPECT_EQ(readAll(kept), QByteArray("kept"));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(link), QByteArray("part"));

    // An empty path and a missing subfolder must fail here as they do for write.
    EXPECT_FALSE(AtomicFileWriter::writeScratch(QString(), "x"));
    EXPECT_FALSE(AtomicFileWriter::writeScratch(dir.filePath(QStringLiteral("no/such.xml")), "x"));

    NearlyFullFolder full;
    ASSERT_TRUE(full.isValid());
    const QString part = full.writeFile(QStringLiteral("part.xml"), pattern(5000, 'o'));
    full.leaveFree(8 * 1024);
    // 40 KiB against 8 KiB free must fail. Unlike write, the scratch path is expected to leave no
    // file at all under the name, not the old 5000 bytes.
    const AtomicFileWriter::Result result = AtomicFileWriter::writeScratch(part, pattern(40 * 1024, 'n'));
    full.release();
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.errorString.contains(QStringLiteral("part.xml"))) << result.errorString.toStdString();
    EXPECT_FALSE(QFileInfo::exists(part));
}

// A batch file skips only the sync: whole contents, the old file kept on a
// failure, no temporary file left, a link replaced and not written through.
// The batch is then synced in one go.
TEST(AtomicFileWriter, WritesBatchFilesWholeAndSyncsThemTogether)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("detail.xml"));
    for (const QByteArray &content : {pattern(10, 'a'), pattern(70000, 'b'), QByteArray(), pattern(3, 'c')}) {
        // The same four-content sequence, now through writeUnsynced.
        const AtomicFileWriter::Result result = AtomicFileWriter::writeUnsynced(path, content);
        ASSERT_TRUE(result.ok) << result.errorString.toStdString();
        EXPECT_EQ(readAll(path), content);
    }
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("detail.xml")});

    const QString kept = dir.filePath(QStringLiteral("kept.txt"));
    ASSERT_TRUE(AtomicFileWriter::write(kept, "kept"));
    const QString link = dir.filePath(QStringLiteral("link.xml"));
    ASSERT_TRUE(QFile::link(kept, link));
    ASSERT_TRUE(AtomicFileWriter::writeUnsynced(link, "part"));
    EXPECT_EQ(readAll(kept), QByteArray("kept"));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(link), QByteArray("part"));

    EXPECT_FALSE(AtomicFileWriter::writeUnsynced(QString(), "x"));
    EXPECT_FALSE(AtomicFileWriter::writeUnsynced(dir.filePath(QStringLiteral("no/such.xml")), "x"));
    // Syncing succeeds for an existing folder and fails for a missing one.
    EXPECT_TRUE(AtomicFileWriter::syncFileSystemOf(dir.path()));
    EXPECT_FALSE(AtomicFileWriter::syncFileSystemOf(dir.filePath(QStringLiteral("no-such-folder"))));

    NearlyFullFolder full;
    ASSERT_TRUE(full.isValid());
    const QByteArray old = pattern(5000, 'o');
    const QString detail = full.writeFile(QStringLiteral("detail.xml"), old);
    full.leaveFree(8 * 1024);
    // 40 KiB against 8 KiB free. Unlike the scratch path, this one must keep the old 5000 bytes
    // and leave no temporary file.
    const AtomicFileWriter::Result result = AtomicFileWriter::writeUnsynced(detail, pattern(40 * 1024, 'n'));
    full.release();
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.errorString.contains(QStringLiteral("detail.xml"))) << result.errorString.toStdString();
    EXPECT_EQ(readAll(detail), old);
    QStringList left = entries(full.path());
    left.removeAll(QStringLiteral(".filler"));
    EXPECT_EQ(left, QStringList{QStringLiteral("detail.xml")}) << "a temporary file stayed behind";
}
