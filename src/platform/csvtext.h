#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

// Cells of delimited text files in the quoting CSV uses (RFC 4180), for the
// files we write and the files we read back.
namespace CsvText {

// The cell as CSV writes it: between double quotes, inner quotes doubled, when
// it holds the separator, a double quote or a line break; otherwise unchanged.
QString cell(const QString &text, QChar separator = QLatin1Char(','));

// Splits one line at the separator. A cell that is one well-formed quoted text
// (blanks around it allowed) reads as that text with doubled quotes made single;
// every other cell, stray quotes and blanks included, reads exactly as written,
// so lines without quotes split as a plain split does. `quoted` receives, per
// cell, whether it was read as a quoted text.
QStringList split(const QString &line, QChar separator, QVector<bool> *quoted = nullptr);

} // namespace CsvText
