/*
 * Checks CheckedFileCopy::copy and leftoverOf. A copy must reach the destination whole, keep the
 * source, carry over the source's read-for-others bit and leave nothing but the destination in its
 * folder. A failed copy must leave the earlier destination and report an error; where the system
 * gives a reason, the error text ends in that reason. filesMadeDuring watches the destination
 * folder with inotify, so a test can see the temporary name a copy created even though it is gone
 * afterwards. That name is fed back to leftoverOf, which must map it to its destination name and
 * reject look-alikes. nameOfBytes builds names up to 255 bytes to drive the choice between the
 * long and the short temporary name.
 */
#include "platform/checkedfilecopy.h"
#include "support/nearlyfullfolder.h"
#include "support/testbytes.h"
#include "support/readonlyfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

using TestBytes::pattern;
using TestBytes::readAll;

// Creates parent folders and writes the bytes. It returns an empty string when opening fails or
// the write comes up short, which callers assert against.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Sorted by name, with .filler dropped, so comparisons see only what the copy left.
QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QStringLiteral(".filler"));
    return names;
}

// The names of the files made in folder while step ran, as the folder saw them made.
QStringList filesMadeDuring(const QString &folder, const std::function<void()> &step)
{
    // Opened non-blocking and watching only IN_CREATE, so the read after step returns at once with
    // whatever was queued. If the watch cannot be set up, a single marker entry comes back, and
    // the tests' size checks then fail visibly.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE) < 0)
        return {QStringLiteral("<no watch>")};
    step();
    alignas(inotify_event) char events[4096];
    // A single read. Each event is the fixed header followed by len bytes of padded,
    // NUL-terminated name, so the loop steps by header size plus len.
    const ssize_t length = ::read(watch, events, sizeof events);
    ::close(watch);
    QStringList made;
    for (ssize_t at = 0; at < length;) {
        const auto *event = reinterpret_cast<const inotify_event *>(events + at);
        made << QFile::decodeName(event->name);
        at += ssize_t(sizeof(inotify_event) + event->len);
    }
    return made;
}

// errno's text decoded with the local 8-bit codec, so it can be compared with the end of an error
// string.
QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A name of exactly `bytes` bytes in UTF-8: `unit` repeated, then ASCII letters.
QString nameOfBytes(const QString &unit, int bytes)
{
    // Fills the name with units, then ".txt", then pads with 'n' to the exact byte count. Example:
    // a 4-byte emoji at 255 gives (255 - 4) / 4 = 62 units, which is 248 bytes; with ".txt" that
    // is 252, and 3 'n' make 255. For 'é' at 250 it gives 123 units, 246 bytes plus 4, with no
    // padding.
    const int unitBytes = unit.toUtf8().size();
    const QString name = unit.repeated((bytes - 4) / unitBytes) + QStringLiteral(".txt");
    return name + QString(bytes - name.toUtf8().size(), QLatin1Char('n'));
}

} // namespace

