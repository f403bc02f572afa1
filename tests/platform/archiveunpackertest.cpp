/*
 * Tests ArchiveUnpacker::unpack, which extracts a zip file into a target folder and returns a
 * Result holding ok, errorString and the list of files written. Archives are built with TestZip:
 * write takes normal entries with an optional mode, and writeRaw takes entries whose checksum or
 * size can be forced. Each test gets its own temporary directory holding the archive, the target
 * folder and a sibling "outside" folder that must stay as it was, which shows that nothing escaped
 * the target. Refused archives must leave no partial result: no new files, no replaced files and
 * no folders made for them.
 */
#include "platform/archiveunpacker.h"
#include "support/testzip.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace {

using TestZip::Entry;
using TestZip::RawEntry;

// Makes the parent folders first so that nested paths can be written; returns true only if the
// file opens and every byte is written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// On failure it returns a marker rather than an empty array, so a failed read shows plainly in the
// assertion message.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every entry below folder (links included, not followed), relative to it.
QStringList everythingBelow(const QString &folder)
{
    QStringList found;
    // Hidden and System are included so that dotfiles and dangling links are listed too; the list
    // is sorted so that comparisons do not depend on iteration order.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

// QTemporaryDir gives each test a fresh directory, which is removed when the fixture is destroyed.
class ArchiveUnpackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both folders are made up front: the outside folder starts empty, so any file landing
        // there is caught, and the target exists for tests that need an existing folder.
        ASSERT_TRUE(QDir().mkpath(outside()));
        ASSERT_TRUE(QDir().mkpath(target()));
    }

    QString outside() const { return m_dir.filePath(QStringLiteral("outside")); }
    QString target() const { return m_dir.filePath(QStringLiteral("templates")); }
    // The archive sits beside the target rather than inside it, so it never shows up in
    // everythingBelow(target()).
    QString archive() const { return m_dir.filePath(QStringLiteral("archive.zip")); }

    QTemporaryDir m_dir;
};

