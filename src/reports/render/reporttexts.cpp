/*
 * Builds the file of translated texts that the report templates read. kSources holds each English
 * text once. QT_TRANSLATE_NOOP only marks these texts for extraction under the "ReportTexts"
 * context and does not translate them where they stand. sources() hands the texts out
 * untranslated, in array order. document() pairs each text with its translation into one XML tree,
 * and write() stores those bytes in a folder through AtomicFileWriter. Translations are looked up
 * when document() runs, so the file holds whatever language the installed translator gives at that
 * moment.
 */
#include "reports/render/reporttexts.h"

#include "platform/atomicfilewriter.h"

#include <QXmlStreamWriter>

namespace {

// The templates name these texts in English; lupdate finds them here.
const char *const kSources[] = {
    QT_TRANSLATE_NOOP("ReportTexts", "Session - Summary"),
    QT_TRANSLATE_NOOP("ReportTexts", " - Summary"),
    QT_TRANSLATE_NOOP("ReportTexts", "- Summary"),
    QT_TRANSLATE_NOOP("ReportTexts", "Student List"),
    QT_TRANSLATE_NOOP("ReportTexts", "Question"),
    QT_TRANSLATE_NOOP("ReportTexts", "Overall Summary Report"),
    QT_TRANSLATE_NOOP("ReportTexts", "Sessions"),
    QT_TRANSLATE_NOOP("ReportTexts", "Legend"),
    QT_TRANSLATE_NOOP("ReportTexts", "Name"),
    QT_TRANSLATE_NOOP("ReportTexts", "Student ID"),
    QT_TRANSLATE_NOOP("ReportTexts", "Clicker ID"),
    QT_TRANSLATE_NOOP("ReportTexts", "Remote or Vu ID"),
    QT_TRANSLATE_NOOP("ReportTexts", "Date"),
    QT_TRANSLATE_NOOP("ReportTexts", "Session"),
    QT_TRANSLATE_NOOP("ReportTexts", "Number of Sessions"),
    QT_TRANSLATE_NOOP("ReportTexts", "Number of Students in Class"),
    QT_TRANSLATE_NOOP("ReportTexts", "Number of Students in Course"),
    QT_TRANSLATE_NOOP("ReportTexts", "Number of Students in Session"),
    QT_TRANSLATE_NOOP("ReportTexts", "Number of Questions Asked"),
    QT_TRANSLATE_NOOP("ReportTexts", "Number of Responses"),
    QT_TRANSLATE_NOOP("ReportTexts", "Total Questions"),
    QT_TRANSLATE_NOOP("ReportTexts", "Questions Deleted"),
    QT_TRANSLATE_NOOP("ReportTexts", "Possible Points"),
    QT_TRANSLATE_NOOP("ReportTexts", "Possible Points:"),
    QT_TRANSLATE_NOOP("ReportTexts", "Average Points"),
    QT_TRANSLATE_NOOP("ReportTexts", "Average %"),
    QT_TRANSLATE_NOOP("ReportTexts", "Class Average Points:"),
    QT_TRANSLATE_NOOP("ReportTexts", "Session Average"),
    QT_TRANSLATE_NOOP("ReportTexts", "Course Average"),
    QT_TRANSLATE_NOOP("ReportTexts", "Course Total"),
    QT_TRANSLATE_NOOP("ReportTexts", "Session Scores"),
    QT_TRANSLATE_NOOP("ReportTexts", "Question Results"),
    QT_TRANSLATE_NOOP("ReportTexts", "Start Time"),
    QT_TRANSLATE_NOOP("ReportTexts", "Stop Time"),
    QT_TRANSLATE_NOOP("ReportTexts", "Correct Answer"),
    QT_TRANSLATE_NOOP("ReportTexts", "Response"),
    QT_TRANSLATE_NOOP("ReportTexts", "Total Responses"),
    QT_TRANSLATE_NOOP("ReportTexts", "Missing Responses"),
    QT_TRANSLATE_NOOP("ReportTexts", "Total"),
    QT_TRANSLATE_NOOP("ReportTexts", "Totals"),
    QT_TRANSLATE_NOOP("ReportTexts", "OVERALL TOTALS"),
    QT_TRANSLATE_NOOP("ReportTexts", "Perform"),
    QT_TRANSLATE_NOOP("ReportTexts", "Partic"),
    QT_TRANSLATE_NOOP("ReportTexts", "Perform."),
    QT_TRANSLATE_NOOP("ReportTexts", "Partic."),
    QT_TRANSLATE_NOOP("ReportTexts", "Performance"),
    QT_TRANSLATE_NOOP("ReportTexts", "Participation"),
    QT_TRANSLATE_NOOP("ReportTexts", "Student %"),
    QT_TRANSLATE_NOOP("ReportTexts", "(NR) = No response"),
    QT_TRANSLATE_NOOP("ReportTexts", "AP = Anonymous Polling"),
    QT_TRANSLATE_NOOP("ReportTexts", "Average % = Based only on students who responded to this question"),
    QT_TRANSLATE_NOOP("ReportTexts", "Session Average = Based only on students who responded in that session"),
    QT_TRANSLATE_NOOP("ReportTexts", "Color coding applies if a correct answer is selected"),
    QT_TRANSLATE_NOOP("ReportTexts", "Bold Red"),
    QT_TRANSLATE_NOOP("ReportTexts", "= incorrect"),
    QT_TRANSLATE_NOOP("ReportTexts", "Black = correct"),
};

} // namespace

// The file name write() appends to the folder. It is public and static so other code can find the
// same file.
const QString ReportTexts::fileName = QStringLiteral("texts.xml");

QStringList ReportTexts::sources()
{
    QStringList list;
    // Every shown source is plain ASCII, so decoding it as Latin-1 gives back the same text that
    // tr() and the templates use as the key.
    for (const char *source : kSources)
        list << QString::fromLatin1(source);
    return list;
}

QByteArray ReportTexts::document()
{
    QByteArray bytes;
    // QXmlStreamWriter writes UTF-8 into the byte array unless it is given another codec.
    QXmlStreamWriter xml(&bytes);
    // Indentation goes only between elements, never inside a <t> element, so the text the
    // templates read is not padded.
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("texts"));
    for (const char *source : kSources) {
        // Each entry becomes <t s="English">translation</t>. For example, "Legend" with no
        // translation installed gives <t s="Legend">Legend</t>, because tr() returns its source
        // when it finds nothing. The writer escapes characters such as & and < in both the
        // attribute and the text.
        xml.writeStartElement(QStringLiteral("t"));
        xml.writeAttribute(QStringLiteral("s"), QString::fromLatin1(source));
        // tr() comes from Q_DECLARE_TR_FUNCTIONS, so the lookup uses the same "ReportTexts"
        // context the sources were marked with.
        xml.writeCharacters(tr(source));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

bool ReportTexts::write(const QString &folder, QString *error)
{
    // The result converts to bool for success and carries errorString for the reason. A '/'
    // separator works on every platform Qt supports.
    const AtomicFileWriter::Result written = AtomicFileWriter::writeScratch(folder + QLatin1Char('/') + fileName, document());
    // error is optional: with nullptr the caller gets only true or false.
    if (!written && error)
        *error = written.errorString;
    return bool(written);
}
