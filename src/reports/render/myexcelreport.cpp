/*
 * Turns one report data file into a delivered Excel workbook through the MyReport steps.
 * createReport normalises the report name and runs prepareReport. It then reads the definition
 * file, refuses it on unsafe lines, clears old outputs and performs its lines into the workbook
 * tree; the process overrides here each run one line. A stop ends with -1 and missing outputs with
 * gErrorNo; otherwise zipFolder drops pictures that never arrived, packs the tree in memory and
 * writes the same bytes to the scratch package and to the destination. stepsRequiredToCreateReport
 * stores ReportDestination and DataXmlPath in App, and zipFolder reads ReportDestination from
 * there.
 */
#include "reports/render/myexcelreport.h"

#include "gradebook/window/progress.h"
#include "platform/archiveunpacker.h"
#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "reports/render/myxslt.h"
#include "reports/render/myzip.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <JlCompress.h>

namespace {

// Folder name of the workbook tree whose contents become the package.
const QString outrepaired = QStringLiteral("outrepaired");
// Name under which the report's template archive is copied into the resources folder before
// unpacking.
const QString archiveCopyName = QStringLiteral("ExcelReport_xyz");
// Skeleton workbook archive expected among the unpacked templates; it fills the workbook tree.
const QString skeletonName = QStringLiteral("Archive.zip.xlsx");
const QString packageName = QStringLiteral("sessionSummary.zip.xlsx");

QString resourcePath()
{
    // Read from App on every call, so the paths follow any later change to the values.
    return MyReport::resolve(MyReport::App.value(QStringLiteral("ResourcePath")));
}

QString reportPath()
{
    return MyReport::resolve(MyReport::App.value(QStringLiteral("ReportPath")));
}

} // namespace

MyExcelReport::MyExcelReport(QObject *parent)
    : MyReport(parent)
{
}

MyExcelReport::~MyExcelReport() = default;

QString MyExcelReport::workingFolder()
{
    return resourcePath();
}

QString MyExcelReport::workbookTree()
{
    return reportPath() + QLatin1Char('/') + outrepaired;
}

QString MyExcelReport::packagePath()
{
    return reportPath() + QLatin1Char('/') + packageName;
}

QString MyExcelReport::normaliseReportName(const QString &name)
{
    // First match wins and case is ignored: "Term1_SESSIONSUMMARY.xlsx" gives
    // "sessionSummary.xlsx", "Overall_Summary_Report.xlsx" gives "overallSummary.xlsx"; any other
    // name is kept.
    if (name.contains(QLatin1String("sessionSummary.xlsx"), Qt::CaseInsensitive))
        return QStringLiteral("sessionSummary.xlsx");
    if (name.contains(QLatin1String("Overall_Summary_Report.xlsx"), Qt::CaseInsensitive))
        return QStringLiteral("overallSummary.xlsx");
    return name;
}

int MyExcelReport::stepsRequiredToCreateReport(QString, QString destination, QString dataXml,
                                               QString, Progress *)
{
    App.insert(QStringLiteral("ReportDestination"), destination);
    App.insert(QStringLiteral("DataXmlPath"), dataXml);
    // One step per definition line plus two, read from whatever definition file is in the resource
    // folder at this moment; 10 lines give 12.
    return readReportDef(resourcePath() + QLatin1Char('/') + appValue("ReportDefOutFile")).size() + 2;
}

int MyExcelReport::createReport(QString reportName, QString destination, QString dataXml,
                                QString outputFile, QString, Progress *progress)
{
    // Any nonzero code from preparation is passed through unchanged.
    const int result = prepareReport(normaliseReportName(reportName), destination, dataXml, progress);
    if (result != 0)
        return result;

    // The runner says 0 even when it could not write the definition file.
    const QString definition = resourcePath() + QLatin1Char('/') + appValue("ReportDefOutFile");
    if (requireFile(definition) != 0)
        return gErrorNo;
    QList<QString> lines = readReportDef(definition);
    // A nonzero answer stops the run before clearOutputs or any line is performed.
    if (refuseUnsafeLines(lines, resourcePath(), reportPath(), workbookTree()) != 0)
        return gErrorNo;
    clearOutputs(lines, reportPath());
    // progress is dereferenced after the steps, so it must not be null.
    performSteps(lines, QString(), progress);
    // A stop leaves the lines half run: such a workbook is never delivered.
    if (progress->stop)
        return -1;
    // Nor is one whose parts or pictures could not all be written.
    if (checkOutputs(lines, reportPath()) != 0 || gErrorNo != 0)
        return gErrorNo;

    // zipFolder returns nothing; its failures go only through appendError.
    zipFolder(outputFile);
    return gErrorNo;
}

