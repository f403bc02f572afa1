#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// Reads and writes export tables (row number to the row's cells) as delimited
// text files. Rows go out in ascending row number, one line each, ended by a
// line feed; the numbers themselves are never written. Files are UTF-8 and
// every write replaces the file whole, so a failed write leaves the old file.
class CsvFileHandler final : public QObject
{
    Q_OBJECT
public:
    explicit CsvFileHandler(QObject *parent = nullptr);
    ~CsvFileHandler() override;

    // Every cell in double quotes (inner quotes doubled), cells separated by ",".
    static bool writeOutData(const QString &fileName, const QMap<int, QStringList> &table);
    // Cells exactly as they are, separated by the delimiter ("," when empty).
    static bool writeOutDataWithoutDoubleQuote(const QString &fileName, const QMap<int, QStringList> &table,
                                               const QString &delimiter);
    // Adds the table, in the form of writeOutData, after the file's content,
    // creating the file when it is missing.
    static bool appendData(const QString &fileName, const QMap<int, QStringList> &table);
    // Replaces the table with the file's non-empty lines split at every ","
    // (empty cells dropped, quotes kept as text). False, table untouched, when
    // the file cannot be read.
    static bool readData(const QString &fileName, QMap<int, QStringList> &table);

    // The bytes the writers produce.
    static QByteArray quotedContent(const QMap<int, QStringList> &table);
    static QByteArray plainContent(const QMap<int, QStringList> &table, const QString &delimiter);

private:
    static bool writeFile(const QString &fileName, const QByteArray &content);
};
