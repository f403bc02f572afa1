#pragma once

#include <QString>
#include <QStringList>

// Field helpers shared by the LMS export parsers.
namespace RosterFields {

// The field at a column, trimmed; empty when the column is unknown (-1) or past the line's end.
QString fieldAt(const QStringList &fields, int column);

// Rewrites a quoted name: from the line's first double quote to its last one,
// provided a comma lies between, the quotes go and the last comma between them
// becomes `separator` (so "Doe, John" turns into Doe#John with '#').
QString rewriteQuotedName(const QString &line, const QString &separator);

// Splits a name cell written "Last<sep>First" into last and first name.
// A name without the separator is all last name, with an empty first name,
// so the cells after it never move.
QStringList splitName(const QString &cell, QChar separator);

} // namespace RosterFields
