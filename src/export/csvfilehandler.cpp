/*
 * Turns a table of row number to cells into delimited UTF-8 text and reads such text back. Each
 * writer builds its bytes with content(), which walks the map in ascending key order and joins
 * each row's cells, quoted or raw. The writer then hands the bytes to writeFile, which replaces
 * the file through AtomicFileWriter. appendData reads the current bytes first and rewrites the
 * whole file with the new rows after them. readData decodes by byte-order mark, unifies line ends
 * and splits each line at every comma.
 */
#include "csvfilehandler.h"

#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

namespace {

QString quoted(QString cell)
{
    // Inner quotes are doubled before wrapping, so the cell a"b is written as "a""b".
    cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

QString joinedRow(const QStringList &cells, const QString &separator, bool quote)
{
    QString line;
    for (int i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += separator;
        line += quote ? quoted(cells.at(i)) : cells.at(i);
    }
    return line;
}

// Every row ends with a line feed, the last one included, and an empty table yields empty bytes.
QByteArray content(const QMap<int, QStringList> &table, const QString &separator, bool quote)
{
    QString text;
    for (auto row = table.constBegin(); row != table.constEnd(); ++row) {
        TYO7_DEBUG() << "out key:" << row.key() << "out values:" << row.value();
        text += joinedRow(row.value(), separator, quote);
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

// A byte-order mark selects its Unicode form; without one the bytes are UTF-8.
QString decoded(const QByteArray &bytes)
{
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    // codecForUtfText returns the codec named by a BOM if one is present, and otherwise the UTF-8
    // codec passed as the fallback.
    QTextCodec *codec = QTextCodec::codecForUtfText(bytes, utf8);
    return codec->toUnicode(bytes);
}

} // namespace

CsvFileHandler::CsvFileHandler(QObject *parent)
    : QObject(parent)
{
}

CsvFileHandler::~CsvFileHandler() = default;

QByteArray CsvFileHandler::quotedContent(const QMap<int, QStringList> &table)
{
    return content(table, QStringLiteral(","), true);
}

QByteArray CsvFileHandler::plainContent(const QMap<int, QStringList> &table, const QString &delimiter)
{
    // An empty delimiter is replaced by a comma so that cells never run together.
    return content(table, delimiter.isEmpty() ? QStringLiteral(",") : delimiter, false);
}

bool CsvFileHandler::writeFile(const QString &fileName, const QByteArray &bytes)
{
    TYO7_DEBUG() << QStringLiteral("\"%1\"").arg(fileName);
    // An empty name fails before any write is tried.
    if (fileName.isEmpty())
        return false;
    const AtomicFileWriter::Result written = AtomicFileWriter::write(fileName, bytes);
    if (!written)
        TYO7_DEBUG() << "not written:" << written.errorString;
    return written.ok;
}

bool CsvFileHandler::writeOutData(const QString &fileName, const QMap<int, QStringList> &table)
{
    return writeFile(fileName, quotedContent(table));
}

bool CsvFileHandler::writeOutDataWithoutDoubleQuote(const QString &fileName, const QMap<int, QStringList> &table,
                                                    const QString &delimiter)
{
    return writeFile(fileName, plainContent(table, delimiter));
}

bool CsvFileHandler::appendData(const QString &fileName, const QMap<int, QStringList> &table)
{
    if (fileName.isEmpty())
        return false;
    QByteArray bytes;
    // A missing file counts as empty, so the append creates it holding only the new rows.
    if (QFileInfo::exists(fileName)) {
        QFile existing(fileName);
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        bytes = existing.readAll();
        // A read error stops the call before any write, so the file is never rewritten from a
        // partial prefix.
        if (existing.error() != QFileDevice::NoError)
            return false;
    }
    return writeFile(fileName, bytes + quotedContent(table));
}

bool CsvFileHandler::readData(const QString &fileName, QMap<int, QStringList> &table)
{
    TYO7_DEBUG() << QStringLiteral("\"%1\"").arg(fileName);
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // The table is cleared only after a successful read, so every failure above leaves it
    // untouched.
    table.clear();
    QString text = decoded(bytes);
    // Windows line ends and lone carriage returns both become line feeds, so files from any
    // platform split the same way.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 0; i < lines.size(); ++i)
        table.insert(i, lines.at(i).split(QLatin1Char(','), Qt::SkipEmptyParts));
    return true;
}
