#pragma once

#include <QMutex>
#include <QString>

class Progress;

// Serialises every use of libxml2 and libxslt in the process.
extern QMutex xsltMutex;

// Runs the XSLT 1.0 stylesheet over the data file into outputPath (standard
// output when empty). parameters is split at every "-": the first token is
// dropped, the rest are name/value pairs (values are XPath expressions).
// Returns 0 on success, -1 on a stop on entry, a refused parameter string, an
// unreadable stylesheet or a failed transformation, and -3 when no result was
// produced while the output file was made (it is left empty). When advance is
// true the progress window advances by one step for every run that started.
// document() reads only files inside the stylesheet's and the data file's
// folders. While an XsltRunCache lives, stylesheets and data files are taken
// from it (and kept in it) instead of being read again. A scratch output is
// one the report reads back itself and never delivers as it is: it is written
// as carefully, only not synced to the disk. With onlyQuestion (a question's
// id, "q7") the stylesheet sees the session summary data through a
// QuestionDataView of that question: for stylesheets that read nothing of the
// other questions, the result is the same, for less work.
int my_xslt_main(QString stylesheetPath, QString parameters, QString dataPath,
                 QString outputPath, Progress *progress, bool advance, bool scratchOutput = false,
                 const QByteArray &onlyQuestion = QByteArray());
