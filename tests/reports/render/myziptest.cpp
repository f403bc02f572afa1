/*
 * Checks MyZip's packing of a folder tree into a zip package, with zipFolder writing a file and
 * packFolder returning the bytes in memory. Each test reads the package back with QuaZip or
 * JlCompress and checks entry order, compression method per entry, content, replacement on repack
 * and the result for a missing folder. The tests expect zipFolder to return 123 in every case
 * shown, the missing folder included, so only the package contents tell outcomes apart.
 */
#include "reporttestbase.h"

#include "reports/render/myzip.h"

#include <QDir>
#include <QFile>

#include <JlCompress.h>
#include <quazip.h>
#include <quazipfile.h>

#include <zlib.h>

namespace {

class MyZipTest : public ReportTestBase
{
};

TEST_F(MyZipTest, PacksInWalkOrderWithPackageRelationshipsLast)
{
    // The names mix letter case, a numbered series and the package relationships file, so the
    // order check below covers each sorting rule.
    for (const char *name : {"_rels/.rels", "[Content_Types].xml", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml",
                             "xl/worksheets/sheet10.xml", "xl/workbook.xml", "xl/Styles.xml", "docProps/app.xml"})
        m_folder.writeFile(QStringLiteral("tree/") + QString::fromLatin1(name), "<x/>");
    // An empty folder with no files, which must still get its own directory entry, "xl/media/".
    QDir().mkpath(m_folder.filePath(QStringLiteral("tree/xl/media")));
    const QString package = m_folder.filePath(QStringLiteral("out/package.xlsx"));

    EXPECT_EQ(123, MyZip::zipFolder(QString(), package, m_folder.filePath(QStringLiteral("tree"))));
    // Within a folder, subfolders come before files and names sort as plain text. So sheet10 falls
    // between sheet1 and sheet2, and worksheets/ precedes Styles.xml. The top-level
    // [Content_Types].xml follows the whole xl/ subtree. _rels/.rels is moved to the very end even
    // though its folder entry "_rels/" comes first.
    const QStringList expected{
        QStringLiteral("_rels/"), QStringLiteral("docProps/"), QStringLiteral("docProps/app.xml"), QStringLiteral("xl/"),
        QStringLiteral("xl/media/"), QStringLiteral("xl/worksheets/"), QStringLiteral("xl/worksheets/sheet1.xml"),
        QStringLiteral("xl/worksheets/sheet10.xml"), QStringLiteral("xl/worksheets/sheet2.xml"), QStringLiteral("xl/Styles.xml"),
        QStringLiteral("xl/workbook.xml"), QStringLiteral("[Content_Types].xml"), QStringLiteral("_rels/.rels")};
    EXPECT_EQ(expected, JlCompress::getFileList(package));

    // Packing again replaces the package instead of adding to it.
    QDir(m_folder.filePath(QStringLiteral("tree/docProps"))).removeRecursively();
    EXPECT_EQ(123, MyZip::zipFolder(QString(), package, m_folder.filePath(QStringLiteral("tree"))));
    // With docProps deleted from the tree, its file must be gone from the package; appending to
    // the old archive would keep it.
    EXPECT_FALSE(JlCompress::getFileList(package).contains(QStringLiteral("docProps/app.xml")));
    // A repack still puts the relationships file last.
    EXPECT_EQ(QStringLiteral("_rels/.rels"), JlCompress::getFileList(package).last());
}

// Pictures are compressed already and are stored as they are; the XML parts
// are deflated. Both read back byte for byte.
TEST_F(MyZipTest, PicturesAreStoredAndTheRestDeflated)
{
    QByteArray picture(4096, Qt::Uninitialized);
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char((i * 7919) >> 3);
    const QByteArray part = QByteArray("<row><c>1</c></row>").repeated(200);
    const struct
    {
        const char *name;
        QByteArray bytes;
        // Expected zip compression method: 0 is stored, Z_DEFLATED is deflate.
        int method;
    } cases[] = {{"xl/media/image1.jpeg", picture, 0}, {"xl/media/image2.JPG", picture, 0},
                 {"xl/media/image3.png", picture, 0}, {"xl/worksheets/sheet1.xml", part, Z_DEFLATED}};
    for (const auto &c : cases)
        m_folder.writeFile(QStringLiteral("tree/") + QString::fromLatin1(c.name), c.bytes);
    const QString package = m_folder.filePath(QStringLiteral("package.xlsx"));
    ASSERT_EQ(123, MyZip::zipFolder(QString(), package, m_folder.filePath(QStringLiteral("tree"))));

    QuaZip zip(package);
    ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
    for (const auto &c : cases) {
        // Positions the archive on the entry with exactly this path; failure means the entry is
        // absent under that name.
        ASSERT_TRUE(zip.setCurrentFile(QString::fromLatin1(c.name))) << c.name;
        QuaZipFileInfo64 info;
        ASSERT_TRUE(zip.getCurrentFileInfo(&info));
        EXPECT_EQ(info.method, c.method) << c.name;
        QuaZipFile file(&zip);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // readAll inflates deflated entries, so this equality checks that both methods round-trip.
        EXPECT_EQ(file.readAll(), c.bytes) << c.name;
        file.close();
    }
}

TEST_F(MyZipTest, MissingFolderLeavesNoPackage)
{
    const QString package = m_folder.filePath(QStringLiteral("package.xlsx"));
    // Even with no source folder the expected return is 123. The failure shows only as a package
    // with no entries and an empty array from packFolder.
    EXPECT_EQ(123, MyZip::zipFolder(QString(), package, m_folder.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(JlCompress::getFileList(package).isEmpty());
    EXPECT_TRUE(MyZip::packFolder(m_folder.filePath(QStringLiteral("missing"))).isEmpty());
}

// The workbook is packed in memory and delivered from there: the bytes are
// those of the package packed into a file.
TEST_F(MyZipTest, PackedInMemoryAsIntoAFile)
{
    QByteArray picture(300 * 1024, Qt::Uninitialized);
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char((unsigned(i) * 7919u) >> 5);
    for (const char *name : {"_rels/.rels", "[Content_Types].xml", "xl/worksheets/sheet1.xml", "xl/workbook.xml"})
        m_folder.writeFile(QStringLiteral("tree/") + QString::fromLatin1(name), QByteArray("<row><c>1</c></row>").repeated(500));
    // Large stored pictures alongside deflated XML parts put both compression methods into one
    // package.
    for (const char *name : {"xl/media/L1_Q1.jpg", "xl/media/L1_C1.jpg", "xl/media/logo.png"})
        m_folder.writeFile(QStringLiteral("tree/") + QString::fromLatin1(name), picture);
    const QString tree = m_folder.filePath(QStringLiteral("tree"));
    const QString package = m_folder.filePath(QStringLiteral("package.xlsx"));
    ASSERT_EQ(123, MyZip::zipFolder(QString(), package, tree));
    QFile file(package);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));

    const QByteArray packed = MyZip::packFolder(tree);
    EXPECT_FALSE(packed.isEmpty());
    // The whole byte arrays must match, so any difference in entry order, method or headers
    // between the two packing paths fails.
    EXPECT_TRUE(packed == file.readAll());
}

} // namespace
