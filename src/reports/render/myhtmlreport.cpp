#include "reports/render/myhtmlreport.h"

#include "gradebook/window/progress.h"
#include "platform/atomicfilewriter.h"
#include "platform/checkedfilecopy.h"
#include "platform/loghandlers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

const QString outrepaired = QStringLiteral("outrepaired");
const QString companion = QStringLiteral("_files");
const QString topPageName = QStringLiteral("top.htm");
const QString archiveCopyName = QStringLiteral("HtmlReport_xyz");

QString resourcePath()
{
    return MyReport::resolve(MyReport::App.value(QStringLiteral("HtmlResourcePath")));
}

QString reportPath()
{
    return MyReport::resolve(MyReport::App.value(QStringLiteral("HtmlReportPath")));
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

// rename(2) only: within one folder a move never needs to become a copy, and
// QFile::rename's copy fallback could hide a failed write.
bool renamePath(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to))
        return false;
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Copies every file of the folder from into the new folder to through checked
// copies; the reason of the first failure in *why.
bool copyFolder(const QString &from, const QString &to, QString *why)
{
    if (!QDir().mkpath(to)) {
        *why = QStringLiteral("%1: the folder cannot be made").arg(QDir::toNativeSeparators(to));
        return false;
    }
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(entry.filePath());
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            if (!QDir().mkpath(target)) {
                *why = QStringLiteral("%1: the folder cannot be made").arg(QDir::toNativeSeparators(target));
                return false;
            }
            continue;
        }
        // Synced all together once the set is staged.
        const CheckedFileCopy::Result copied = CheckedFileCopy::copy(entry.filePath(), target, true);
        if (!copied) {
            *why = copied.errorString;
            return false;
        }
    }
    return true;
}

} // namespace

MyHtmlReport::MyHtmlReport(QObject *parent)
    : MyReport(parent)
{
}

MyHtmlReport::~MyHtmlReport() = default;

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
    const int result = prepareReport(normaliseReportName(reportName), destination, dataXml, progress);
    if (result != 0) {
        removeWorkingFolder();
        return result;
    }

    // The runner says 0 even when it could not write the definition file.
    const QString definition = resourcePath() + QLatin1Char('/') + appValue("ReportDefOutFile");
    if (requireFile(definition) != 0) {
        removeWorkingFolder();
        return gErrorNo;
    }
    QList<QString> lines = readReportDef(definition);
    if (refuseUnsafeLines(lines, resourcePath(), reportPath(), pageSetFolder()) != 0) {
        removeWorkingFolder();
        return gErrorNo;
    }
    clearOutputs(lines, reportPath());
    performSteps(lines, baseName, progress);
    // A stopped run has only some of its pages: it never replaces a report.
    if (progress->stop) {
        removeWorkingFolder();
        return -1;
    }
    // Nor does a run whose pages or pictures could not all be written.
    if (checkOutputs(lines, reportPath()) != 0 || gErrorNo != 0) {
        removeWorkingFolder();
        return gErrorNo;
    }
    moveFolder(topPage, baseName);
    return gErrorNo;
}

int MyHtmlReport::setupWorkingArea(QString reportName)
{
    const int copied = copyTemplateArchive(reportName, archiveCopyName);
    if (copied != 0)
        return copied;
    const QString archiveCopy = resourcesFolder() + QLatin1Char('/') + archiveCopyName;

    const QString working = resourcePath();
    QDir().mkpath(working);
    const QString pages = pageSetFolder();
    QDir(pages).removeRecursively();
    QDir().mkpath(pages + QLatin1Char('/') + companion);

    const int unpacked = unpackTemplates(archiveCopy, working);
    TYO7_DEBUG() << "the files used to create Html xml files:" << unpackedTemplates();
    return unpacked;
}

int MyHtmlReport::createReportDefinitionFile(Progress *progress)
{
    return writeDefinitionFile(resourcePath(), progress);
}

void MyHtmlReport::processDefault(QString line, QString baseName, Progress *progress)
{
    // The pages are read from the working folder only to be delivered, and
    // the delivery syncs them there.
    runDefaultLine(line, resourcePath(), reportPath(), QStringLiteral("param-filename-\"%1\"").arg(baseName),
                   progress, true);
}

void MyHtmlReport::processNumberOfQuestions(QString line, QString, Progress *progress)
{
    runQuestionLines(line, resourcePath(), reportPath(), false, progress, true);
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
    return targetInside(target, pageSetFolder());
}

int MyHtmlReport::processCOPY_CMD(QString line, Progress *progress)
{
    // A bare name is one of the archive's own files (the stylesheet).
    const auto sourceOf = [](const QString &text) {
        return text.contains(QLatin1Char('/')) ? text : resourcePath() + QLatin1Char('/') + text;
    };
    const auto allowed = [this](const QString &source, const QString &target) {
        return copySourceAllowed(source) && copyTargetAllowed(target);
    };
    return runCopyCommand(line, reportPath(), sourceOf, allowed, progress, true);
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

    // Checked copies, not moves: the destination may be on another file
    // system, where a move becomes a copy whose failure goes unseen.
    QString why;
    const CheckedFileCopy::Result topCopied = CheckedFileCopy::copy(srcTop, stageTop, true);
    if (!topCopied)
        why = topCopied.errorString;
    bool staged = topCopied
                  && (QFileInfo(srcFolder).isDir() ? copyFolder(srcFolder, stageFolder, &why)
                                                   : QDir().mkpath(stageFolder));
    // One wait for the disk for the whole set, before it takes the report's names.
    if (staged) {
        const AtomicFileWriter::Result synced = AtomicFileWriter::syncFileSystemOf(destination);
        staged = synced.ok;
        if (!staged)
            why = synced.errorString;
    }
    if (!staged) {
        removePath(stageTop);
        removePath(stageFolder);
        recordDeliveryFailure(tr("The report could not be written to %1.").arg(destination)
                              + (why.isEmpty() ? QString() : QLatin1Char(' ') + why));
        return finish();
    }

    const bool hadTop = QFileInfo::exists(destTop);
    const bool hadFolder = QFileInfo::exists(destFolder);
    const bool topAside = !hadTop || renamePath(destTop, oldTop);
    const bool folderAside = topAside && (!hadFolder || renamePath(destFolder, oldFolder));
    const bool topPlaced = folderAside && renamePath(stageTop, destTop);
    const bool folderPlaced = topPlaced && renamePath(stageFolder, destFolder);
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
