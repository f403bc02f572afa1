/*
 * Implements the report-making steps that the HTML and Excel makers share: the process-wide
 * application values, the accumulated last-error record, reading the definition file and
 * dispatching each of its lines to the maker's copy, per-question or default operation. The record
 * and the values are static, so every maker instance in the process sees the same values and the
 * same record. A maker is expected to unpack its templates before refuseUnsafeLines, because a
 * stylesheet is accepted only if it is in the list that unpackTemplates fills. After that it calls
 * clearOutputs before the lines run and checkOutputs after them, so a file left over from an
 * earlier run can't pass for a new one.
 */
#include "reports/render/myreport.h"

#include "gradebook/window/progress.h"
#include "platform/archiveunpacker.h"
#include "platform/atomicfilewriter.h"
#include "platform/checkedfilecopy.h"
#include "platform/checkedfilemove.h"
#include "platform/containedpath.h"
#include "platform/loghandlers.h"
#include "platform/workingfolder.h"
#include "reports/render/myxslt.h"
#include "reports/render/xsltruncache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// Filled once during static initialisation; each run later inserts its own keys, such as
// "DataXmlPath", and they stay for the rest of the process.
QMap<QString, QString> MyReport::App = MyReport::ApplicationValues();
int MyReport::gErrorNo = 0;
QString MyReport::gErrorMsg;

MyReport::MyReport(QObject *parent)
    : QObject(parent)
{
}

MyReport::~MyReport() = default;

// Maps each report name to its template archive in the Qt resources (the ":/" paths), next to the
// folder and definition-file names the steps look up through appValue.
QMap<QString, QString> MyReport::ApplicationValues()
{
    QMap<QString, QString> values;
    values.insert(QStringLiteral("ReportPath"), QStringLiteral("./Resources/Excel"));
    values.insert(QStringLiteral("HtmlReportPath"), QStringLiteral("./Resources/Html"));
    values.insert(QStringLiteral("ResourcePath"), QStringLiteral("./Resources/Excel"));
    values.insert(QStringLiteral("HtmlResourcePath"), QStringLiteral("./Resources/Html"));
    values.insert(QStringLiteral("ReportDef"), QStringLiteral("Report.xsl"));
    values.insert(QStringLiteral("ReportDefOutFile"), QStringLiteral("report__.def.txt"));
    values.insert(QStringLiteral("sessionSummary.xlsx"), QStringLiteral(":/Reports/Excel/rpt_SessionSummary_xslt.zip"));
    values.insert(QStringLiteral("studentSummary.xlsx"), QStringLiteral(":/Reports/Excel/rpt_StudentSummary_xslt.zip"));
    values.insert(QStringLiteral("overallSummary.xlsx"), QStringLiteral(":/Reports/Excel/rpt_OverallSummary_xslt.zip"));
    values.insert(QStringLiteral("sessionSummary.htm"), QStringLiteral(":/Reports/Html/htmRpt_SessionSummary_xslt.zip"));
    values.insert(QStringLiteral("studentSummary.htm"), QStringLiteral(":/Reports/Html/htmRpt_StudentSummary_xslt.zip"));
    values.insert(QStringLiteral("overallSummary.htm"), QStringLiteral(":/Reports/Html/htmRpt_OverallSummary_xslt.zip"));
    values.insert(QStringLiteral("tbd01"), QStringLiteral("tbd"));
    return values;
}

// An absolute path is only cleaned; a relative one is joined to the working folder first, so
// "./Resources/Html" loses its "./" and becomes a folder inside that working folder.
QString MyReport::resolve(const QString &path)
{
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    return QDir::cleanPath(WorkingFolder::filePath(path));
}

// The text builds up over a run while the code is replaced, so getLastError returns the latest
// code together with every message since resetLastError.
void MyReport::appendError(int code, const QString &text)
{
    gErrorMsg += text;
    gErrorNo = code;
}

QString MyReport::getLastError(int *code)
{
    // The caller may pass null when only the text is wanted.
    if (code)
        *code = gErrorNo;
    return gErrorMsg;
}

void MyReport::resetLastError()
{
    gErrorNo = 0;
    gErrorMsg.clear();
}

