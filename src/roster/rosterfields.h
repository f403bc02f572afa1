#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Field helpers shared by the LMS export parsers and by the connectors that
// write roster files for them.
namespace RosterFields {

// The field at a column, trimmed; empty when the column is unknown (-1) or past the line's end.
QString fieldAt(const QStringList &fields, int column);

// Rewrites a quoted name: from the line's first double quote to its last one,
// provided a comma lies between, the quotes go and the last comma between them
// becomes `separator` (so "Doe, John" turns into Doe#John with '#').
QString rewriteQuotedName(const QString &line, const QString &separator);

// Splits a name cell written "Last, First" at its last comma into last and
// first name (the first name keeps the blank after the comma). A name without
// a comma is all last name, with an empty first name, so the cells after it never move.
QStringList splitName(const QString &cell);

// A value fit for one line of a roster file: line breaks and NULs become blanks.
QString oneLine(QString text);
// A value as one cell of a comma-separated roster line, quoted as CSV does when it must be.
QString csvCell(const QString &text);
// A value inside a cell the line template already quotes: inner quotes doubled.
QString insideQuotes(const QString &text);
// The first name inside a "Last,First" name cell, which readers split at the
// last comma: a comma of the first name could not be told from that one, so it
// is written as ";".
QString firstNameInNameCell(const QString &text);
// Fills every placeholder of a line template in one pass, so a value that
// itself reads like a placeholder stays as it is.
QString fillLine(const QString &lineTemplate, const QList<QPair<QString, QString>> &values);

} // namespace RosterFields
