#pragma once

#include "rosterremoval.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// Removes a student's line from a general roster file ("roster.txt") and
// leaves every other byte of the file as it was: line ends, blank lines,
// comments and text it cannot decode. The file is replaced atomically.
class GeneralRosterEditor final
{
public:
    static RosterRemoval removeStudent(const QString &path, const QString &studentId,
                                       const QString &lastName, const QString &firstName);

private:
    struct RawLine
    {
        QByteArray content;    // without its line end
        QByteArray lineEnd;    // "\r\n", "\n", "\r" or nothing
        bool readable = false; // lies before the first NUL byte, so the roster reader sees it
    };

    static QVector<RawLine> splitLines(const QByteArray &bytes);
    static int chooseLine(const QVector<RawLine> &lines, const QString &studentId,
                          const QString &lastName, const QString &firstName);
};
