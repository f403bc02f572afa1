/*
 * Checks CheckedFileMove::move and merge on one file system and, when NearlyFullFolder is a
 * separate tmpfs, across onto it. move must never replace an existing destination and must leave
 * the source whole when it fails. merge walks a source tree into an existing folder and moves
 * links as links. It removes emptied source folders only with RemoveEmptiedFolders and creates a
 * missing destination only with MakeMissingFolders. Run over the state an interrupted run left,
 * merge must accept copies that already match, delete temporary files of cut-off copies, and keep
 * the destination's own files that only look like temporary ones.
 */
#include "platform/checkedfilemove.h"
#include "support/nearlyfullfolder.h"
#include "support/testbytes.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using TestBytes::pattern;
using TestBytes::readAll;

// Creates parent folders and writes the bytes, returning an empty string if opening or the full
// write fails.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// A small folder tree with a relative link, as an application bundle holds.
QString writeTree(const QString &root)
{
    // The 200000-byte file is large enough that a move onto a folder with 64 KiB free cannot fit.
    writeFile(root + QStringLiteral("/Contents/MacOS/tallyo"), pattern(200000, 't'));
    writeFile(root + QStringLiteral("/Contents/Info.plist"), "plist");
    // The link's text is relative to Contents, so it still resolves after the whole tree is moved.
    QFile::link(QStringLiteral("MacOS/tallyo"), root + QStringLiteral("/Contents/current"));
    return root;
}

void expectTree(const QString &root)
{
    EXPECT_EQ(pattern(200000, 't'), readAll(root + QStringLiteral("/Contents/MacOS/tallyo")));
    EXPECT_EQ(QByteArray("plist"), readAll(root + QStringLiteral("/Contents/Info.plist")));
    const QFileInfo link(root + QStringLiteral("/Contents/current"));
    EXPECT_TRUE(link.isSymLink());
    // Reading through the link must give the large file's bytes, which shows that its relative
    // text survived the move.
    EXPECT_EQ(pattern(200000, 't'), readAll(link.filePath()));
}

// A name of exactly `bytes` bytes in UTF-8.
QString nameFillingBytes(const QString &unit, int bytes)
{
    // Unlike the copy test's helper, this adds no extension. Example: '日' at 254 bytes gives 84
    // units, which is 252 bytes, then 2 'n'.
    QString name = unit.repeated(bytes / unit.toUtf8().size());
    return name + QString(bytes - name.toUtf8().size(), QLatin1Char('n'));
}

// The short temporary name a copy to `name` uses where the long one would not fit.
QString shortTemporaryOf(const QString &name, const QString &random)
{
    // The first 16 lowercase hex characters of SHA-256 over the name's UTF-8 bytes, placed between
    // a fixed prefix and a dash that comes before the random part.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral(".tallyo-copy-") + QString::fromLatin1(digest) + QLatin1Char('-') + random;
}

} // namespace

TEST(CheckedFileMove, MovesFilesAndFoldersAndNeverReplacesWhatIsThere)
{
    QTemporaryDir dir;
    const QString file = writeFile(dir.filePath(QStringLiteral("a.csv")), "votes");
    // A plain rename to a free name in the same folder.
    ASSERT_TRUE(CheckedFileMove::move(file, dir.filePath(QStringLiteral("a.bak"))).ok);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(QByteArray("votes"), readAll(dir.filePath(QStringLiteral("a.bak"))));

    const QString bundle = writeTree(dir.filePath(QStringLiteral("tallyo.app")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("old"))));
    // A whole folder tree moved into an existing parent, with its link still checked afterwards.
    ASSERT_TRUE(CheckedFileMove::move(bundle, dir.filePath(QStringLiteral("old/tallyo.app"))).ok);
    EXPECT_FALSE(QFileInfo::exists(bundle));
    expectTree(dir.filePath(QStringLiteral("old/tallyo.app")));

    const QString other = writeFile(dir.filePath(QStringLiteral("b.csv")), "other");
    // a.bak already exists, so the move is refused, and both files keep their contents.
    const CheckedFileMove::Result refused = CheckedFileMove::move(other, dir.filePath(QStringLiteral("a.bak")));
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.errorString.isEmpty());
    EXPECT_EQ(QByteArray("votes"), readAll(dir.filePath(QStringLiteral("a.bak"))));
    EXPECT_EQ(QByteArray("other"), readAll(other));
    // A missing source fails.
    EXPECT_FALSE(CheckedFileMove::move(dir.filePath(QStringLiteral("missing")), dir.filePath(QStringLiteral("m"))).ok);
}

