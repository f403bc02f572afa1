/*
 * Keeps the course's list of removed remote IDs in a CSV file under SessionData. readLines turns
 * the file into lines and joinLines turns lines back into bytes, one newline after each line.
 * loadRemovedClickerID keeps only lines of the form "#HEX" in quotes and returns them without the
 * quotes. appendRemoteID and deleteExistingRemoteID each read the current lines, change them, and
 * write the whole file back through AtomicFileWriter.
 */
#include "gradebook/clickerids/removedclickerid.h"

#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"

#include <QFile>
#include <QRegularExpression>

const QString RemovedClickerID::fileName = QStringLiteral("GradebookRemovedID.csv");

namespace {

// The file's lines, decoded whole as UTF-8; empty when it cannot be read.
bool readLines(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    QString text = QString::fromUtf8(data.constData(), data.size());
    // CRLF endings become LF before splitting, and a final newline adds no empty last line:
    // "a\r\nb\r\n" gives ["a", "b"]. On failure the function returns before this point and lines
    // is left unchanged.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

// Every line, the last one too, gets a trailing '\n', so readLines gives back the same list. An
// empty list gives an empty file.
QByteArray joinLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + '\n';
    return bytes;
}

} // namespace

RemovedClickerID::RemovedClickerID(QObject *parent)
    : QObject(parent)
{
}

QString RemovedClickerID::filePath(const QString &coursePath)
{
    return coursePath + QStringLiteral("/SessionData/") + fileName;
}

QMap<QString, QString> RemovedClickerID::loadRemovedClickerID(const QString &coursePath)
{
    // The member map is cleared on each call, so the result holds only what this file holds now. A
    // missing or unreadable file gives an empty map.
    removedIDs.clear();
    QStringList lines;
    if (!readLines(filePath(coursePath), lines))
        return removedIDs;
    // The whole line must be a quote, '#', 8 to 36 uppercase hex digits, and a quote. Lowercase
    // digits, dashes or extra spaces make a line not match, and such lines are skipped.
    static const QRegularExpression entry(QStringLiteral("^\"#[0-9A-F]{8,36}\"$"));
    for (QString line : qAsConst(lines)) {
        if (!entry.match(line).hasMatch())
            continue;
        TYO7_DEBUG() << "Matched RemoteID!";
        line.remove(QLatin1Char('"'));
        // Key and value are both the ID with its '#': the line "\"#1A2B3C4D\"" is stored as
        // "#1A2B3C4D".
        removedIDs.insert(line, line);
    }
    return removedIDs;
}

bool RemovedClickerID::appendRemoteID(const QString &coursePath, const QClickerID &id)
{
    const QString path = filePath(coursePath);
    TYO7_DEBUG() << path;
    TYO7_DEBUG() << "Remote ID:" << id;
    QStringList lines;
    // The read result is not checked, so if the file cannot be opened the written file holds only
    // the new line.
    readLines(path, lines);
    // There is no check for duplicates and the ID's case is not changed, so appending an ID
    // already listed adds a second line.
    lines << QStringLiteral("\"#") + id + QLatin1Char('"');
    return bool(AtomicFileWriter::write(path, joinLines(lines)));
}

bool RemovedClickerID::deleteExistingRemoteID(const QString &coursePath, const QClickerID &id)
{
    const QString path = filePath(coursePath);
    TYO7_DEBUG() << path;
    QStringList lines;
    // A file that cannot be opened is not rewritten, and the call returns false.
    if (!readLines(path, lines))
        return false;
    const QString target = QStringLiteral("\"#") + id + QLatin1Char('"');
    QStringList kept;
    for (const QString &line : qAsConst(lines)) {
        TYO7_DEBUG() << line;
        // Empty lines and later copies of a line are dropped. Any line that contains the quoted
        // target is dropped too, even if it also holds other text.
        if (!line.isEmpty() && !kept.contains(line) && !line.contains(target))
            kept << line;
    }
    // Written whole to a temporary file first: a failed write keeps every
    // removed ID.
    return bool(AtomicFileWriter::write(path, joinLines(kept)));
}
