// The grade-import layouts of the LMS types.

#include "dlexportdata.h"

#include "export/dlpointsdata.h"
#include "gradebook/model/clssession.h"
#include "platform/csvtext.h"
#include "roster/canvasidsetting.h"

// D2L appends " Points Grade" to every score title. Sakai's postfix takes the column's points
// possible, so points 10 give " [10]". The empty postfixes add nothing.
const QString DLExportData::headerPostFix_D2L = QStringLiteral(" Points Grade");
const QString DLExportData::headerPostFix_Sakai = QStringLiteral(" [%1]");
const QString DLExportData::headerPostFix_Blackboard_Other;
const QString DLExportData::headerPostFix_Canvas;
const QString DLExportData::headerPostFix_Moodle;
const QString DLExportData::headerPostFix_Default;
// Canvas's header indicator holds a comma, so in an unquoted write it reads as two columns.
const QString DLExportData::endOfLineHeaderIndicator_D2L = QStringLiteral("End-of-Line Indicator");
const QString DLExportData::endOfLineHeaderIndicator_Canvas = QStringLiteral("Current Score,Final Score");
const QString DLExportData::endOfLineHeaderIndicator_Blackboard;
const QString DLExportData::endOfLineHeaderIndicator_Moodle;
const QString DLExportData::endOfLineHeaderIndicator_Sakai;
const QString DLExportData::endOfLineHeaderIndicator_Default;
// D2L ends each data row with a "#" cell. The empty indicators add no cell because the callers
// skip blank ones.
const QString DLExportData::endOfLineIndicator_D2L = QStringLiteral("#");
const QString DLExportData::endOfLineIndicator_Blackboard;
const QString DLExportData::endOfLineIndicator_Canvas;
const QString DLExportData::endOfLineIndicator_Moodle;
const QString DLExportData::endOfLineIndicator_Sakai;
const QString DLExportData::endOfLineIndicator_Default;

namespace {

// The name as one cell in double quotes. Quotes inside the names are doubled,
// so a name holding one keeps its row whole in the LMS's CSV reader.
QString quotedName(const QString &first, const QString &last)
{
    const QString dq = QStringLiteral("\"");
    const QString ddq = QStringLiteral("\"\"");
    // For example, last Smith and first Ann give the single cell "Smith, Ann" with its quotes.
    return dq + QString(last).replace(dq, ddq) + QStringLiteral(", ") + QString(first).replace(dq, ddq) + dq;
}

// The LMS layouts but Blackboard's are written without quotes, so a cell of
// user text (a session title, an ID) is quoted here as CSV does when it holds
// a comma, a quote or a line break; numbers stay as they are.
QString userText(unsigned int type, const QString &text)
{
    return type == DLExportData::Blackboard ? text : CsvText::cell(text);
}

} // namespace

QStringList DLExportData::getLmsSpecificHeader(unsigned int type)
{
    switch (type) {
    // These are the identity column titles, in the same order per type as the cells that
    // getLmsSpecificNameSequence builds.
    case Angel: return {QStringLiteral("Name"), QStringLiteral("User ID")};
    case Blackboard:
    case Moodle: return {QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Username")};
    case Canvas:
        return {QStringLiteral("Student"), QStringLiteral("ID"), QStringLiteral("SIS User ID"),
                QStringLiteral("SIS Login ID"), QStringLiteral("Section")};
    case Desire2Learn: return {QStringLiteral("Username")};
    case Sakai: return {QStringLiteral("Student ID"), QStringLiteral("Student Name")};
    default: return {};
    }
}

QStringList DLExportData::getLmsSpecificNameSequence(unsigned int type, const QString &first, const QString &last,
                                                     const QString &studentId, const QString &secondId,
                                                     const QString &thirdId)
{
    // Each plain user-text cell passes through userText, so only Blackboard's are left raw.
    // quotedName cells are already quoted and bypass it.
    const auto text = [type](const QString &cell) { return userText(type, cell); };
    switch (type) {
    case Angel: return {quotedName(first, last), text(studentId)};
    case Canvas:
        // With the SIS option on, thirdId fills the ID column and secondId fills SIS User ID. With
        // it off, secondId is the ID and SIS User ID stays empty. Either way studentId is the SIS
        // Login ID.
        if (CanvasIdSetting::fillSISID())
            return {quotedName(first, last), text(thirdId.trimmed()), text(secondId.trimmed()), text(studentId),
                    QStringLiteral("My Course")};
        return {quotedName(first, last), text(secondId.trimmed()), QString(), text(studentId),
                QStringLiteral("My Course")};
    // Every '#' is removed from the D2L username, the same character that ends each D2L data row.
    case Desire2Learn: return {text(QString(studentId).remove(QLatin1Char('#')))};
    case Sakai: return {text(studentId), quotedName(first, last)};
    // Blackboard, Moodle and General get last, first and student ID as raw cells, matching the
    // three titles used by Blackboard and Moodle.
    default: return {last, first, studentId};
    }
}

QString DLExportData::getLmsSpecificHeaderPostFix(unsigned int type, QString points)
{
    switch (type) {
    case Desire2Learn: return headerPostFix_D2L;
    case Sakai: return headerPostFix_Sakai.arg(points);
    case Blackboard: return headerPostFix_Blackboard_Other;
    case Canvas: return headerPostFix_Canvas;
    case Moodle: return headerPostFix_Moodle;
    default: return headerPostFix_Default;
    }
}

QString DLExportData::getLmsSpecificHeaderDate(unsigned int type, QString date)
{
    // D2L dates have every '/' and ':' turned into '_', so a/b c:d becomes a_b c_d.
    if (type == Desire2Learn)
        date.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char(':'), QLatin1Char('_'));
    return date;
}