TEST_F(ArchiveUnpackerTest, UnpacksFilesAndFoldersReplacingOlderFiles)
{
    // A file already in place, to show that unpacking overwrites it.
    QFile old(target() + QStringLiteral("/Report.xsl"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older");
    old.close();
    // 040755 gives the "skeleton/" entry a Unix directory mode. "a/../inside.txt" stays inside the
    // target once normalised, so it is accepted.
    ASSERT_TRUE(TestZip::write(archive(), {{QStringLiteral("Report.xsl"), "<xsl/>"},
                                           {QStringLiteral("skeleton/"), QByteArray(), 040755},
                                           {QStringLiteral("skeleton/xl/styles.xml"), "<styles/>"},
                                           {QStringLiteral("a/../inside.txt"), "inside"}}));
    const ArchiveUnpacker::Result result = ArchiveUnpacker::unpack(archive(), target());
    ASSERT_TRUE(result.ok) << result.errorString.toStdString();
    EXPECT_TRUE(result.errorString.isEmpty());
    // Only file entries are reported, as full paths under the target, in archive order; the folder
    // entry is left out, and the dotted name is reported in its normalised form.
    EXPECT_EQ((QStringList{target() + QStringLiteral("/Report.xsl"), target() + QStringLiteral("/skeleton/xl/styles.xml"),
                           target() + QStringLiteral("/inside.txt")}),
              result.files);
    EXPECT_EQ(QByteArray("<xsl/>"), readAll(target() + QStringLiteral("/Report.xsl")));
    EXPECT_EQ(QByteArray("<styles/>"), readAll(target() + QStringLiteral("/skeleton/xl/styles.xml")));
    EXPECT_EQ(QByteArray("inside"), readAll(target() + QStringLiteral("/inside.txt")));

    // A missing target folder is made.
    const QString fresh = m_dir.filePath(QStringLiteral("fresh/templates"));
    // Both "fresh" and "fresh/templates" are missing here.
    EXPECT_TRUE(ArchiveUnpacker::unpack(archive(), fresh).ok);
    EXPECT_TRUE(QFileInfo(fresh + QStringLiteral("/Report.xsl")).isFile());
}

TEST_F(ArchiveUnpackerTest, RefusesTheWholeArchiveBeforeWritingAnything)
{
    struct Case
    {
        const char *name;
        QList<Entry> entries;
    };
    const QString outsideFile = outside() + QStringLiteral("/planted.txt");
    // Every case starts with a harmless Report.xsl, so refusing an archive must also prevent
    // writing the entries that come before the bad one.
    const QList<Case> cases{
        {"link to a folder outside, then a file through it",
         {{QStringLiteral("Report.xsl"), "<xsl/>"},
          {QStringLiteral("link"), outside().toUtf8(), TestZip::symbolicLink},
          {QStringLiteral("link/planted.txt"), "planted"}}},
        {"link to a file outside",
         {{QStringLiteral("Report.xsl"), "<xsl/>"},
          {QStringLiteral("planted.txt"), outsideFile.toUtf8(), TestZip::symbolicLink}}},
        {"relative link", {{QStringLiteral("Report.xsl"), "<xsl/>"},
                           {QStringLiteral("up"), "../outside", TestZip::symbolicLink}}},
        {"absolute name", {{QStringLiteral("Report.xsl"), "<xsl/>"}, {outsideFile, "planted"}}},
        {"drive name", {{QStringLiteral("Report.xsl"), "<xsl/>"}, {QStringLiteral("C:/planted.txt"), "planted"}}},
        {"parent folder", {{QStringLiteral("Report.xsl"), "<xsl/>"},
                           {QStringLiteral("../outside/planted.txt"), "planted"}}},
        {"parent folder further down", {{QStringLiteral("Report.xsl"), "<xsl/>"},
                                        {QStringLiteral("a/b/../../../outside/planted.txt"), "planted"}}},
        {"the folder itself", {{QStringLiteral("Report.xsl"), "<xsl/>"}, {QStringLiteral("./"), QByteArray(), 040755},
                               {QStringLiteral("."), "planted"}}},
    };
    // Each case overwrites the same archive path.
    for (const Case &c : cases) {
        ASSERT_TRUE(TestZip::write(archive(), c.entries)) << c.name;
        const ArchiveUnpacker::Result result = ArchiveUnpacker::unpack(archive(), target());
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_FALSE(result.errorString.isEmpty()) << c.name;
        EXPECT_TRUE(result.files.isEmpty()) << c.name;
        // An empty target shows that even Report.xsl, the first entry, was never written.
        EXPECT_EQ(QStringList(), everythingBelow(target())) << c.name;
        EXPECT_EQ(QStringList(), everythingBelow(outside())) << c.name;
    }
}

TEST_F(ArchiveUnpackerTest, ARefusedArchiveLeavesTheFolderAsItWas)
{
    struct Case
    {
        const char *name;
        std::function<bool(const QString &)> write;
        ArchiveUnpacker::Limits limits;
    };
    // Each helper returns a writer that captures its entries by value, so every Case owns its
    // archive contents until it runs.
    const auto packed = [](const QList<Entry> &entries) {
        return [entries](const QString &path) { return TestZip::write(path, entries); };
    };
    const auto raw = [](const QList<RawEntry> &entries) {
        return [entries](const QString &path) { return TestZip::writeRaw(path, entries); };
    };
    // The first value caps a single entry (64 KiB) and the second caps the whole archive (100
    // KiB). Three 40 KiB entries are each under the entry cap, but together they reach 120 KiB,
    // over the archive cap.
    const ArchiveUnpacker::Limits small{64 * 1024, 100 * 1024};
    const QList<Case> cases{
        {"a NUL in a name", raw({{"Report.xsl", "<xsl/>"}, {QByteArray("styles.xml\0.xsl", 15), "planted"}}), {}},
        {"one name twice", packed({{QStringLiteral("Report.xsl"), "first"}, {QStringLiteral("Report.xsl"), "second"}}),
         {}},
        {"one file under two names",
         packed({{QStringLiteral("Report.xsl"), "first"}, {QStringLiteral("skeleton/../Report.xsl"), "second"}}), {}},
        {"a wrong checksum after a good entry",
         raw({{"Report.xsl", "<xsl/>"}, {"styles.xml", "<styles/>", 0x12345678u, std::nullopt}}), {}},
        {"an entry shorter than its header says",
         raw({{"Report.xsl", "<xsl/>"}, {"styles.xml", "<styles/>", std::nullopt, 100u}}), {}},
        {"an entry longer than its header says",
         raw({{"Report.xsl", "<xsl/>"}, {"styles.xml", "<styles/>", std::nullopt, 3u}}), {}},
        {"an entry over its limit",
         packed({{QStringLiteral("Report.xsl"), "<xsl/>"}, {QStringLiteral("big.bin"), QByteArray(1024 * 1024, '\0')}}),
         small},
        {"an archive over its limit",
         packed({{QStringLiteral("Report.xsl"), "<xsl/>"},
                 {QStringLiteral("a.bin"), QByteArray(40 * 1024, 'a')},
                 {QStringLiteral("b.bin"), QByteArray(40 * 1024, 'b')},
                 {QStringLiteral("c.bin"), QByteArray(40 * 1024, 'c')}}),
         small},
        {"a file in place of a folder, after files already in place",
         packed({{QStringLiteral("Report.xsl"), "<xsl/>"}, {QStringLiteral("skeleton/keep.txt"), "new"},
                 {QStringLiteral("skeleton"), "a file"}}),
         {}},
    };
    // The target starts out populated, so each refusal can be checked against this exact content.
    ASSERT_TRUE(writeFile(target() + QStringLiteral("/Report.xsl"), "older"));
    ASSERT_TRUE(writeFile(target() + QStringLiteral("/skeleton/keep.txt"), "kept"));
    const QString fresh = m_dir.filePath(QStringLiteral("fresh"));
    for (const Case &c : cases) {
        ASSERT_TRUE(c.write(archive())) << c.name;
        // Each archive is tried on the existing target and on a missing one, covering both the
        // replace path and the create path.
        for (const QString &folder : {target(), fresh + QStringLiteral("/templates")}) {
            const ArchiveUnpacker::Result result = ArchiveUnpacker::unpack(archive(), folder, false, c.limits);
            EXPECT_FALSE(result.ok) << c.name;
            EXPECT_FALSE(result.errorString.isEmpty()) << c.name;
            EXPECT_TRUE(result.files.isEmpty()) << c.name;
        }
        EXPECT_EQ((QStringList{QStringLiteral("Report.xsl"), QStringLiteral("skeleton"),
                               QStringLiteral("skeleton/keep.txt")}),
                  everythingBelow(target()))
            << c.name;
        EXPECT_EQ(QByteArray("older"), readAll(target() + QStringLiteral("/Report.xsl"))) << c.name;
        EXPECT_EQ(QByteArray("kept"), readAll(target() + QStringLiteral("/skeleton/keep.txt"))) << c.name;
        // A folder made for the archive goes with it.
        EXPECT_FALSE(QFileInfo::exists(fresh)) << c.name;
        EXPECT_EQ(QStringList(), everythingBelow(outside())) << c.name;
    }
}

TEST_F(ArchiveUnpackerTest, EntriesUpToTheLimitsAreUnpacked)
{
    // Each entry is exactly 64 KiB and the total is exactly 128 KiB, matching the limits passed
    // below, so sizes equal to a limit are accepted.
    const QByteArray a(64 * 1024, 'a');
    const QByteArray b(64 * 1024, 'b');
    ASSERT_TRUE(TestZip::write(archive(), {{QStringLiteral("a.bin"), a}, {QStringLiteral("b.bin"), b}}));
    const ArchiveUnpacker::Result result = ArchiveUnpacker::unpack(archive(), target(), false, {64 * 1024, 128 * 1024});
    ASSERT_TRUE(result.ok) << result.errorString.toStdString();
    EXPECT_EQ(a, readAll(target() + QStringLiteral("/a.bin")));
    EXPECT_EQ(b, readAll(target() + QStringLiteral("/b.bin")));
    // Only the two entries remain, so no temporary or leftover files are left in the target.
    EXPECT_EQ((QStringList{QStringLiteral("a.bin"), QStringLiteral("b.bin")}), everythingBelow(target()));

    // The default limits leave a template archive plenty of room.
    const QByteArray large(8 * 1024 * 1024, 'x');
    ASSERT_TRUE(TestZip::write(archive(), {{QStringLiteral("large.bin"), large}}));
    ASSERT_TRUE(ArchiveUnpacker::unpack(archive(), target()).ok);
    EXPECT_EQ(large, readAll(target() + QStringLiteral("/large.bin")));
}

TEST_F(ArchiveUnpackerTest, LinksAlreadyInTheFolderLeadNowhere)
{
    // A folder link and a file link left in the target folder.
    ASSERT_TRUE(QFile::link(outside(), target() + QStringLiteral("/media")));
    QFile victim(outside() + QStringLiteral("/victim.txt"));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("victim");
    victim.close();
    ASSERT_TRUE(QFile::link(victim.fileName(), target() + QStringLiteral("/styles.xml")));

    // One name would write through the folder link and the other through the file link; both must
    // be refused.
    for (const QString &name : {QStringLiteral("media/planted.txt"), QStringLiteral("styles.xml")}) {
        ASSERT_TRUE(TestZip::write(archive(), {{name, "planted"}}));
        const ArchiveUnpacker::Result result = ArchiveUnpacker::unpack(archive(), target());
        EXPECT_FALSE(result.ok) << name.toStdString();
        // Outside must still hold only victim.txt, with its content unchanged.
        EXPECT_EQ(QStringList{QStringLiteral("victim.txt")}, everythingBelow(outside())) << name.toStdString();
        EXPECT_EQ(QByteArray("victim"), readAll(victim.fileName()));
    }
}

TEST_F(ArchiveUnpackerTest, NotAnArchive)
{
    QFile file(archive());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a zip archive");
    file.close();
    // A file with no zip structure and a missing path both fail without creating anything in the
    // target.
    for (const QString &path : {archive(), m_dir.filePath(QStringLiteral("missing.zip"))}) {
        const ArchiveUnpacker::Result result = ArchiveUnpacker::unpack(path, target());
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.errorString.isEmpty());
        EXPECT_EQ(QStringList(), everythingBelow(target()));
    }
}

} // namespace
