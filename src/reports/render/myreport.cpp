#include "reports/render/myreport.h"

#include "gradebook/window/progress.h"
#include "platform/loghandlers.h"
#include "platform/workingfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QMap<QString, QString> MyReport::App = MyReport::ApplicationValues();
int MyReport::gErrorNo = 0;
QString MyReport::gErrorMsg;

MyReport::MyReport(QObject *parent)
    : QObject(parent)
{
}

MyReport::~MyReport() = default;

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

QString MyReport::resolve(const QString &path)
{
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    return QDir::cleanPath(WorkingFolder::filePath(path));
}

void MyReport::appendError(int code, const QString &text)
{
    gErrorMsg += text;
    gErrorNo = code;
}

QString MyReport::getLastError(int *code)
{
    if (code)
        *code = gErrorNo;
    return gErrorMsg;
}

void MyReport::resetLastError()
{
    gErrorNo = 0;
    gErrorMsg.clear();
}

QList<QString> MyReport::readReportDef(QString path)
{
    QList<QString> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray bytes = file.readAll();
    const QStringList all = QString::fromUtf8(bytes.constData(), bytes.size())
                                .split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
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

void MyReport::performSteps(QList<QString> &lines, QString baseName, Progress *progress)
{
    if (progress->stop)
        return;
    TYO7_DEBUG() << "MyReport::performSteps" << __FILE__ << __LINE__ << __DATE__ << __TIME__;
    processDefs(lines, baseName, progress);
}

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

bool MyReport::renameRecursively(const QString &src, const QString &dst)
{
    const QFileInfo info(src);
    if (!info.isDir())
        return QFile::rename(src, dst);
    QDir parent = QFileInfo(dst).dir();
    if (!parent.exists() || !parent.mkpath(QFileInfo(dst).fileName()))
        return false;
    const QStringList entries = QDir(src).entryList(QDir::Dirs | QDir::Files | QDir::Hidden
                                                        | QDir::System | QDir::NoDotAndDotDot,
                                                    QDir::Unsorted);
    for (const QString &name : entries) {
        if (!renameRecursively(src + QLatin1Char('/') + name, dst + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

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
        QFile::copy(src + QDir::separator() + name, dst + QDir::separator() + name);
}

void MyReport::copyFiles(QString)
{
}