TEST(CheckedFileCopy, CopiesAndReplacesKeepingTheSource)
{
    QTemporaryDir dir;
    const QString destination = dir.filePath(QStringLiteral("out/page.htm"));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    // 10 bytes, 300000 bytes, then empty, each copied over the last, with the source rewritten
    // every round.
    for (const QByteArray &content : {pattern(10, 'a'), pattern(300000, 'b'), QByteArray()}) {
        const QString source = writeFile(dir.filePath(QStringLiteral("in/page.htm")), content);
        ASSERT_FALSE(source.isEmpty());
        // Makes the source readable by others, so the check below shows that the copy carries that
        // bit over.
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

// The temporary file's name is longer than the destination's; where it
// would not fit, a shorter one of the copy's own form is used.
TEST(CheckedFileCopy, CopiesFilesWhoseNamesFillTheFileSystemsLimit)
{
    // Names from 235 to 255 bytes made of 1-, 2-, 3- and 4-byte characters. The last one sits
    // exactly at the usual 255-byte name limit.
    const QList<QString> names{
        nameOfBytes(QStringLiteral("a"), 235),      nameOfBytes(QStringLiteral("b"), 236),
        nameOfBytes(QStringLiteral("c"), 250),      nameOfBytes(QStringLiteral("d"), 255),
        nameOfBytes(QStringLiteral("\u00e9"), 250), nameOfBytes(QStringLiteral("\u65e5"), 253),
        nameOfBytes(QString::fromUcs4(U"\U0001F600"), 255),
    };
    QTemporaryDir dir;
    for (const QString &name : names) {
        const int bytes = name.toUtf8().size();
        SCOPED_TRACE(bytes);
        SCOPED_TRACE(name.toStdString());
        // A separate out folder for each name, so the create events and the listing belong to one
        // name. indexOf works because the names are all different.
        const QString out = dir.filePath(QStringLiteral("out%1").arg(names.indexOf(name)));
        ASSERT_TRUE(QDir().mkpath(out));
        const QString destination = out + QLatin1Char('/') + name;
        // Large then small, so the second copy replaces the first.
        for (const QByteArray &content : {pattern(100000, 'l'), pattern(10, 'r')}) {
            const QString source = writeFile(dir.filePath(QStringLiteral("in/") + name), content);
            ASSERT_FALSE(source.isEmpty());
            CheckedFileCopy::Result result;
            // The copy runs inside the watched step and stores its result through the captured
            // reference.
            const QStringList made = filesMadeDuring(out, [&] { result = CheckedFileCopy::copy(source, destination); });
            ASSERT_TRUE(result.ok) << result.errorString.toStdString();
            EXPECT_EQ(content, readAll(destination));
            EXPECT_EQ(content, readAll(source));
            EXPECT_EQ(QStringList{name}, entries(out)) << "a temporary file stayed";

            // Only creations are watched, so a rename into the folder is not listed. Exactly one
            // created name is expected per copy, and it must fit the 255-byte limit and map back
            // to the destination through leftoverOf.
            ASSERT_EQ(1, made.size()) << made.join(QLatin1Char(' ')).toStdString();
            EXPECT_LE(made.first().toUtf8().size(), 255);
            EXPECT_EQ(name, CheckedFileCopy::leftoverOf(made.first(), {QStringLiteral("other"), name}));
            // 235 bytes is the last length that gets the long form. The 235-byte name must appear
            // inside its temporary name; from 236 bytes up it must not.
            EXPECT_EQ(bytes > 235, !made.first().contains(name)) << "the short form only where the long one cannot be";
        }
    }
}

TEST(CheckedFileCopy, FailuresLeaveTheDestinationAsItWas)
{
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath(QStringLiteral("in/pic.jpg")), pattern(2000, 's'));
    const QString earlier = writeFile(dir.filePath(QStringLiteral("out/pic.jpg")), "earlier");
    QDir().mkpath(dir.filePath(QStringLiteral("out/folder.jpg")));
    // One way to fail, with the text the error must end with. An empty reason means only that some
    // error text is required.
    struct Case
    {
        const char *name;
        QString source;
        QString destination;
        QString reason; // the end of the error text, when the system gives one
    };
    // The 256-byte names go one byte over the limit. The 'é' one is 126 'é' plus ".txt", 256 bytes
    // but only 130 characters, so the limit counts bytes, not characters.
    const QList<Case> cases{
        {"missing source", dir.filePath(QStringLiteral("in/missing.jpg")), earlier, systemText(ENOENT)},
        {"source is a folder", dir.filePath(QStringLiteral("in")), earlier, QString()},
        {"destination is a folder", source, dir.filePath(QStringLiteral("out/folder.jpg")), QString()},
        {"destination folder missing", source, dir.filePath(QStringLiteral("nowhere/pic.jpg")), systemText(ENOENT)},
        {"no destination", source, QString(), QString()},
        {"a name longer than the file system takes", source,
         dir.filePath(QStringLiteral("out/") + nameOfBytes(QStringLiteral("p"), 256)), systemText(ENAMETOOLONG)},
        {"a multi-byte name longer than the file system takes", source,
         dir.filePath(QStringLiteral("out/") + nameOfBytes(QStringLiteral("\u00e9"), 256)), systemText(ENAMETOOLONG)},
    };
    // entries lists files only, so the out/folder.jpg folder never shows up; each case must leave
    // just pic.jpg with its earlier contents.
    for (const Case &c : cases) {
        const CheckedFileCopy::Result result = CheckedFileCopy::copy(c.source, c.destination);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_FALSE(result.errorString.isEmpty()) << c.name;
        if (!c.reason.isEmpty())
            EXPECT_TRUE(result.errorString.endsWith(QStringLiteral(": ") + c.reason))
                << c.name << ": " << result.errorString.toStdString();
        EXPECT_EQ(QByteArray("earlier"), readAll(earlier)) << c.name;
        EXPECT_EQ((QStringList{QStringLiteral("pic.jpg")}), entries(dir.filePath(QStringLiteral("out")))) << c.name;
    }

    // Locking the folder makes even a correct source fail. Either the read-only file system text
    // or the permission text is accepted as the ending.
    ReadOnlyFolder locked(dir.filePath(QStringLiteral("out")));
    ASSERT_TRUE(locked.isReadOnly());
    const CheckedFileCopy::Result refused = CheckedFileCopy::copy(source, earlier);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.errorString.endsWith(QStringLiteral(": ") + systemText(EROFS))
                || refused.errorString.endsWith(QStringLiteral(": ") + systemText(EACCES)))
        << refused.errorString.toStdString();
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
    // Each size is copied into 8192 free bytes, from well under 64 KiB to well over it, and must
    // fail without touching the earlier 3000 bytes.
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
        // Restores the earlier 3000 bytes, so the next size's failure check compares against the
        // same contents.
        writeFile(earlier, pattern(3000, 'e'));
    }
}