QString DLExportData::getLmsSpecificEndOfLineHeaderIndicator(unsigned int type)
{
    switch (type) {
    case Desire2Learn: return endOfLineHeaderIndicator_D2L;
    case Canvas: return endOfLineHeaderIndicator_Canvas;
    case Blackboard: return endOfLineHeaderIndicator_Blackboard;
    case Moodle: return endOfLineHeaderIndicator_Moodle;
    case Sakai: return endOfLineHeaderIndicator_Sakai;
    default: return endOfLineHeaderIndicator_Default;
    }
}

QString DLExportData::getLmsSpecificEndOfLineIndicator(unsigned int type)
{
    switch (type) {
    case Desire2Learn: return endOfLineIndicator_D2L;
    case Blackboard: return endOfLineIndicator_Blackboard;
    case Canvas: return endOfLineIndicator_Canvas;
    case Moodle: return endOfLineIndicator_Moodle;
    case Sakai: return endOfLineIndicator_Sakai;
    default: return endOfLineIndicator_Default;
    }
}

bool DLExportData::feedOutputDataForLMSExport(QMap<int, QStringList> &table, QMap<int, QStringList> &sessionTable,
                                              const QMap<int, QStringList> &chosenSessions, bool lastName,
                                              bool firstName, bool studentId, bool remoteId, int grouping,
                                              int pointsChoice)
{
    // loadLectures must have run. The header is filled first so that the data rows can start below
    // whatever keys it used. Unregistered IDs get no rows in these layouts.
    storeChoices(chosenSessions, lastName, firstName, studentId, remoteId, grouping, pointsChoice);
    const unsigned int type = lmsType();
    feedHeaderForLMSExport(type, table, sessionTable);
    feedRowsForLMSExport(type, table, sessionTable);
    return true;
}

