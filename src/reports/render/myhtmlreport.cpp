#include "reports/render/myhtmlreport.h"

#include "gradebook/window/progress.h"
#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "reports/render/myxslt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <JlCompress.h>

namespace {

const QString outrepaired = QStringLiteral("outrepaired");
const QString companion = QStringLiteral("_files");
const QString topPageName = QStringLiteral("top.htm");
const QString archiveCopyName = QStringLiteral("HtmlReport_xyz");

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
    return MyReport::resolve(appValue("HtmlResourcePath"));
}

QString reportPath()
{
    return MyReport::resolve(appValue("HtmlReportPath"));
}

bool isInside(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

// Moves away whatever sits at path (a file or a folder).
bool removePath(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool renamePath(const QString &from, const QString &to)
{
    if (QFileInfo(from).isDir())
        return QDir().rename(from, to);
    return QFile::rename(from, to);
}

} // namespace

MyHtmlReport::MyHtmlReport(QObject *parent)
    : MyReport(parent)
{
}

MyHtmlReport::~MyHtmlReport() = default;

QString MyHtmlReport::resourcesFolder()
{
    return resolve(QStringLiteral("./Resources"));
}

QString MyHtmlReport::workingFolder()
{
    return resourcePath();
}

QString MyHtmlReport::pageSetFolder()
{
    return reportPath() + QLatin1Char('/') + outrepaired;
}

QString MyHtmlReport::normaliseReportName(const QString &name)
{
    if (name.contains(QLatin1String("sessionSummary.htm"), Qt::CaseInsensitive))
        return QStringLiteral("sessionSummary.htm");
    if (name.contains(QLatin1String("Overall_Summary_Report.htm"), Qt::CaseInsensitive))
        return QStringLiteral("overallSummary.htm");
    if (name.contains(QLatin1String("studentSummary.htm"), Qt::CaseInsensitive))
        return QStringLiteral("studentSummary.htm");
    return name;
}

int MyHtmlReport::stepsRequiredToCreateReport(QString, QString, QString, QString, Progress *)
{
    return 0;
}

void MyHtmlReport::removeWorkingFolder()
{
    const QString working = reportPath();
    TYO7_DEBUG() << "srcTopFolder = " << working;
    if (QFileInfo(working).isDir())
        QDir(working).removeRecursively();
}

int MyHtmlReport::createReport(QString reportName, QString destination, QString dataXml,
                               QString topPage, QString baseName, Progress *progress)
{
    App.insert(QStringLiteral("ReportDestination"), destination);
    App.insert(QStringLiteral("DataXmlPath"), dataXml);
    resetLastError();
    const QString name = normaliseReportName(reportName);

    int result = setupWorkingArea(name);
    if (result != 0) {
        TYO7_DEBUG() << "error: setupWorkingArea = " << result;
        appendError(result, QStringLiteral("Error: setupWorkingArea = %1\n").arg(result));
        removeWorkingFolder();
        return result;
    }
    progress->updateProgressBar(1);

    TYO7_DEBUG() << "DATA File: " << dataXml << "::createReport for " << name << "perform actions().";
    result = createReportDefinitionFile(progress);
    if (result != 0) {
        appendError(result, QStringLiteral("Error: createReportDefinitionFile = %1\n").arg(result));
        removeWorkingFolder();
        return result;
    }

    QList<QString> lines = readReportDef(resourcePath() + QLatin1Char('/') + appValue("ReportDefOutFile"));
    performSteps(lines, baseName, progress);
    // A stopped run has only some of its pages: it never replaces a report.
    if (progress->stop) {
        removeWorkingFolder();
        return -1;
    }
    moveFolder(topPage, baseName);
    return gErrorNo;
}

int MyHtmlReport::setupWorkingArea(QString reportName)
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
    const QString pages = pageSetFolder();
    QDir(pages).removeRecursively();
    QDir().mkpath(pages + QLatin1Char('/') + companion);

    const QStringList templates = JlCompress::extractDir(archiveCopy, working);
    TYO7_DEBUG() << "the files used to create Html xml files:" << templates;
    if (templates.isEmpty()) {
        appendError(ErrorUnpacking, tr("The report templates could not be unpacked.") + QLatin1Char('\n'));
        return ErrorUnpacking;
    }
    return 0;
}

int MyHtmlReport::createReportDefinitionFile(Progress *progress)
{
    if (progress->stop)
        return -1;
    const QString stylesheet = resourcePath() + QLatin1Char('/') + appValue("ReportDef");
    const QString data = appValue("DataXmlPath");
    const QString output = resourcePath() + QLatin1Char('/') + appValue("ReportDefOutFile");
    TYO7_DEBUG() << "MyXslt::main " + stylesheet + ", " + data + "," + output;
    return my_xslt_main(stylesheet, QString(), data, output, progress, true);
}

void MyHtmlReport::processDefault(QString line, QString baseName, Progress *progress)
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
    const QString params = QStringLiteral("param-filename-\"%1\"").arg(baseName);
    TYO7_DEBUG() << "MyXslt::main " + stylesheet + ", " + data + "," + output;
    my_xslt_main(stylesheet, params, data, output, progress, true);
}

