/*
 * Writes single CSV cells and splits lines back into cells, so that a quoted cell read back yields
 * the text cell() was given. split() walks the line one cell at a time: a cell whose first
 * non-blank character is a quote is tried by readQuoted(), and when that fails the cell is taken
 * raw up to the next separator.
 */
#include "csvtext.h"

namespace CsvText {

namespace {

bool isBlank(QChar c, QChar separator)
{
    // The separator never counts as a blank, even when it is a tab, so empty tab-separated cells
    // are not swallowed as padding.
    return c != separator && (c == QLatin1Char(' ') || c == QLatin1Char('\t'));
}

// Reads a quoted cell whose opening quote stands at `open`. On success returns
// the position of the separator after it (or the line's end) and fills `text`;
// -1 when the quotes are not well formed.
int readQuoted(const QString &line, int open, QChar separator, QString &text)
{
    const QChar quote = QLatin1Char('"');
    text.clear();
    int i = open + 1;
    while (i < line.size()) {
        if (line.at(i) != quote) {
            text += line.at(i++);
            continue;
        }
        // Two quotes in a row stand for one literal quote, e.g. "a""b" reads as a"b.
        if (i + 1 < line.size() && line.at(i + 1) == quote) {
            text += quote;
            i += 2;
            continue;
        }
        int end = i + 1;
        while (end < line.size() && isBlank(line.at(end), separator))
            ++end;
        // After the closing quote only blanks may come before the separator or the line's end;
        // "a"x gives -1 and the cell is then read raw.
        return (end == line.size() || line.at(end) == separator) ? end : -1;
    }
    // The line ended with the quote still open.
    return -1;
}

} // namespace

QString cell(const QString &text, QChar separator)
{
    const QChar quote = QLatin1Char('"');
    if (!text.contains(separator) && !text.contains(quote) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    return quote + QString(text).replace(quote, QStringLiteral("\"\"")) + quote;
}

QStringList split(const QString &line, QChar separator, QVector<bool> *quoted)
{
    QStringList cells;
    if (quoted)
        quoted->clear();
    int start = 0;
    while (true) {
        int first = start;
        while (first < line.size() && isBlank(line.at(first), separator))
            ++first;
        QString text;
        int end = -1;
        if (first < line.size() && line.at(first) == QLatin1Char('"'))
            end = readQuoted(line, first, separator, text);
        const bool wasQuoted = end >= 0;
        if (!wasQuoted) {
            // The raw search begins at start, not first, so the leading blanks stay part of the
            // cell.
            end = line.indexOf(separator, start);
            if (end < 0)
                end = line.size();
            text = line.mid(start, end - start);
        }
        cells << text;
        if (quoted)
            quoted->append(wasQuoted);
        // A separator as the last character still yields a final empty cell: for "a," the first
        // end is 1, start becomes 2, and the next pass reads an empty cell ending at 2. An empty
        // line gives one empty cell.
        if (end >= line.size())
            return cells;
        start = end + 1;
    }
}

} // namespace CsvText
