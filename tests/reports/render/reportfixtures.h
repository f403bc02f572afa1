#pragma once

#include <QString>
#include <QStringList>

// Report data files written by hand in the form the report data builders
// write them, for the workbook templates to read.
struct SessionFixture
{
    int students = 3;
    int questions = 3;
    int headerColumns = 3;          // TITLE/Hdr/col elements (0 to 3)
    bool pictures = true;           // write the pictures into the course's Images folder
    QStringList questionNames;      // overrides "Question p" for the first names
    QString sessionName = QStringLiteral("Lecture 1");
    QString imagesFolder;           // where the pictures are (and are named from)
    int pictureWidth = 8;           // 1920 by 1080 is a screenshot's size
    int pictureHeight = 6;
    // Each student's score texts by question ("(NR)": no answer), in place of
    // the first student answering nothing, the second wrongly, the rest rightly.
    QList<QStringList> scores;
    QStringList participation;      // each student's, "1.00" where not given
    QStringList possiblePoints;     // each question's, "1,000.00" then "2.00" where not given
    QString perf = QStringLiteral("1,240.00");
    QString part = QStringLiteral("10.00");
    QString avgPerf = QStringLiteral("4.50");
    QString avgPart = QStringLiteral("1.00");
};

struct StudentFixture
{
    int students = 3;
    int sessions = 2;
    int headerColumns = 3;
};

struct OverallFixture
{
    int sessions = 2;
    QString quotedName;             // a session name holding a double quote
};

namespace ReportFixtures {
// Writes the data file and returns its path.
QString writeSessionSummary(const QString &path, const SessionFixture &fixture);
QString writeStudentSummary(const QString &path, const StudentFixture &fixture);
QString writeOverallSummary(const QString &path, const OverallFixture &fixture);
// A JPEG picture, small unless given a size; a large one looks like a
// screenshot of a slide, so it compresses as a real one does.
void writePicture(const QString &path, int width = 8, int height = 6);
}
