/*
 * Builds the score export table and writes it to a file in the form the chosen LMS type imports.
 * write checks the type, asks table for the rows and then picks one of three writers: every cell
 * quoted, unquoted with "," or unquoted with a TAB. table chooses between the builder's general
 * layout and its LMS layout. The builder must already hold the course data; this code only picks
 * the layout and the writer.
 */
#include "scoreexportwriter.h"

#include "export/csvfilehandler.h"
#include "export/dlexportdata.h"
#include "platform/csvtext.h"
#include "platform/loghandlers.h"

const QString ScoreExportWriter::delimiter_D2L = QStringLiteral(",");
const QString ScoreExportWriter::delimiter_Moodle = QStringLiteral("\t");

namespace {
// The General and Moodle types share the general layout; every other known type uses the LMS
// layout.
bool usesGeneralLayout(unsigned int type)
{
    return type == DLExportData::General || type == DLExportData::Moodle;
}

// Known types form the closed range from General to Sakai; a type outside it gives an empty table
// and no file.
bool isKnownType(unsigned int type)
{
    return type >= DLExportData::General && type <= DLExportData::Sakai;
}

// The Moodle file is the general layout separated by TABs: a cell holding a
// TAB, a quote or a line break is quoted as CSV does, so it keeps its column.
QMap<int, QStringList> tabSafe(QMap<int, QStringList> table)
{
    for (QStringList &row : table) {
        for (QString &cell : row)
            cell = CsvText::cell(cell, QLatin1Char('\t'));
    }
    return table;
}
} // namespace

QMap<int, QStringList> ScoreExportWriter::table(DLExportData &builder, unsigned int lmsType,
                                                const QMap<int, QStringList> &chosenSessions,
                                                const Options &options)
{
    // Stays empty for an unknown type, which is how table reports that type.
    QMap<int, QStringList> exportTable;
    if (!isKnownType(lmsType))
        return exportTable;
    if (usesGeneralLayout(lmsType)) {
        builder.feedOutputData(exportTable, chosenSessions, options.includeLastName, options.includeFirstName,
                               options.includeStudentId, options.includeRemoteId, options.sessionGrouping,
                               options.pointsChoice);
    } else {
        QMap<int, QStringList> sessionTable;
        builder.feedOutputDataForLMSExport(exportTable, sessionTable, chosenSessions, options.includeLastName,
                                           options.includeFirstName, options.includeStudentId,
                                           options.includeRemoteId, options.sessionGrouping, options.pointsChoice);
    }
    return exportTable;
}

bool ScoreExportWriter::write(DLExportData &builder, unsigned int lmsType, const QString &fileName,
                              const QMap<int, QStringList> &chosenSessions, const Options &options)
{
    if (!isKnownType(lmsType))
        return false;
    const QMap<int, QStringList> exportTable = table(builder, lmsType, chosenSessions, options);
    TYO7_DEBUG() << "export table" << exportTable;
    // General and Blackboard quote every cell, Moodle writes the TAB-safe cells joined by TAB, and
    // the remaining known types are joined by "," without quotes.
    switch (lmsType) {
    case DLExportData::General:
    case DLExportData::Blackboard: return CsvFileHandler::writeOutData(fileName, exportTable);
    case DLExportData::Moodle:
        return CsvFileHandler::writeOutDataWithoutDoubleQuote(fileName, tabSafe(exportTable), delimiter_Moodle);
    default: return CsvFileHandler::writeOutDataWithoutDoubleQuote(fileName, exportTable, delimiter_D2L);
    }
}
