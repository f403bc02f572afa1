#include "reporttestbase.h"

#include "reports/render/myzip.h"

#include <QDir>

#include <JlCompress.h>

namespace {

class MyZipTest : public ReportTestBase
{
};

TEST_F(MyZipTest, PacksInWalkOrderWithPackageRelationshipsLast)
{
    for (const char *name : {"_rels/.rels", "[Content_Types].xml", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml",
                             "xl/worksheets/sheet10.xml", "xl/workbook.xml", "xl/Styles.xml", "docProps/app.xml"})
        m_folder.writeFile(QStringLiteral("tree/") + QString::fromLatin1(name), "<x/>");
    QDir().mkpath(m_folder.filePath(QStringLiteral("tree/xl/media")));
    const QString package = m_folder.filePath(QStringLiteral("out/package.xlsx"));

    EXPECT_EQ(123, MyZip::zipFolder(QString(), package, m_folder.filePath(QStringLiteral("tree"))));
    const QStringList expected{
        QStringLiteral("_rels/"), QStringLiteral("docProps/"), QStringLiteral("docProps/app.xml"), QStringLiteral("xl/"),
        QStringLiteral("xl/media/"), QStringLiteral("xl/worksheets/"), QStringLiteral("xl/worksheets/sheet1.xml"),
        QStringLiteral("xl/worksheets/sheet10.xml"), QStringLiteral("xl/worksheets/sheet2.xml"), QStringLiteral("xl/Styles.xml"),
        QStringLiteral("xl/workbook.xml"), QStringLiteral("[Content_Types].xml"), QStringLiteral("_rels/.rels")};
    EXPECT_EQ(expected, JlCompress::getFileList(package));

    // Packing again replaces the package instead of adding to it.
    QDir(m_folder.filePath(QStringLiteral("tree/docProps"))).removeRecursively();
    EXPECT_EQ(123, MyZip::zipFolder(QString(), package, m_folder.filePath(QStringLiteral("tree"))));
    EXPECT_FALSE(JlCompress::getFileList(package).contains(QStringLiteral("docProps/app.xml")));
    EXPECT_EQ(QStringLiteral("_rels/.rels"), JlCompress::getFileList(package).last());
}

TEST_F(MyZipTest, MissingFolderLeavesNoPackage)
{
    const QString package = m_folder.filePath(QStringLiteral("package.xlsx"));
    EXPECT_EQ(123, MyZip::zipFolder(QString(), package, m_folder.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(JlCompress::getFileList(package).isEmpty());
}

} // namespace
