#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A class session in row form, every row already split into cells. Each
// question occupies six consecutive cells from cell 3 on; cells 0 to 2 are
// the row's head. Keeping the cells apart means an answer that contains a
// comma stays in its own cell instead of shifting every later value.
struct SessionRows
{
    QStringList questionRow;          // "Question", " ", " ", descriptor + five titles per question
    QStringList startRow;             // "Start Time", " ", " ", time + five blanks per question
    QStringList stopRow;              // "Stop Time", ...
    QStringList correctRow;           // "Correct Answer", ...
    QStringList uuidRow;              // "Uuid", ...; empty when the producer has none
    QList<QStringList> responseRows;  // "Response " + text, "", "", count, points, four blanks per question
    QList<QStringList> voterRows;     // "#" + ID, loan, total, six values per question
    QString correctPoints;            // written as anspt
    QString anyPoints;                // written as anypt when not blank
};