TEST(CheckedFileMove, MovesOntoAnotherFileSystemOrKeepsTheSource)
{
    NearlyFullFolder other;
    ASSERT_TRUE(other.isValid());
    if (!other.usesTmpfs())
        GTEST_SKIP() << "this process may not mount a second file system (tmpfs) to move onto";
    QTemporaryDir dir;
    const QString bundle = writeTree(dir.filePath(QStringLiteral("tallyo.app")));
    const CheckedFileMove::Result moved = CheckedFileMove::move(bundle, other.filePath(QStringLiteral("tallyo.app")));
    ASSERT_TRUE(moved.ok) << moved.errorString.toStdString();
    EXPECT_FALSE(QFileInfo::exists(bundle));
    expectTree(other.filePath(QStringLiteral("tallyo.app")));

    // Too little room: nothing half-moved is left, and the source stays whole.
    const QString again = writeTree(dir.filePath(QStringLiteral("new.app")));
    // 64 KiB free cannot hold the tree's 200000-byte file. The failed move must leave no partial
    // new.app and must leave the source tree whole.
    other.leaveFree(64 * 1024);
    const CheckedFileMove::Result refused = CheckedFileMove::move(again, other.filePath(QStringLiteral("new.app")));
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.errorString.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(other.filePath(QStringLiteral("new.app"))));
    expectTree(again);
}

// Across file systems every file is copied, also one whose name fills the
// file system's limit, and no temporary file stays.
TEST(CheckedFileMove, MergesFilesWithLongNamesOntoAnotherFileSystem)
{
    NearlyFullFolder other;
    ASSERT_TRUE(other.isValid());
    if (!other.usesTmpfs())
        GTEST_SKIP() << "this process may not mount a second file system (tmpfs) to merge onto";
    QTemporaryDir dir;
    // Names of 250, 254 and 255 bytes plus a short one. Each file is 50000 + i bytes, so a mix-up
    // between files is caught.
    const QStringList names{nameFillingBytes(QStringLiteral("a"), 250),
                            nameFillingBytes(QStringLiteral("\u00e9"), 254),
                            nameFillingBytes(QStringLiteral("\u65e5"), 255), QStringLiteral("short.txt")};
    for (int i = 0; i < names.size(); ++i)
        ASSERT_FALSE(writeFile(dir.filePath(QStringLiteral("src/") + names.at(i)), pattern(50000 + i, 'm')).isEmpty());
    // A file already in the destination, which the merge must keep.
    writeFile(other.filePath(QStringLiteral("into/kept.txt")), "kept");

    const CheckedFileMove::Result merged = CheckedFileMove::merge(dir.filePath(QStringLiteral("src")),
                                                                  other.filePath(QStringLiteral("into")),
                                                                  CheckedFileMove::RemoveEmptiedFolders);
    ASSERT_TRUE(merged.ok) << merged.errorString.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("src"))));
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(pattern(50000 + i, 'm'), other.readFile(QStringLiteral("into/") + names.at(i))) << i;
    // AllEntries with Hidden lists dot files and folders too, so any leftover temporary file fails
    // the comparison.
    QStringList there = QDir(other.filePath(QStringLiteral("into"))).entryList(QDir::AllEntries | QDir::Hidden
                                                                               | QDir::NoDotAndDotDot);
    there.sort();
    QStringList expected = names + QStringList{QStringLiteral("kept.txt")};
    expected.sort();
    EXPECT_EQ(expected, there);
}