void MyHtmlReport::processNumberOfQuestions(QString line, QString, Progress *progress)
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
    int k = 0;
    for (const QString &item : items) {
        if (!item.contains(QLatin1Char('q')))
            continue;
        const int n = item.mid(1).toInt();
        if (n < 1)
            continue;
        const QString params = QString(fields.at(3)).replace(QLatin1String("%1"), QStringLiteral("\"%1\"").arg(n));
        const QString output = reportPath() + QLatin1Char('/')
                               + QString(fields.at(2)).replace(QLatin1String("%1"), QString::number(first + k));
        TYO7_DEBUG() << "MyXslt::main " + stylesheet + ", " + params + ", " + data + "," + output;
        if (progress->stop)
            break;
        my_xslt_main(stylesheet, params, data, output, progress, true);
        ++k;
    }
}

bool MyHtmlReport::copySourceAllowed(const QString &source) const
{
    const QString canonical = QFileInfo(source).canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile())
        return false;
    const QString templates = QFileInfo(resourcePath()).canonicalFilePath();
    const QString images = QFileInfo(App.value(QStringLiteral("ImagesPath"))).canonicalFilePath();
    return isInside(canonical, templates) || isInside(canonical, images);
}

bool MyHtmlReport::copyTargetAllowed(const QString &target) const
{
    const QString pages = QFileInfo(pageSetFolder()).canonicalFilePath();
    const QFileInfo info(target);
    if (info.fileName().isEmpty() || info.exists() || target.endsWith(QLatin1Char('/')))
        return false;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder == pages || isInside(folder, pages);
}

int MyHtmlReport::processCOPY_CMD(QString line, Progress *progress)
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
        // A bare name is one of the archive's own files (the stylesheet).
        if (!source.contains(QLatin1Char('/')))
            source = resourcePath() + QLatin1Char('/') + source;
        target = reportPath() + QLatin1Char('/') + texts.at(1);
        copied = copySourceAllowed(source) && copyTargetAllowed(target) && QFile::copy(source, target);
    } else {
        TYO7_DEBUG() << "definition line with too few fields:" << line;
    }
    TYO7_DEBUG() << QStringLiteral("copy (%1,  %2) = %3").arg(source, target).arg(copied ? 1 : 0);
    progress->updateProgressBar(1);
    return copied ? 0 : -2;
}

void MyHtmlReport::zipFolder(QString)
{
}

void MyHtmlReport::recordDeliveryFailure(const QString &what)
{
    TYO7_DEBUG() << "moveFolder failed:" << what;
    appendError(ErrorDelivery, what + QLatin1Char('\n') + QStringLiteral("Error: moveFolder = %1\n").arg(ErrorDelivery));
}

void MyHtmlReport::moveFolder(QString topPage, QString baseName)
{
    const QString destination = App.value(QStringLiteral("ReportDestination"));
    const QString srcTop = pageSetFolder() + QLatin1Char('/') + topPageName;
    const QString srcFolder = pageSetFolder() + QLatin1Char('/') + companion;
    const QString destTop = destination + QLatin1Char('/') + topPage;
    const QString destFolder = destination + QLatin1Char('/') + baseName + companion;
    TYO7_DEBUG() << "srcTopLevelHtmFile = " << srcTop;
    TYO7_DEBUG() << "destTopLevelHtmFile = " << destTop;
    TYO7_DEBUG() << "srcHtmFolder = " << srcFolder;
    TYO7_DEBUG() << "destHtmFolder = " << destFolder;

    const auto finish = [] { removeWorkingFolder(); };
    if (!QFileInfo(srcTop).isFile()) {
        recordDeliveryFailure(tr("The report's top page was not made."));
        return finish();
    }
    if (!QFileInfo(destination).isDir()) {
        recordDeliveryFailure(tr("The folder %1 does not exist.").arg(destination));
        return finish();
    }

    // The new set first arrives beside the old one under hidden names; only a
    // complete set takes the report's names, and the old one goes last.
    const QString stageTop = destination + QStringLiteral("/.") + topPage + QStringLiteral(".new");
    const QString stageFolder = destination + QStringLiteral("/.") + baseName + companion + QStringLiteral(".new");
    const QString oldTop = destination + QStringLiteral("/.") + topPage + QStringLiteral(".old");
    const QString oldFolder = destination + QStringLiteral("/.") + baseName + companion + QStringLiteral(".old");
    for (const QString &leftover : {stageTop, stageFolder, oldTop, oldFolder})
        removePath(leftover);

    const bool staged = renameRecursively(srcTop, stageTop)
                        && (QFileInfo(srcFolder).isDir() ? renameRecursively(srcFolder, stageFolder)
                                                         : QDir().mkpath(stageFolder));
    if (!staged) {
        removePath(stageTop);
        removePath(stageFolder);
        recordDeliveryFailure(tr("The report could not be written to %1.").arg(destination));
        return finish();
    }

    const bool hadTop = QFileInfo::exists(destTop);
    const bool hadFolder = QFileInfo::exists(destFolder);
    const bool topAside = !hadTop || renamePath(destTop, oldTop);
    const bool folderAside = topAside && (!hadFolder || renamePath(destFolder, oldFolder));
    const bool topPlaced = folderAside && QFile::rename(stageTop, destTop);
    const bool folderPlaced = topPlaced && QDir().rename(stageFolder, destFolder);
    if (!folderPlaced) {
        // Back to the old report, as it was.
        if (topPlaced)
            removePath(destTop);
        if (hadFolder && folderAside)
            renamePath(oldFolder, destFolder);
        if (hadTop && topAside)
            renamePath(oldTop, destTop);
        removePath(stageTop);
        removePath(stageFolder);
        recordDeliveryFailure(tr("The report could not replace %1.").arg(destTop));
        return finish();
    }
    removePath(oldTop);
    removePath(oldFolder);
    finish();
}
