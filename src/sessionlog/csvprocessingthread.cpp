/*
 * Converts one legacy CSV session file into an XML session file and a ".raw" copy beside it, then
 * renames the source to ".bak". processFile reads every line, sorts the lines by their leading row
 * title into LegacyRows, and hands the "Scoring" line to ClsXml::formatRootNode and the rest to
 * ClsXml::formatPollingAndVotes, which writes both outputs. convertFile runs processFile, reads
 * the m_wroteQuestions flag that call leaves behind, re-parses the written XML and only then moves
 * the source aside, so a file whose output is missing or broken stays in place.
 */
#include "csvprocessingthread.h"

#include "platform/checkedfilemove.h"
#include "platform/loghandlers.h"
#include "sessionlog/clsxml.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>

namespace {

const QString kLegacySuffix = QStringLiteral(".csv");

// The single-row fields hold the split cells of the last line with that title, because a later
// line overwrites an earlier one; responses and voters keep every matching line whole, as
// formatPollingAndVotes takes them as comma-separated text.
struct LegacyRows
{
    QStringList questions;
    QStringList starts;
    QStringList stops;
    QStringList corrects;
    QStringList responses;
    QStringList voters;
};

// A plain split with no quote handling: a comma inside a cell shifts every later cell by one.
QStringList cellsOf(const QString &line)
{
    return line.split(QLatin1Char(','));
}

// Appends to lines without clearing them and fails only when the file cannot be opened; blank
// lines are kept and skipped by the caller.
bool readLines(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // "\r\n" comes first in the alternation so a Windows line end counts as one break, not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    // Decoded whole: a NUL or a damaged byte must not cut the session short.
    const QStringList all = QString::fromUtf8(bytes.constData(), bytes.size()).split(lineEnd);
    for (const QString &line : all)
        lines.append(line.trimmed());
    return true;
}

// The converted file is there and parses, so the source may be put aside.
bool parses(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDomDocument document;
    QString error;
    if (document.setContent(&file, &error))
        return true;
    TYO7_DEBUG() << "converted file does not parse" << path << error;
    return false;
}

} // namespace

CsvProcessingThread::CsvProcessingThread(MainWindow * /*mainWindow*/, QObject *parent)
    : QThread(parent)
{
}

QStringList CsvProcessingThread::legacyFiles(const QString &sessionFolder)
{
    QDir dir(sessionFolder);
    dir.setNameFilters({QStringLiteral("L*.csv")});
    dir.setFilter(QDir::Files); // name filters ignore letter case unless asked otherwise
    dir.setSorting(QDir::Time);
    return dir.entryList();
}

// Example: " L12.CSV " with ".xml" gives "L12.xml", while "L12.txt" gives "L12.txt.xml", since
// only a trailing ".csv" is cut.
QString CsvProcessingThread::withSuffix(const QString &path, const QString &suffix)
{
    const QString trimmed = path.trimmed();
    if (trimmed.endsWith(kLegacySuffix, Qt::CaseInsensitive))
        return trimmed.left(trimmed.size() - kLegacySuffix.size()) + suffix;
    return trimmed + suffix;
}

QString CsvProcessingThread::successText()
{
    return tr("Your data has been converted successfully.");
}

bool CsvProcessingThread::processFile(const QString &path)
{
    // Reset first so that a read failure below leaves convertFile seeing no questions.
    m_wroteQuestions = false;
    const QString xmlPath = withSuffix(path, QStringLiteral(".xml"));
    const QString rawPath = withSuffix(path, QStringLiteral(".raw"));

    // The comments go on the document before the root is appended, so they come first in the
    // output; the root is appended only once the file has been read.
    QDomDocument doc;
    QDomElement root = doc.createElement(ClsXml::qSession_TG);
    ClsXml xml;
    xml.addNamingComments(doc);

    QStringList lines;
    if (!readLines(path.trimmed(), lines)) {
        TYO7_DEBUG() << "cannot read legacy session file" << path;
        return false;
    }
    doc.appendChild(root);

    LegacyRows rows;
    for (const QString &raw : qAsConst(lines)) {
        // Quotes are dropped before the row title is looked at, so quoted titles count too.
        QString line = QString(raw).remove(QLatin1Char('"')).trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("Scoring"))) {
            xml.formatRootNode(root, line, QString(), QString(), path, QString(), false, QString(), QString());
        } else if (line.startsWith(QLatin1String("Question"))) {
            rows.questions = cellsOf(line);
        } else if (line.startsWith(QLatin1String("Start Time"))) {
            rows.starts = cellsOf(line);
        } else if (line.startsWith(QLatin1String("Stop Time"))) {
            rows.stops = cellsOf(line);
        } else if (line.startsWith(QLatin1String("Correct Answer"))) {
            rows.corrects = cellsOf(line);
        } else if (line.startsWith(QLatin1String("Response"))) {
            rows.responses.append(line);
        } else if (line.startsWith(QLatin1Char('#'))) {
            rows.voters.append(line);
        }
    }
    const bool written = xml.formatPollingAndVotes(doc, root, rows.questions, QString(), rows.starts, rows.stops,
                                                   rows.corrects, rows.responses, rows.voters, xmlPath, rawPath,
                                                   QString(), QStringList());
    // formatPollingAndVotes can return true with nothing to write, so the flag also requires the
    // root to end up with child nodes.
    m_wroteQuestions = written && root.hasChildNodes();
    return written;
}

CsvProcessingThread::Outcome CsvProcessingThread::convertFile(const QString &path)
{
    // The source is renamed only after a successful write, a question found and a passing parse
    // check, so any earlier stop leaves it to be converted again.
    if (!processFile(path))
        return Outcome::Failed;
    if (!m_wroteQuestions)
        return Outcome::NoQuestion;
    if (!parses(withSuffix(path, QStringLiteral(".xml"))))
        return Outcome::Failed;
    const QString backup = withSuffix(path, QStringLiteral(".bak"));
    if (!CheckedFileMove::move(path.trimmed(), backup).ok) {
        TYO7_DEBUG() << "cannot rename" << path << "to" << backup;
        return Outcome::Failed;
    }
    return Outcome::Converted;
}