TEST(CheckedFileMove, MergesIntoAFolderThatIsThereAndMovesLinksAsLinks)
{
    QTemporaryDir dir;
    const QString outside = writeFile(dir.filePath(QStringLiteral("outside/keep.txt")), "keep");
    writeFile(dir.filePath(QStringLiteral("src/a/one.txt")), "1");
    writeFile(dir.filePath(QStringLiteral("into/a/old.txt")), "old");
    // The link points at an absolute path outside the source. The merge must move the link itself,
    // not copy what it points at.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside")), dir.filePath(QStringLiteral("src/a/linked"))));

    ASSERT_TRUE(CheckedFileMove::merge(dir.filePath(QStringLiteral("src")), dir.filePath(QStringLiteral("into")),
                                       CheckedFileMove::RemoveEmptiedFolders)
                    .ok);
    EXPECT_EQ(QByteArray("1"), readAll(dir.filePath(QStringLiteral("into/a/one.txt"))));
    EXPECT_EQ(QByteArray("old"), readAll(dir.filePath(QStringLiteral("into/a/old.txt"))));
    // The link went, not what it points at.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("into/a/linked"))).isSymLink());
    EXPECT_EQ(QByteArray("keep"), readAll(outside));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("src"))));

    // Without MakeMissingFolders the destination's parent must be there; a
    // taken name stops the merge and what was not moved stays.
    writeFile(dir.filePath(QStringLiteral("more/x.txt")), "x");
    // no/such has a missing parent and MakeMissingFolders is not given, so the merge fails.
    EXPECT_FALSE(CheckedFileMove::merge(dir.filePath(QStringLiteral("more")), dir.filePath(QStringLiteral("no/such"))).ok);
    writeFile(dir.filePath(QStringLiteral("taken/x.txt")), "taken");
    // taken/x.txt holds different contents, so the merge stops and both files keep theirs.
    EXPECT_FALSE(CheckedFileMove::merge(dir.filePath(QStringLiteral("more")), dir.filePath(QStringLiteral("taken"))).ok);
    EXPECT_EQ(QByteArray("x"), readAll(dir.filePath(QStringLiteral("more/x.txt"))));
    EXPECT_EQ(QByteArray("taken"), readAll(dir.filePath(QStringLiteral("taken/x.txt"))));
    // With MakeMissingFolders the same merge creates no/such and succeeds.
    ASSERT_TRUE(CheckedFileMove::merge(dir.filePath(QStringLiteral("more")), dir.filePath(QStringLiteral("no/such")),
                                       CheckedFileMove::MakeMissingFolders)
                    .ok);
    EXPECT_EQ(QByteArray("x"), readAll(dir.filePath(QStringLiteral("no/such/x.txt"))));
}

