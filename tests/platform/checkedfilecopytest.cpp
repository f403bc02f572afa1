#include "platform/checkedfilecopy.h"
#include "support/nearlyfullfolder.h"
#include "support/testbytes.h"
#include "support/readonlyfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

using TestBytes::pattern;
using TestBytes::readAll;

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QStringLiteral(".filler"));
    return names;
}

} // namespace

TEST(CheckedFileCopy, CopiesAndReplacesKeepingTheSource)
{
    QTemporaryDir dir;
    const QString destination = dir.filePath(QStringLiteral("out/page.htm"));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    for (const QByteArray &content : {pattern(10, 'a'), pattern(300000, 'b'), QByteArray()}) {
        const QString source = writeFile(dir.filePath(QStringLiteral("in/page.htm")), content);
        ASSERT_FALSE(source.isEmpty());
        ASSERT_TRUE(QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        const CheckedFileCopy::Result result = CheckedFileCopy::copy(source, destination);
        ASSERT_TRUE(result.ok) << result.errorString.toStdString();
        EXPECT_TRUE(result.errorString.isEmpty());
        EXPECT_EQ(content, readAll(destination));
        EXPECT_EQ(content, readAll(source));
        EXPECT_TRUE(QFileInfo(destination).permissions() & QFile::ReadOther);
        EXPECT_EQ(QStringList{QStringLiteral("page.htm")}, entries(dir.filePath(QStringLiteral("out"))));
    }
}

TEST(CheckedFileCopy, FailuresLeaveTheDestinationAsItWas)
{
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath(QStringLiteral("in/pic.jpg")), pattern(2000, 's'));
    const QString earlier = writeFile(dir.filePath(QStringLiteral("out/pic.jpg")), "earlier");
    QDir().mkpath(dir.filePath(QStringLiteral("out/folder.jpg")));
    struct Case
    {
        const char *name;
        QString source;
        QString destination;
    };
    const QList<Case> cases{
        {"missing source", dir.filePath(QStringLiteral("in/missing.jpg")), earlier},
        {"source is a folder", dir.filePath(QStringLiteral("in")), earlier},
        {"destination is a folder", source, dir.filePath(QStringLiteral("out/folder.jpg"))},
        {"destination folder missing", source, dir.filePath(QStringLiteral("nowhere/pic.jpg"))},
        {"no destination", source, QString()},
    };
    for (const Case &c : cases) {
        const CheckedFileCopy::Result result = CheckedFileCopy::copy(c.source, c.destination);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_FALSE(result.errorString.isEmpty()) << c.name;
        EXPECT_EQ(QByteArray("earlier"), readAll(earlier)) << c.name;
        EXPECT_EQ((QStringList{QStringLiteral("pic.jpg")}), entries(dir.filePath(QStringLiteral("out")))) << c.name;
    }

    ReadOnlyFolder locked(dir.filePath(QStringLiteral("out")));
    ASSERT_TRUE(locked.isReadOnly());
    EXPECT_FALSE(CheckedFileCopy::copy(source, earlier).ok);
    locked.makeWritable();
    EXPECT_EQ(QByteArray("earlier"), readAll(earlier));
}

TEST(CheckedFileCopy, NearlyFullDestinationKeepsTheEarlierFile)
{
    QTemporaryDir dir;
    NearlyFullFolder folder;
    ASSERT_TRUE(folder.isValid());
    const QString earlier = folder.writeFile(QStringLiteral("report.htm"), pattern(3000, 'e'));
    ASSERT_FALSE(earlier.isEmpty());
    for (const int size : {20000, 70000, 200000}) {
        const QString source = writeFile(dir.filePath(QStringLiteral("report.htm")), pattern(size, 'n'));
        folder.leaveFree(8192);
        const CheckedFileCopy::Result result = CheckedFileCopy::copy(source, earlier);
        folder.release();
        EXPECT_FALSE(result.ok) << size;
        EXPECT_TRUE(result.errorString.contains(QStringLiteral("report.htm"))) << result.errorString.toStdString();
        EXPECT_EQ(pattern(3000, 'e'), readAll(earlier)) << size;
        EXPECT_EQ(QStringList{QStringLiteral("report.htm")}, entries(folder.path())) << "a temporary file stayed";
        EXPECT_EQ(pattern(size, 'n'), readAll(source));

        // With room again the same copy goes through.
        ASSERT_TRUE(CheckedFileCopy::copy(source, earlier).ok);
        EXPECT_EQ(pattern(size, 'n'), readAll(earlier));
        ASSERT_TRUE(CheckedFileCopy::copy(dir.filePath(QStringLiteral("report.htm")), earlier).ok);
        writeFile(earlier, pattern(3000, 'e'));
    }
}