int MyExcelReport::setupWorkingArea(QString reportName)
{
    // A nonzero result ends setup before the working folder is touched.
    const int copied = copyTemplateArchive(reportName, archiveCopyName);
    if (copied != 0)
        return copied;
    const QString archiveCopy = resourcesFolder() + QLatin1Char('/') + archiveCopyName;

    const QString working = resourcePath();
    QDir().mkpath(working);
    const QString tree = working + QLatin1Char('/') + outrepaired;
    // The tree is emptied and remade so no part from an earlier run is packed with this one.
    QDir(tree).removeRecursively();
    QDir().mkpath(tree);

    const int unpacked = unpackTemplates(archiveCopy, working);
    // Logged before the result is checked, so a failed unpack still lists what it produced.
    TYO7_DEBUG() << "the files used to create Excel xml files:" << unpackedTemplates();
    if (unpacked != 0)
        return unpacked;
    // An archive without a skeleton leaves the tree empty and the run goes
    // on; a skeleton that cannot be unpacked safely stops it.
    const QString skeleton = working + QLatin1Char('/') + skeletonName;
    if (!QFileInfo(skeleton).isFile())
        return 0;
    const ArchiveUnpacker::Result hive = ArchiveUnpacker::unpack(skeleton, tree, true);
    TYO7_DEBUG() << "the files used to create Excel Hive:" << hive.files;
    if (!hive) {
        appendError(ErrorUnpacking, tr("The report templates could not be unpacked: %1").arg(hive.errorString)
                                        + QLatin1Char('\n'));
        return ErrorUnpacking;
    }
    return 0;
}

int MyExcelReport::createReportDefinitionFile(Progress *progress)
{
    return writeDefinitionFile(resourcePath(), progress);
}

void MyExcelReport::processDefault(QString line, QString, Progress *progress)
{
    // The parts are packed into the workbook, which alone is delivered.
    runDefaultLine(line, resourcePath(), reportPath(), QString(), progress, true);
}

// byPosition is true only when the line's first field names the sheet-relations template; an empty
// line gives false.
void MyExcelReport::processNumberOfQuestions(QString line, QString, Progress *progress)
{
    // The sheet relations name their question by its place in the list.
    const bool byPosition = splitFields(line).value(0).contains(
        QLatin1String("root_xl_worksheets__rels_sheetN.xml.rels.xsl"));
    // A question's sheet, drawing and relations read nothing of the other
    // questions: each run is spared walking their answers.
    runQuestionLines(line, resourcePath(), reportPath(), byPosition, progress, true, true);
}

bool MyExcelReport::copySourceAllowed(const QString &source) const
{
    // canonicalFilePath is empty for a path that does not exist, so without an existing ImagesPath
    // folder every source is refused.
    const QString images = QFileInfo(App.value(QStringLiteral("ImagesPath"))).canonicalFilePath();
    // Comparing canonical paths judges a symbolic link by the file it points to.
    const QString canonical = QFileInfo(source).canonicalFilePath();
    return !images.isEmpty() && isInside(canonical, images) && QFileInfo(canonical).isFile();
}

bool MyExcelReport::copyTargetAllowed(const QString &target) const
{
    return targetInside(target, workbookTree());
}

int MyExcelReport::processCOPY_CMD(QString line, Progress *progress)
{
    // The source text is taken as written; only the checks below decide whether it may be used.
    const auto sourceOf = [](const QString &text) { return text; };
    const auto allowed = [this](const QString &source, const QString &target) {
        return copySourceAllowed(source) && copyTargetAllowed(target);
    };
    return runCopyCommand(line, reportPath(), sourceOf, allowed, progress, true);
}