// The regex tries "\r\n" before the single characters, so Windows line ends don't produce extra
// empty lines. A file that can't be opened gives the same empty list as one that holds only
// comments.
QList<QString> MyReport::readReportDef(QString path)
{
    QList<QString> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray bytes = file.readAll();
    const QStringList all = QString::fromUtf8(bytes.constData(), bytes.size())
                                .split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // Counts every raw line, skipped ones included, so the logged numbers match the file's own
    // line numbers.
    int number = 0;
    for (const QString &raw : all) {
        const QString line = raw.trimmed();
        ++number;
        TYO7_DEBUG() << number << line;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        lines.append(line);
    }
    return lines;
}

// The cache is declared before processDefs runs, so it lives through every line's stylesheet run
// and goes away when this method returns.
void MyReport::performSteps(QList<QString> &lines, QString baseName, Progress *progress)
{
    if (progress->stop)
        return;
    TYO7_DEBUG() << "MyReport::performSteps" << __FILE__ << __LINE__ << __DATE__ << __TIME__;
    // Every line reads the same data file, most of them the same few
    // stylesheets: parse each once for the whole report.
    XsltRunCache cache;
    processDefs(lines, baseName, progress);
}

// The order of the tests decides the operation: a line with both "COPY_CMD " (the trailing space
// is required) and "NumberOfQuestions(n)" is treated as a copy. A stop is checked only between
// lines; a stop during a line is left to that line's operation.
void MyReport::processDefs(QList<QString> lines, QString baseName, Progress *progress)
{
    static const QRegularExpression perQuestion(QStringLiteral("NumberOfQuestions\\(\\d+\\)"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (const QString &line : lines) {
        if (progress->stop)
            break;
        if (line.contains(QLatin1String("COPY_CMD "), Qt::CaseInsensitive))
            processCOPY_CMD(line, progress);
        else if (perQuestion.match(line).hasMatch())
            processNumberOfQuestions(line, baseName, progress);
        else
            processDefault(line, baseName, progress);
    }
}

// Only the success flag comes back to the caller; the merge's error text goes no further than this
// method.
bool MyReport::renameRecursively(const QString &src, const QString &dst)
{
    return CheckedFileMove::merge(src, dst).ok;
}

// Works depth first: each subfolder is created in dst and filled before the files of the current
// level are copied. A src that does not exist copies nothing.
void MyReport::copyPath(QString src, QString dst)
{
    QDir dir(src);
    if (!dir.exists())
        return;
    const QStringList dirs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : dirs) {
        const QString target = dst + QDir::separator() + name;
        dir.mkpath(target);
        copyPath(src + QDir::separator() + name, target);
    }
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : files)
        CheckedFileCopy::copy(src + QLatin1Char('/') + name, dst + QLatin1Char('/') + name);
}

void MyReport::copyFiles(QString)
{
}

// A key that isn't in App gives an empty string.
QString MyReport::appValue(const char *key)
{
    return App.value(QLatin1String(key));
}

QString MyReport::resourcesFolder()
{
    return resolve(QStringLiteral("./Resources"));
}

// Only the spaces around commas are removed; readReportDef has already trimmed the ends. For
// example, "a.xsl , x ,out.htm" gives "a.xsl", "x" and "out.htm".
QStringList MyReport::splitFields(const QString &line)
{
    static const QRegularExpression comma(QStringLiteral("\\s*,\\s*"));
    return line.split(comma);
}

