#include "reports/render/myexcelreport.h"

#include "gradebook/window/progress.h"
#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "reports/render/myxslt.h"
#include "reports/render/myzip.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <JlCompress.h>

namespace {

const QString outrepaired = QStringLiteral("outrepaired");
const QString archiveCopyName = QStringLiteral("ExcelReport_xyz");
const QString skeletonName = QStringLiteral("Archive.zip.xlsx");
const QString packageName = QStringLiteral("sessionSummary.zip.xlsx");

QStringList splitFields(const QString &line)
{
    static const QRegularExpression comma(QStringLiteral("\\s*,\\s*"));
    return line.split(comma);
}

QString appValue(const char *key)
{
    return MyReport::App.value(QLatin1String(key));
}

QString resourcePath()
{
    return MyReport::resolve(appValue("ResourcePath"));
}

QString reportPath()
{
    return MyReport::resolve(appValue("ReportPath"));
}

bool isInside(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

MyExcelReport::MyExcelReport(QObject *parent)
    : MyReport(parent)
{
}

MyExcelReport::~MyExcelReport() = default;

QString MyExcelReport::resourcesFolder()
{
    return resolve(QStringLiteral("./Resources"));
}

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
    return readReportDef(resourcePath() + QLatin1Char('/') + appValue("ReportDefOutFile")).size() + 2;
}

int MyExcelReport::createReport(QString reportName, QString destination, QString dataXml,
                                QString outputFile, QString, Progress *progress)
{
    App.insert(QStringLiteral("ReportDestination"), destination);
    App.insert(QStringLiteral("DataXmlPath"), dataXml);
    resetLastError();
    const QString name = normaliseReportName(reportName);

    int result = setupWorkingArea(name);
    if (result != 0) {
        TYO7_DEBUG() << "error: setupWorkingArea = " << result << "\n\n";
        appendError(result, QStringLiteral("Error: setupWorkingArea = %1\n").arg(result));
        return result;
    }
    progress->updateProgressBar(1);

    TYO7_DEBUG() << "\n\n: DATA File: " << dataXml << "\n\n"
                 << "::createReport for " << name << "perform actions().";
    result = createReportDefinitionFile(progress);
    if (result != 0) {
        appendError(result, QStringLiteral("Error: createReportDefinitionFile = %1\n").arg(result));
        return result;
    }

    QList<QString> lines = readReportDef(resourcePath() + QLatin1Char('/') + appValue("ReportDefOutFile"));
    performSteps(lines, QString(), progress);
    // A stop leaves the lines half run: such a workbook is never delivered.
    if (progress->stop)
        return -1;

    zipFolder(outputFile);
    return gErrorNo;
}

int MyExcelReport::setupWorkingArea(QString reportName)
{
    if (!App.contains(reportName)) {
        TYO7_DEBUG() << "report(" + reportName + ") is invalid name.";
        return -1;
    }
    QFile archive(App.value(reportName));
    if (!archive.open(QIODevice::ReadOnly))
        return -21;
    const QByteArray bytes = archive.readAll();
    archive.close();

    const QString archiveCopy = resourcesFolder() + QLatin1Char('/') + archiveCopyName;
    const AtomicFileWriter::Result written = AtomicFileWriter::write(archiveCopy, bytes);
    if (!written) {
        appendError(int(QFileDevice::OpenError), QStringLiteral("QFile ") + written.errorString);
        return -20;
    }

    const QString working = resourcePath();
    QDir().mkpath(working);
    const QString tree = working + QLatin1Char('/') + outrepaired;
    QDir(tree).removeRecursively();
    QDir().mkpath(tree);

    const QStringList templates = JlCompress::extractDir(archiveCopy, working);
    TYO7_DEBUG() << "the files used to create Excel xml files:" << templates;
    const QStringList hive = JlCompress::extractDir(working + QLatin1Char('/') + skeletonName, tree);
    TYO7_DEBUG() << "the files used to create Excel Hive:" << hive;
    return 0;
}

int MyExcelReport::createReportDefinitionFile(Progress *progress)
{
    if (progress->stop)
        return -1;
    const QString stylesheet = resourcePath() + QLatin1Char('/') + appValue("ReportDef");
    const QString data = appValue("DataXmlPath");
    const QString output = resourcePath() + QLatin1Char('/') + appValue("ReportDefOutFile");
    TYO7_DEBUG() << "MyXslt::main " + stylesheet + ", " + data + "," + output;
    return my_xslt_main(stylesheet, QString(), data, output, progress, true);
}

void MyExcelReport::processDefault(QString line, QString, Progress *progress)
{
    if (progress->stop)
        return;
    const QStringList fields = splitFields(line);
    if (fields.size() < 3) {
        TYO7_DEBUG() << "definition line with too few fields:" << line;
        return;
    }
    const QString stylesheet = resourcePath() + QLatin1Char('/') + fields.at(0);
    const QString data = appValue("DataXmlPath");
    const QString output = reportPath() + QLatin1Char('/') + fields.at(2);
    TYO7_DEBUG() << "MyXslt::main " + stylesheet + ", " + data + "," + output;
    my_xslt_main(stylesheet, QString(), data, output, progress, true);
}

void MyExcelReport::processNumberOfQuestions(QString line, QString, Progress *progress)
{
    if (progress->stop)
        return;
    const QStringList fields = splitFields(line);
    if (fields.size() < 7) {
        TYO7_DEBUG() << "definition line with too few fields:" << line;
        return;
    }
    static const QRegularExpression beginRx(QStringLiteral("beginwithsheet\\((\\d+)\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression listRx(QStringLiteral("QuestionList\\((.+)\\)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch begin = beginRx.match(fields.at(4));
    const int first = begin.hasMatch() ? begin.captured(1).toInt() : 0;
    const QRegularExpressionMatch list = listRx.match(fields.at(6));
    const QStringList items = list.hasMatch() ? list.captured(1).split(QLatin1Char('.')) : QStringList();

    const QString stylesheet = resourcePath() + QLatin1Char('/') + fields.at(0);
    const QString data = appValue("DataXmlPath");
    const bool byPosition = fields.at(0).contains(QLatin1String("root_xl_worksheets__rels_sheetN.xml.rels.xsl"));
    int k = 0;
    for (const QString &item : items) {
        if (!item.contains(QLatin1Char('q')))
            continue;
        const int n = item.mid(1).toInt();
        if (n < 1)
            continue;
        const int value = byPosition ? k + 1 : n;
        const QString params = QString(fields.at(3)).replace(QLatin1String("%1"),
                                                             QStringLiteral("\"%1\"").arg(value));
        const QString output = reportPath() + QLatin1Char('/')
                               + QString(fields.at(2)).replace(QLatin1String("%1"), QString::number(first + k));
        TYO7_DEBUG() << "MyXslt::main " + stylesheet + ", " + params + ", " + data + "," + output;
        if (progress->stop)
            break;
        my_xslt_main(stylesheet, params, data, output, progress, true);
        ++k;
    }
}

bool MyExcelReport::copySourceAllowed(const QString &source) const
{
    const QString images = QFileInfo(App.value(QStringLiteral("ImagesPath"))).canonicalFilePath();
    const QString canonical = QFileInfo(source).canonicalFilePath();
    return !images.isEmpty() && isInside(canonical, images) && QFileInfo(canonical).isFile();
}

bool MyExcelReport::copyTargetAllowed(const QString &target) const
{
    const QString tree = QFileInfo(workbookTree()).canonicalFilePath();
    const QFileInfo info(target);
    if (info.fileName().isEmpty() || info.exists() || target.endsWith(QLatin1Char('/')))
        return false;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder == tree || isInside(folder, tree);
}

int MyExcelReport::processCOPY_CMD(QString line, Progress *progress)
{
    if (progress->stop)
        return -3;
    if (!line.contains(QLatin1String("COPY_CMD "), Qt::CaseInsensitive))
        return -1;
    static const QRegularExpression paren(QStringLiteral("\\((.+)\\)"),
                                          QRegularExpression::InvertedGreedinessOption);
    QStringList texts;
    QRegularExpressionMatchIterator it = paren.globalMatch(line);
    while (it.hasNext())
        texts.append(it.next().captured(1));

    bool copied = false;
    QString source;
    QString target;
    if (texts.size() >= 2) {
        source = texts.at(0);
        target = reportPath() + QLatin1Char('/') + texts.at(1);
        copied = copySourceAllowed(source) && copyTargetAllowed(target) && QFile::copy(source, target);
    } else {
        TYO7_DEBUG() << "definition line with too few fields:" << line;
    }
    TYO7_DEBUG() << QStringLiteral("copy (%1,  %2) = %3").arg(source, target).arg(copied ? 1 : 0);
    progress->updateProgressBar(1);
    return copied ? 0 : -2;
}

void MyExcelReport::zipFolder(QString outputFile)
{
    const QString tree = workbookTree();
    const QString package = packagePath();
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
    MyZip::zipFolder(QString(), package, QFileInfo(tree).absoluteFilePath());
    QFile packed(package);
    if (JlCompress::getFileList(package).isEmpty() || !packed.open(QIODevice::ReadOnly)) {
        appendError(ErrorPacking, tr("The workbook could not be packed.") + QLatin1Char('\n')
                                      + QStringLiteral("Error: zipFolder = %1\n").arg(ErrorPacking));
        return;
    }
    const QByteArray bytes = packed.readAll();
    packed.close();

    const QString delivered = App.value(QStringLiteral("ReportDestination")) + QLatin1Char('/') + outputFile;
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
        if (!relsFile.open(QIODevice::ReadOnly) || !rels.setContent(&relsFile))
            continue;
        relsFile.close();
        QStringList missing;
        const QDomNodeList relations = rels.documentElement().elementsByTagName(QStringLiteral("Relationship"));
        for (int i = relations.size() - 1; i >= 0; --i) {
            const QDomElement relation = relations.at(i).toElement();
            const QString target = QDir::cleanPath(drawings + QLatin1Char('/') + relation.attribute(QStringLiteral("Target")));
            if (QFileInfo(target).isFile())
                continue;
            missing << relation.attribute(QStringLiteral("Id"));
            relation.parentNode().removeChild(relation);
        }
        if (missing.isEmpty())
            continue;
        TYO7_DEBUG() << "pictures left out of" << relsName << missing;
        AtomicFileWriter::write(relsPath, rels.toByteArray());

        const QString drawingPath = drawings + QLatin1Char('/') + relsName.chopped(5);
        QFile drawingFile(drawingPath);
        QDomDocument drawing;
        if (!drawingFile.open(QIODevice::ReadOnly) || !drawing.setContent(&drawingFile, true))
            continue;
        drawingFile.close();
        static const QString xdr = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing");
        static const QString a = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
        static const QString r = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
        const QDomNodeList anchors = drawing.documentElement().elementsByTagNameNS(xdr, QStringLiteral("twoCellAnchor"));
        for (int i = anchors.size() - 1; i >= 0; --i) {
            const QDomElement anchor = anchors.at(i).toElement();
            const QDomElement blip = anchor.elementsByTagNameNS(a, QStringLiteral("blip")).at(0).toElement();
            if (missing.contains(blip.attributeNS(r, QStringLiteral("embed"))))
                anchor.parentNode().removeChild(anchor);
        }
        AtomicFileWriter::write(drawingPath, drawing.toByteArray());
    }
}

void MyExcelReport::moveFolder(QString, QString)
{
}