void MyExcelReport::zipFolder(QString outputFile)
{
    const QString tree = workbookTree();
    const QString package = packagePath();
    // Without the tree there is nothing to pack; the error is recorded and nothing is delivered.
    if (!QFileInfo(tree).isDir()) {
        appendError(ErrorPacking, tr("The workbook folder is missing.") + QLatin1Char('\n')
                                      + QStringLiteral("Error: zipFolder = %1\n").arg(ErrorPacking));
        return;
    }
    dropMissingPictures(tree);
    // Only a package made by this run may be delivered.
    if (QFileInfo::exists(package) && !QFile::remove(package)) {
        appendError(ErrorPacking, tr("The workbook could not be packed.") + QLatin1Char('\n')
                                      + QStringLiteral("Error: zipFolder = %1\n").arg(ErrorPacking));
        return;
    }
    // Packed in memory: the package is written beside the tree as before and
    // delivered from the same bytes, never read back from the disk.
    const QByteArray bytes = MyZip::packFolder(QFileInfo(tree).absoluteFilePath());
    QBuffer packed;
    packed.setData(bytes);
    // Reading the entry list back from the in-memory buffer checks that the bytes form a zip with
    // at least one entry before anything is written.
    if (bytes.isEmpty() || JlCompress::getFileList(&packed).isEmpty()
        || !AtomicFileWriter::writeScratch(package, bytes)) {
        appendError(ErrorPacking, tr("The workbook could not be packed.") + QLatin1Char('\n')
                                      + QStringLiteral("Error: zipFolder = %1\n").arg(ErrorPacking));
        return;
    }

    const QString delivered = App.value(QStringLiteral("ReportDestination")) + QLatin1Char('/') + outputFile;
    // The destination gets the same bytes as the scratch package; a failed write is recorded as
    // ErrorDelivery.
    const AtomicFileWriter::Result written = AtomicFileWriter::write(delivered, bytes);
    if (!written) {
        appendError(ErrorDelivery, tr("The workbook could not be saved as %1: %2")
                                           .arg(delivered, written.errorString)
                                       + QLatin1Char('\n')
                                       + QStringLiteral("Error: zipFolder = %1\n").arg(ErrorDelivery));
    }
}

void MyExcelReport::dropMissingPictures(const QString &tree)
{
    const QString drawings = tree + QStringLiteral("/xl/drawings");
    const QStringList relsFiles = QDir(drawings + QStringLiteral("/_rels"))
                                      .entryList(QStringList{QStringLiteral("*.xml.rels")}, QDir::Files);
    for (const QString &relsName : relsFiles) {
        const QString relsPath = drawings + QStringLiteral("/_rels/") + relsName;
        QFile relsFile(relsPath);
        QDomDocument rels;
        // A relations file that cannot be opened or parsed is left as it is.
        if (!relsFile.open(QIODevice::ReadOnly) || !rels.setContent(&relsFile))
            continue;
        relsFile.close();
        QStringList missing;
        const QDomNodeList relations = rels.documentElement().elementsByTagName(QStringLiteral("Relationship"));
        // Walked from the end because the node list is live: removing an element shifts the later
        // indices, never the earlier ones.
        for (int i = relations.size() - 1; i >= 0; --i) {
            const QDomElement relation = relations.at(i).toElement();
            // Targets are relative to the drawings folder: "../media/image1.png" resolves to
            // tree/xl/media/image1.png.
            const QString target = QDir::cleanPath(drawings + QLatin1Char('/') + relation.attribute(QStringLiteral("Target")));
            if (QFileInfo(target).isFile())
                continue;
            missing << relation.attribute(QStringLiteral("Id"));
            relation.parentNode().removeChild(relation);
        }
        if (missing.isEmpty())
            continue;
        TYO7_DEBUG() << "pictures left out of" << relsName << missing;
        AtomicFileWriter::writeScratch(relsPath, rels.toByteArray());

        // chopped(5) drops ".rels": "drawing1.xml.rels" names the drawing "drawing1.xml".
        const QString drawingPath = drawings + QLatin1Char('/') + relsName.chopped(5);
        QFile drawingFile(drawingPath);
        QDomDocument drawing;
        // Parsed with namespace processing so the namespace-aware lookups below match the prefixed
        // xdr, a and r names.
        if (!drawingFile.open(QIODevice::ReadOnly) || !drawing.setContent(&drawingFile, true))
            continue;
        drawingFile.close();
        static const QString xdr = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing");
        static const QString a = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
        static const QString r = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
        const QDomNodeList anchors = drawing.documentElement().elementsByTagNameNS(xdr, QStringLiteral("twoCellAnchor"));
        // Walked backward for the same live-list reason as the relations.
        for (int i = anchors.size() - 1; i >= 0; --i) {
            const QDomElement anchor = anchors.at(i).toElement();
            const QDomElement blip = anchor.elementsByTagNameNS(a, QStringLiteral("blip")).at(0).toElement();
            // An anchor goes when its first picture reference names a removed relationship Id, so
            // no drawing points at a missing part.
            if (missing.contains(blip.attributeNS(r, QStringLiteral("embed"))))
                anchor.parentNode().removeChild(anchor);
        }
        AtomicFileWriter::writeScratch(drawingPath, drawing.toByteArray());
    }
}

// Does nothing: the workbook is delivered by zipFolder.
void MyExcelReport::moveFolder(QString, QString)
{
}