bool MyReport::isInside(const QString &path, const QString &folder)
{
    // Requires a separator after folder, so "/a/bc" is not inside "/a/b", and the folder itself
    // does not count as inside.
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

bool MyReport::targetInside(const QString &target, const QString &folder)
{
    // Both sides are compared as canonical paths, so symbolic links and ".." parts are resolved
    // before the check.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QFileInfo info(target);
    // Refuses a target that already exists, one with no file name, or one that names a folder by
    // ending in "/".
    if (info.fileName().isEmpty() || info.exists() || target.endsWith(QLatin1Char('/')))
        return false;
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    return parent == canonicalFolder || isInside(parent, canonicalFolder);
}

// The run values are stored before setupWorkingArea, because later steps such as
// writeDefinitionFile read "DataXmlPath" back from App. If the working area fails, the definition
// file is not attempted and the progress bar does not move.
int MyReport::prepareReport(const QString &name, const QString &destination, const QString &dataXml,
                            Progress *progress)
{
    App.insert(QStringLiteral("ReportDestination"), destination);
    App.insert(QStringLiteral("DataXmlPath"), dataXml);
    resetLastError();

    int result = setupWorkingArea(name);
    if (result != 0) {
        TYO7_DEBUG() << "error: setupWorkingArea = " << result;
        appendError(result, QStringLiteral("Error: setupWorkingArea = %1\n").arg(result));
        return result;
    }
    progress->updateProgressBar(1);

    TYO7_DEBUG() << "DATA File: " << dataXml << "::createReport for " << name << "perform actions().";
    result = createReportDefinitionFile(progress);
    if (result != 0)
        appendError(result, QStringLiteral("Error: createReportDefinitionFile = %1\n").arg(result));
    return result;
}

// reportName must be an App key such as "sessionSummary.htm"; the value under that key is the
// resource archive, which is read whole into memory. An unknown name gives -1, an unreadable
// archive -21 and a failed write -20.
int MyReport::copyTemplateArchive(const QString &reportName, const QString &archiveName)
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

    const QString archiveCopy = resourcesFolder() + QLatin1Char('/') + archiveName;
    // Unpacked by this run and then left: scratch.
    const AtomicFileWriter::Result written = AtomicFileWriter::writeScratch(archiveCopy, bytes);
    if (!written) {
        // The record holds QFileDevice::OpenError as its code, while the caller receives -20.
        appendError(int(QFileDevice::OpenError), QStringLiteral("QFile ") + written.errorString);
        return -20;
    }
    return 0;
}

// The stylesheet and the output both sit in templates: with the default values these are
// templates/Report.xsl and templates/report__.def.txt. A stop gives -1 before anything runs.
int MyReport::writeDefinitionFile(const QString &templates, Progress *progress)
{
    if (progress->stop)
        return -1;
    const QString stylesheet = templates + QLatin1Char('/') + appValue("ReportDef");
    const QString data = appValue("DataXmlPath");
    const QString output = templates + QLatin1Char('/') + appValue("ReportDefOutFile");
    TYO7_DEBUG() << "MyXslt::main " + stylesheet + ", " + data + "," + output;
    // Read back by this run only.
    return my_xslt_main(stylesheet, QString(), data, output, progress, true, true);
}

void MyReport::runDefaultLine(const QString &line, const QString &templates, const QString &output,
                              const QString &params, Progress *progress, bool scratchOutput)
{
    if (progress->stop)
        return;
    // Field 0 names the stylesheet and field 2 the output file; field 1 is not read here. A line
    // with fewer than three fields is skipped, leaving only a debug message.
    const QStringList fields = splitFields(line);
    if (fields.size() < 3) {
        TYO7_DEBUG() << "definition line with too few fields:" << line;
        return;
    }
    const QString stylesheet = templates + QLatin1Char('/') + fields.at(0);
    const QString data = appValue("DataXmlPath");
    const QString target = output + QLatin1Char('/') + fields.at(2);
    TYO7_DEBUG() << "MyXslt::main " + stylesheet + ", " + data + "," + target;
    my_xslt_main(stylesheet, params, data, target, progress, true, scratchOutput);
}

void MyReport::runQuestionLines(const QString &line, const QString &templates, const QString &output,
                                bool numberByPosition, Progress *progress, bool scratchOutput,
                                bool questionView)
{
    if (progress->stop)
        return;
    // Fields read: 0 stylesheet, 2 output pattern, 3 parameter pattern, 4 beginwithsheet(n), 6
    // QuestionList(...). Fewer than seven fields skips the line.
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

    const QString stylesheet = templates + QLatin1Char('/') + fields.at(0);
    const QString data = appValue("DataXmlPath");
    // Example: beginwithsheet(2) with QuestionList(q1.q3.q7) writes sheets 2, 3 and 4, with
    // parameters "1", "3" and "7", or "1", "2" and "3" when numberByPosition is set. An item
    // without a 'q' or with a number below 1 is skipped without advancing k, so sheet numbers stay
    // consecutive.
    int k = 0;
    for (const QString &item : items) {
        if (!item.contains(QLatin1Char('q')))
            continue;
        const int n = item.mid(1).toInt();
        if (n < 1)
            continue;
        const int value = numberByPosition ? k + 1 : n;
        const QString params = QString(fields.at(3)).replace(QLatin1String("%1"),
                                                             QStringLiteral("\"%1\"").arg(value));
        const QString target = output + QLatin1Char('/')
                               + QString(fields.at(2)).replace(QLatin1String("%1"), QString::number(first + k));
        TYO7_DEBUG() << "MyXslt::main " + stylesheet + ", " + params + ", " + data + "," + target;
        // Checked again before each run, so a stop ends the list between questions.
        if (progress->stop)
            break;
        // The id the stylesheets compare with: concat('q', $QN) of the number.
        const QByteArray question = questionView ? "q" + QByteArray::number(n) : QByteArray();
        my_xslt_main(stylesheet, params, data, target, progress, true, scratchOutput, question);
        ++k;
    }
}

