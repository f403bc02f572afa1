#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// Reads and writes export tables (row number -> cells) as comma-separated
// text. Cells are never quoted or unquoted: a double quote is part of the
// cell text, and every "," separates cells.
class CsvFileHandler final : public QObject
{
    Q_OBJECT
public:
    explicit CsvFileHandler(QObject *parent = nullptr);

    // Replaces rows with the file's non-empty lines (numbered 0, 1, 2, ...),
    // each split at "," without its empty pieces. Line ends may be CR LF, CR
    // or LF; the text is UTF-8. False, with rows untouched, when the file
    // cannot be opened.
    static bool readData(const QString &fileName, QMap<int, QStringList> &rows);
};