TEST(CheckedFileCopy, CopiesOntoAnotherFileSystem)
{
    NearlyFullFolder other;
    ASSERT_TRUE(other.isValid());
    // Without a separate tmpfs the folder shares the source's file system, so a copy across file
    // systems cannot be shown.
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
    // The third argument selects the scratch copy. 70000 bytes into 8192 free must still fail and
    // keep the earlier file.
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
    // The names copies really use, long and short, as the folder saw them made.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    const QString longName = nameOfBytes(QStringLiteral("x"), 250);
    QStringList made;
    // Records the created names for a short name and a 250-byte one, which is over 235, so the
    // second must take the short form.
    for (const QString &name : {QStringLiteral("page.htm"), longName}) {
        const QString source = writeFile(dir.filePath(QStringLiteral("in/") + name), pattern(1000, 'p'));
        made += filesMadeDuring(out, [&] {
            ASSERT_TRUE(CheckedFileCopy::copy(source, out + QLatin1Char('/') + name).ok);
        });
    }
    ASSERT_EQ(2, made.size()) << made.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ((QStringList{QStringLiteral("page.htm"), longName}), entries(out));
    // The second created name belongs to the 250-byte name, so it is the short form, and it is
    // expected to start with a dot.
    const QString shortForm = made.at(1);
    ASSERT_TRUE(shortForm.startsWith(QLatin1Char('.'))) << shortForm.toStdString();

    // The names leftoverOf is told belong to the caller. A leftover maps back only to one of
    // these.
    const QSet<QString> names{QStringLiteral("page.htm"), QStringLiteral(".hidden"), QStringLiteral("config"),
                              longName};
    // Each name paired with the destination name leftoverOf must return; an empty string means it
    // must be left alone.
    const struct
    {
        QString name;
        QString of;
    } cases[] = {
        {made.at(0), QStringLiteral("page.htm")},
        {shortForm, longName},
        {QStringLiteral(".page.htm.tallyo-copy-AbC123"), QStringLiteral("page.htm")},
        {QStringLiteral("..hidden.tallyo-copy-000000"), QStringLiteral(".hidden")},
        // Of a name the caller does not bring.
        {QStringLiteral(".notes.tallyo-copy-AbC123"), QString()},
        // A user's files.
        {QStringLiteral(".config.backup"), QString()},
        {QStringLiteral(".config.AbC123"), QString()},
        {QStringLiteral(".page.htm.tallyo-copy-AbC12"), QString()},
        {QStringLiteral(".page.htm.tallyo-copy-AbC1234"), QString()},
        {QStringLiteral(".page.htm.tallyo-copy-AbC-12"), QString()},
        {QStringLiteral("page.htm.tallyo-copy-AbC123"), QString()},
        {QStringLiteral(".tallyo-copy-AbC123"), QString()},
        {QStringLiteral(".tallyo-copy-notes"), QString()},
        // Look-alikes of the short form: another digest, a digest in another
        // spelling, a random part one letter short or long, no leading dot.
        {shortForm.left(13) + (shortForm.at(13) == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0'))
             + shortForm.mid(14),
         QString()},
        {shortForm.left(13) + shortForm.mid(13, 16).toUpper().replace(0, 1, QLatin1Char('A')) + shortForm.mid(29),
         QString()},
        {shortForm.chopped(1), QString()},
        {shortForm + QLatin1Char('a'), QString()},
        {shortForm.mid(1), QString()},
    };
    // Every case goes through the same names set, so only the name under test differs.
    for (const auto &c : cases)
        EXPECT_EQ(c.of, CheckedFileCopy::leftoverOf(c.name, names)) << c.name.toStdString();
    // The short form maps back only when its own long name is in the set. page.htm alone is not
    // enough.
    EXPECT_EQ(QString(), CheckedFileCopy::leftoverOf(shortForm, {QStringLiteral("page.htm")}));
    // page.htm's temporary name is not claimed when the set holds only the long name.
    EXPECT_EQ(QString(), CheckedFileCopy::leftoverOf(made.at(0), {longName}));
}