QStringList MyReport::copyTexts(const QString &line)
{
    // The lazy match takes each parenthesised group on its own: "COPY_CMD (a.png), (img/a.png)"
    // gives "a.png" and "img/a.png".
    static const QRegularExpression paren(QStringLiteral("\\((.+)\\)"),
                                          QRegularExpression::InvertedGreedinessOption);
    QStringList texts;
    QRegularExpressionMatchIterator it = paren.globalMatch(line);
    while (it.hasNext())
        texts.append(it.next().captured(1));
    return texts;
}

int MyReport::runCopyCommand(const QString &line, const QString &output,
                             const std::function<QString(const QString &)> &sourceOf,
                             const std::function<bool(const QString &, const QString &)> &allowed,
                             Progress *progress, bool scratchOutput)
{
    // Returns -3 on a stop and -1 without the marker, both before the progress bar moves. Every
    // other case advances it by one and returns 0 or -2; too few texts and a refused pair also
    // give -2.
    if (progress->stop)
        return -3;
    if (!line.contains(QLatin1String("COPY_CMD "), Qt::CaseInsensitive))
        return -1;
    const QStringList texts = copyTexts(line);

    bool copied = false;
    QString source;
    QString target;
    if (texts.size() >= 2) {
        // The target is always placed under output; only the source goes through the maker's own
        // mapping.
        source = sourceOf(texts.at(0));
        target = output + QLatin1Char('/') + texts.at(1);
        if (allowed(source, target)) {
            const CheckedFileCopy::Result result = CheckedFileCopy::copy(source, target, scratchOutput);
            copied = result.ok;
            // The file is there but could not be written: the report would be
            // incomplete. The first such failure tells why.
            if (!copied && gErrorNo != ErrorCopy)
                appendError(ErrorCopy, tr("A file could not be copied into the report: %1").arg(result.errorString)
                                           + QLatin1Char('\n')
                                           + QStringLiteral("Error: processCOPY_CMD = %1\n").arg(ErrorCopy));
        }
    } else {
        TYO7_DEBUG() << "definition line with too few fields:" << line;
    }
    TYO7_DEBUG() << QStringLiteral("copy (%1,  %2) = %3").arg(source, target).arg(copied ? 1 : 0);
    progress->updateProgressBar(1);
    return copied ? 0 : -2;
}

int MyReport::unpackTemplates(const QString &archiveCopy, const QString &templates)
{
    // The list is emptied first, so after a failed unpack no stylesheet counts as the report's
    // own, and refuseUnsafeLines refuses every stylesheet line.
    m_templates.clear();
    const ArchiveUnpacker::Result unpacked = ArchiveUnpacker::unpack(archiveCopy, templates, true);
    if (!unpacked) {
        TYO7_DEBUG() << "template archive refused:" << unpacked.errorString;
        appendError(ErrorUnpacking, tr("The report templates could not be unpacked: %1").arg(unpacked.errorString)
                                        + QLatin1Char('\n'));
        return ErrorUnpacking;
    }
    // An archive that unpacks without error but yields no files counts as a failure too.
    if (unpacked.files.isEmpty()) {
        appendError(ErrorUnpacking, tr("The report templates could not be unpacked.") + QLatin1Char('\n'));
        return ErrorUnpacking;
    }
    for (const QString &file : unpacked.files)
        m_templates.append(ContainedPath::resolved(file));
    return 0;
}

bool MyReport::isOwnTemplate(const QString &path) const
{
    // A path that cannot be resolved gives an empty string, and that never matches.
    const QString resolved = ContainedPath::resolved(path);
    return !resolved.isEmpty() && m_templates.contains(resolved);
}