TEST(CheckedFileMove, AMergeRunAgainAfterAnInterruptionFinishesTheJob)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("src"));
    const QString into = dir.filePath(QStringLiteral("into"));
    writeFile(source + QStringLiteral("/a/one.txt"), pattern(100000, '1'));
    writeFile(source + QStringLiteral("/a/two.txt"), "2");
    writeFile(source + QStringLiteral("/three.txt"), "3");
    ASSERT_TRUE(QFile::link(QStringLiteral("a/one.txt"), source + QStringLiteral("/current")));
    // Where the interrupted run stopped: copies that landed while their
    // sources stayed, and the temporary file of a copy cut off.
    writeFile(into + QStringLiteral("/a/one.txt"), pattern(100000, '1'));
    // A link with the same text is already in place, so it counts as done.
    ASSERT_TRUE(QFile::link(QStringLiteral("a/one.txt"), into + QStringLiteral("/current")));
    // A cut-off copy of two.txt, holding "half". The merge must delete it and still bring the real
    // two.txt.
    writeFile(into + QStringLiteral("/a/.two.txt.tallyo-copy-AbCdEf"), "half");
    // The destination's own files that only look like temporary ones, some
    // named after entries the merge brings: none of them is the merge's.
    writeFile(source + QStringLiteral("/config"), "new config");
    // Look-alikes beside names the merge brings, such as config and three.txt. Each must survive
    // unchanged, which the loop after the merge checks.
    const QStringList lookAlikes{QStringLiteral(".config.backup"), QStringLiteral(".config.AbCdEf"),
                                 QStringLiteral(".three.txt.0riGin"), QStringLiteral(".three.txt.tallyo-copy"),
                                 QStringLiteral(".config.tallyo-copy-AbCdEf1"), QStringLiteral(".a.backup")};
    for (const QString &name : lookAlikes)
        writeFile(into + QLatin1Char('/') + name, name.toUtf8());
    writeFile(into + QStringLiteral("/a/.notes.AbCdEf"), "mine");
    writeFile(into + QStringLiteral("/a/.two.txt.AbCdEf"), "mine too");
    // The same for a name too long for the temporary file's long form.
    const QString longOne = nameFillingBytes(QStringLiteral("\u00e9"), 250);
    writeFile(source + QStringLiteral("/a/") + longOne, "long");
    // The cut-off short-form copy of longOne. The merge must delete it.
    writeFile(into + QStringLiteral("/a/") + shortTemporaryOf(longOne, QStringLiteral("AbCdEf")), "half");
    // Short-form look-alikes: the digest of a name not brought, a random part one character short,
    // no leading dot, and the prefix followed by plain text instead of a digest. All of them must
    // stay.
    const QStringList shortLookAlikes{shortTemporaryOf(QStringLiteral("notes"), QStringLiteral("AbCdEf")),
                                      shortTemporaryOf(longOne, QStringLiteral("AbCdE")),
                                      shortTemporaryOf(longOne, QStringLiteral("AbCdEf")).mid(1),
                                      QStringLiteral(".tallyo-copy-") + longOne.left(100)};
    for (const QString &name : shortLookAlikes)
        writeFile(into + QStringLiteral("/a/") + name, name.toUtf8());

    const CheckedFileMove::Result merged =
        CheckedFileMove::merge(source, into, CheckedFileMove::RemoveEmptiedFolders);
    ASSERT_TRUE(merged.ok) << merged.errorString.toStdString();
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(pattern(100000, '1'), readAll(into + QStringLiteral("/a/one.txt")));
    EXPECT_EQ(QByteArray("2"), readAll(into + QStringLiteral("/a/two.txt")));
    EXPECT_EQ(QByteArray("3"), readAll(into + QStringLiteral("/three.txt")));
    EXPECT_EQ(QByteArray("new config"), readAll(into + QStringLiteral("/config")));
    EXPECT_TRUE(QFileInfo(into + QStringLiteral("/current")).isSymLink());
    EXPECT_EQ(QByteArray("long"), readAll(into + QStringLiteral("/a/") + longOne));
    // Lists the expected leftovers of folder a. Both planted temporary files are absent from it,
    // and every look-alike is present.
    QStringList expected = QStringList{QStringLiteral(".notes.AbCdEf"), QStringLiteral(".two.txt.AbCdEf"),
                                       QStringLiteral("one.txt"), QStringLiteral("two.txt"), longOne}
                           + shortLookAlikes;
    expected.sort();
    QStringList there =
        QDir(into + QStringLiteral("/a")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    there.sort();
    EXPECT_EQ(expected, there);
    for (const QString &name : lookAlikes)
        EXPECT_EQ(name.toUtf8(), readAll(into + QLatin1Char('/') + name)) << name.toStdString();

    // A different file, or a link with another text, under the name still
    // stops the merge, and both stay as they were.
    const QString other = dir.filePath(QStringLiteral("other"));
    writeFile(other + QStringLiteral("/one.txt"), "changed");
    ASSERT_TRUE(QFile::link(QStringLiteral("three.txt"), other + QStringLiteral("/current")));
    // A file with other contents already under the target name stops the merge.
    EXPECT_FALSE(CheckedFileMove::merge(other + QStringLiteral("/one.txt"), into + QStringLiteral("/a/one.txt")).ok);
    // A link whose text differs from the one already there also stops it.
    EXPECT_FALSE(CheckedFileMove::merge(other + QStringLiteral("/current"), into + QStringLiteral("/current")).ok);
    EXPECT_EQ(QByteArray("changed"), readAll(other + QStringLiteral("/one.txt")));
    EXPECT_TRUE(QFileInfo(other + QStringLiteral("/current")).isSymLink());
    EXPECT_EQ(pattern(100000, '1'), readAll(into + QStringLiteral("/a/one.txt")));
    // Reading through into/current still gives one.txt's bytes, so the link there was not
    // replaced.
    EXPECT_EQ(pattern(100000, '1'), readAll(into + QStringLiteral("/current")));
}