TEST(CheckedFileCopy, CopiesOntoAnotherFileSystem)
{
    NearlyFullFolder other;
    ASSERT_TRUE(other.isValid());
    if (!other.usesTmpfs())
        GTEST_SKIP() << "this process may not mount a second file system (tmpfs) to copy onto";
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath(QStringLiteral("pic.jpg")), pattern(100000, 'p'));
    const CheckedFileCopy::Result result = CheckedFileCopy::copy(source, other.filePath(QStringLiteral("pic.jpg")));
    ASSERT_TRUE(result.ok) << result.errorString.toStdString();
    EXPECT_EQ(pattern(100000, 'p'), other.readFile(QStringLiteral("pic.jpg")));
    EXPECT_EQ(pattern(100000, 'p'), readAll(source));
}

// A scratch copy skips only the sync: the copy is still read back, and a
// full disk still fails it and leaves the earlier file.
TEST(CheckedFileCopy, ScratchCopiesAreCheckedAlike)
{
    QTemporaryDir dir;
    NearlyFullFolder folder;
    ASSERT_TRUE(folder.isValid());
    const QString earlier = folder.writeFile(QStringLiteral("image1.png"), pattern(3000, 'e'));
    const QString source = writeFile(dir.filePath(QStringLiteral("picture.png")), pattern(70000, 'n'));
    ASSERT_FALSE(earlier.isEmpty());
    ASSERT_FALSE(source.isEmpty());
    folder.leaveFree(8192);
    const CheckedFileCopy::Result result = CheckedFileCopy::copy(source, earlier, true);
    folder.release();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(pattern(3000, 'e'), readAll(earlier));
    EXPECT_EQ(QStringList{QStringLiteral("image1.png")}, entries(folder.path())) << "a temporary file stayed";

    ASSERT_TRUE(CheckedFileCopy::copy(source, earlier, true).ok);
    EXPECT_EQ(pattern(70000, 'n'), readAll(earlier));
    EXPECT_EQ(pattern(70000, 'n'), readAll(source));
}

// A merge run again removes the temporary files of copies cut off: only the
// names the copy itself makes, never a user's file that looks like one.
TEST(CheckedFileCopy, TemporaryFilesAreToldApartFromAUsersFiles)
{
    const struct
    {
        const char *name;
        const char *of;
    } cases[] = {
        {".page.htm.tallyo-copy-AbC123", "page.htm"},
        {"..hidden.tallyo-copy-000000", ".hidden"},
        {".config.backup", ""},
        {".config.AbC123", ""},
        {".page.htm.tallyo-copy-AbC12", ""},
        {".page.htm.tallyo-copy-AbC1234", ""},
        {".page.htm.tallyo-copy-AbC-12", ""},
        {"page.htm.tallyo-copy-AbC123", ""},
        {".tallyo-copy-AbC123", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QString::fromLatin1(c.of), CheckedFileCopy::leftoverOf(QString::fromLatin1(c.name))) << c.name;

    // The name a copy really uses, as the folder saw it made.
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath(QStringLiteral("in/page.htm")), pattern(1000, 'p'));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("out"))));
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(dir.filePath(QStringLiteral("out"))).constData(), IN_CREATE),
              0);
    ASSERT_TRUE(CheckedFileCopy::copy(source, dir.filePath(QStringLiteral("out/page.htm"))).ok);
    alignas(inotify_event) char events[4096];
    const ssize_t length = ::read(watch, events, sizeof events);
    ::close(watch);
    QStringList made;
    for (ssize_t at = 0; at < length;) {
        const auto *event = reinterpret_cast<const inotify_event *>(events + at);
        made << QFile::decodeName(event->name);
        at += ssize_t(sizeof(inotify_event) + event->len);
    }
    ASSERT_EQ(1, made.size()) << made.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QStringLiteral("page.htm"), CheckedFileCopy::leftoverOf(made.first())) << made.first().toStdString();
    EXPECT_EQ(QStringList{QStringLiteral("page.htm")}, entries(dir.filePath(QStringLiteral("out"))));
}