// Has to follow the same dispatch as processDefs and the same numbering as runQuestionLines, with
// targets.size() taking the place of k. If they drift apart, clearOutputs and checkOutputs look at
// files other than the ones actually written.
QStringList MyReport::lineOutputs(const QString &line, const QString &output)
{
    static const QRegularExpression perQuestion(QStringLiteral("NumberOfQuestions\\(\\d+\\)"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression beginRx(QStringLiteral("beginwithsheet\\((\\d+)\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression listRx(QStringLiteral("QuestionList\\((.+)\\)"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (line.contains(QLatin1String("COPY_CMD "), Qt::CaseInsensitive))
        return {};
    const QStringList fields = splitFields(line);
    if (!perQuestion.match(line).hasMatch())
        return fields.size() < 3 ? QStringList() : QStringList{output + QLatin1Char('/') + fields.at(2)};
    if (fields.size() < 7)
        return {};
    // Numbered as the per-question runs number them.
    const QRegularExpressionMatch begin = beginRx.match(fields.at(4));
    const int first = begin.hasMatch() ? begin.captured(1).toInt() : 0;
    const QRegularExpressionMatch list = listRx.match(fields.at(6));
    const QStringList items = list.hasMatch() ? list.captured(1).split(QLatin1Char('.')) : QStringList();
    QStringList targets;
    for (const QString &item : items) {
        if (!item.contains(QLatin1Char('q')) || item.mid(1).toInt() < 1)
            continue;
        targets << output + QLatin1Char('/')
                       + QString(fields.at(2)).replace(QLatin1String("%1"), QString::number(first + targets.size()));
    }
    return targets;
}

// Removes only regular files; folders and files that no line names are left in place.
void MyReport::clearOutputs(const QList<QString> &lines, const QString &output)
{
    for (const QString &line : lines)
        for (const QString &target : lineOutputs(line, output))
            if (QFileInfo(target).isFile())
                QFile::remove(target);
}

// Stops at the first missing file, so the record names only that one.
int MyReport::checkOutputs(const QList<QString> &lines, const QString &output)
{
    for (const QString &line : lines)
        for (const QString &target : lineOutputs(line, output))
            if (requireFile(target) != 0)
                return ErrorMissingOutput;
    return 0;
}

int MyReport::requireFile(const QString &path)
{
    if (QFileInfo(path).isFile())
        return 0;
    TYO7_DEBUG() << "report part not written:" << path;
    appendError(ErrorMissingOutput, tr("A part of the report could not be written: %1").arg(QDir::toNativeSeparators(path))
                                        + QLatin1Char('\n')
                                        + QStringLiteral("Error: processDefs = %1\n").arg(ErrorMissingOutput));
    return ErrorMissingOutput;
}

QString MyReport::lineRefusal(const QString &line, const QString &templates, const QString &output,
                              const QString &tree) const
{
    // For a copy only the target is checked here; the source is left to the allowed callback in
    // runCopyCommand.
    if (line.contains(QLatin1String("COPY_CMD "), Qt::CaseInsensitive)) {
        const QStringList texts = copyTexts(line);
        if (texts.size() >= 2 && !ContainedPath::isInside(output + QLatin1Char('/') + texts.at(1), tree))
            return tr("its copy goes outside the report's folder");
        return QString();
    }
    const QStringList targets = lineOutputs(line, output);
    // A line too short to name an output passes here and is skipped later by its operation. A
    // non-empty list means there are at least three fields, so at(0) below exists.
    if (targets.isEmpty())
        return QString();
    const QString stylesheet = splitFields(line).at(0);
    if (!isOwnTemplate(templates + QLatin1Char('/') + stylesheet))
        return tr("%1 is not one of the report's templates").arg(stylesheet);
    for (const QString &target : targets)
        if (!ContainedPath::isInside(target, tree))
            return tr("its output goes outside the report's folder");
    return QString();
}

int MyReport::refuseUnsafeLines(const QList<QString> &lines, const QString &templates, const QString &output,
                                const QString &tree)
{
    // Stops at the first refused line, so a definition with several bad lines reports only the
    // first.
    for (const QString &line : lines) {
        const QString why = lineRefusal(line, templates, output, tree);
        if (why.isEmpty())
            continue;
        TYO7_DEBUG() << "definition line refused:" << line << why;
        appendError(ErrorRefusedLine, tr("The report definition line \"%1\" was refused: %2.").arg(line, why)
                                          + QLatin1Char('\n')
                                          + QStringLiteral("Error: processDefs = %1\n").arg(ErrorRefusedLine));
        return ErrorRefusedLine;
    }
    return 0;
}