void DLExportData::feedHeaderForLMSExport(unsigned int type, QMap<int, QStringList> &table,
                                          QMap<int, QStringList> &sessionTable)
{
    QStringList row = getLmsSpecificHeader(type);
    // This is Canvas's "Points Possible" row: a tab-led title cell and four empty quoted cells
    // under the five identity columns, then one cell per score column.
    QString pointsPossible = QStringLiteral("\tPoints Possible") + QStringLiteral(",\"\"").repeated(4);
    // Each score column adds its title, with the LMS postfix and quoted as user text, and adds its
    // points to the points row, so the two stay in step.
    const auto column = [&](const QString &title, const QString &points) {
        row << userText(type, title + getLmsSpecificHeaderPostFix(type, points));
        pointsPossible += QLatin1Char(',') + points;
    };
    if (m_grouping == 1) {
        // These hold the sums of points possible (cell 0), performance (cell 2) and participation
        // (cell 3) over the chosen sessions. Cell 1 is the name and is not summed. Sessions of 10
        // and 5 points possible give an aggregate of 15.
        double sums[4] = {0.0, 0.0, 0.0, 0.0};
        for (auto it = m_chosenSessions.constBegin(); it != m_chosenSessions.constEnd(); ++it) {
            QStringList cells;
            // A missing session yields empty cells, and value() on them gives empty text that adds
            // 0 to the sums.
            getSessionData(getSession(it.key()), cells);
            sessionTable.insert(it.key(), cells);
            for (int cell : {0, 2, 3})
                sums[cell] += cells.value(cell).toDouble();
        }
        const QString aggregate = QStringLiteral("Aggregate ");
        const auto sumText = [&](int cell) { return DLPointsData::numberText(sums[cell]); };
        switch (m_pointsChoice) {
        case 0: column(aggregate + pointsKindTitle(0), sumText(0)); break;
        case 1: column(aggregate + pointsKindTitle(1), sumText(2)); break;
        case 2: column(aggregate + pointsKindTitle(2), sumText(3)); break;
        case 3:
            column(aggregate + pointsKindTitle(1), sumText(2));
            column(aggregate + pointsKindTitle(2), sumText(3));
            break;
        default: break;
        }
    } else if (m_grouping == 0) {
        for (auto it = m_chosenSessions.constBegin(); it != m_chosenSessions.constEnd(); ++it) {
            clsSession *session = getSession(it.key());
            if (!session)
                continue;
            QStringList cells;
            getSessionData(session, cells);
            sessionTable.insert(it.key(), cells);
            const QString name = session->getSessionName();
            const QString date = getLmsSpecificHeaderDate(type, session->getSessionDate());
            const auto title = [&](int kind) { return name + QLatin1Char(' ') + pointsKindTitle(kind) + QLatin1Char(' ') + date; };
            switch (m_pointsChoice) {
            // Column points come from getSessionData: cell 0 is the total, cell 2 performance and
            // cell 3 participation.
            case 0: column(title(0), cells.at(0)); break;
            case 1: column(title(1), cells.at(2)); break;
            case 2: column(title(2), cells.at(3)); break;
            case 3:
                column(title(1), cells.at(2));
                column(title(2), cells.at(3));
                break;
            default: break;
            }
        }
    }
    // With no identity titles and no score columns, neither the header nor the points row is
    // written, so data rows start at key 0.
    if (row.isEmpty())
        return;
    const QString endOfLine = getLmsSpecificEndOfLineHeaderIndicator(type);
    // Blank indicators add no cell, so only D2L and Canvas get an extra header title.
    if (!endOfLine.trimmed().isEmpty())
        row << endOfLine;
    table.insert(0, row);
    // Only Canvas gets the points row at key 1. Its two read-only cells stand under Current Score
    // and Final Score.
    if (type != Canvas)
        return;
    pointsPossible += QStringLiteral(",(read only),(read only)");
    // KeepEmptyParts keeps a column whose points text is empty, so the row keeps one cell per
    // column.
    table.insert(1, pointsPossible.split(QLatin1Char(','), Qt::KeepEmptyParts));
}

void DLExportData::feedRowsForLMSExport(unsigned int type, QMap<int, QStringList> &table, QMap<int, QStringList> &)
{
    const QString noVote = getPointOnUIForNoVoteLmsSpecific(type, absentAsZero());
    // Rows continue after the header's keys: keys 0 and 1 for Canvas, key 0 for the others, or
    // from 0 when no header was written.
    int next = table.size();
    sortRosterRecords();
    const QString endOfLine = getLmsSpecificEndOfLineIndicator(type);
    for (const LMSEntry &entry : qAsConst(m_rosterRecords)) {
        // entry.internalId and entry.canvasId are passed as the second and third IDs, which only
        // Canvas places in its row.
        QStringList row = getLmsSpecificNameSequence(type, entry.name, entry.surname, entry.nickname,
                                                     entry.internalId, entry.canvasId);
        Voter voter{rosterName(entry), entry.nickname.toLower(), QString(), QString()};
        appendScoreCells(row, voter, noVote);
        // D2L rows end with "#" under the header's End-of-Line Indicator title, and the other
        // types add no cell.
        if (!endOfLine.trimmed().isEmpty())
            row << endOfLine;
        table.insert(next++, row);
    }
}
