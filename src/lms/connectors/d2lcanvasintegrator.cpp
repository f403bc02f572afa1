/*
 * Runs the score upload shared by the Desire2Learn and Canvas connectors as a staged state
 * machine, driven by repeated uploadGrades calls and by request replies. The first call stores the
 * score and session tables, checks that something can be sent and lets the connector list and
 * check the LMS. syncAssignmentsWithLMS then walks the score columns, sending at most one create
 * or edit and resuming from requestFinished when the reply comes. finishAssignmentStage builds the
 * queue of item ID, student and score, and stage 1 then sends one queued score per uploadGrades
 * call. m_uploadStage (2 while items are settled, 1 while scores go out), m_currentColumn and
 * m_currentUpload carry the position between calls.
 */
#include "d2lcanvasintegrator.h"

#include "gradebook/window/gradebookwindow.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QUrl>

// Keys of the per-item string maps in m_lmsAssignments, read by name matching, by the edit check
// and when items are recorded for the queue.
const QString D2LCanvasIntegrator::Properties_Assignment_Id = QStringLiteral("id");
const QString D2LCanvasIntegrator::Properties_Assignment_Name = QStringLiteral("name");
const QString D2LCanvasIntegrator::Properties_Assignment_PointsPossible = QStringLiteral("points_possible");
const QString D2LCanvasIntegrator::Request_CompletedWithBlankResponse = QStringLiteral("[]");

D2LCanvasIntegrator::D2LCanvasIntegrator(GradebookWindow *window, AdminWizardConfig config,
                                         unsigned int connectionIndex, QObject *parent)
    : LMSIntegrator(window, std::move(config), connectionIndex, parent)
{
}

const QString D2LCanvasIntegrator::processResponse(QString)
{
    return QString();
}

QList<QStringList> D2LCanvasIntegrator::processResponseForUploadScores(QString)
{
    return {};
}

QMap<QString, QString> D2LCanvasIntegrator::getRemoteRegistration()
{
    return m_remoteRegistrations;
}

// Every occurrence of a placeholder is replaced. Percent-encoding leaves only letters, digits and
// -._~ as they are, so with the pair (":id:", "a/b c") the route ".../:id:/" becomes
// ".../a%2Fb%20c/".
QString D2LCanvasIntegrator::fillRoute(QString route, const QList<QPair<QString, QString>> &values)
{
    // Outside IDs go into the path as one segment each; a signature covers the route as sent.
    for (const auto &value : values)
        route.replace(value.first, QString::fromLatin1(QUrl::toPercentEncoding(value.second)));
    return route;
}

QString D2LCanvasIntegrator::saveRoster(const QString &coursePath, const QString &fileName, const QString &text)
{
    QString outcome;
    const QString path = coursePath + QLatin1Char('/') + fileName;
    if (!writeToFile(path, text))
        outcome = rosterNotWrittenMessage(path, true);
    // The registrations are handed on whether or not the roster file was written.
    if (!m_remoteRegistrations.isEmpty())
        formatClickerRegistration(coursePath, m_remoteRegistrations);
    return outcome;
}

// Both " quiz 1 " and "QUIZ 1" become "QUIZ 1", so items match across letter case and outer
// blanks, while inner spaces still count.
QString D2LCanvasIntegrator::sameName(const QString &name)
{
    return name.trimmed().toUpper();
}

// One report row in the six-cell layout of the other reports, which put the item name, student and
// score text in the cells left empty here.
QList<QStringList> D2LCanvasIntegrator::serverErrorRows(const QString &text)
{
    return {QStringList{QStringLiteral("1"), QStringLiteral("The server returned the following error: ") + text,
                        QString(), QString(), QString(), QString()}};
}

QList<QJsonObject> D2LCanvasIntegrator::assignmentObjects(const QString &wrappedReply)
{
    // The reply arrives wrapped so that an array and a single object both sit under the same
    // member.
    const QJsonValue value =
        QJsonDocument::fromJson(wrappedReply.toUtf8()).object().value(QStringLiteral("Assignments"));
    QList<QJsonObject> objects;
    if (value.isNull())
        return objects;
    const QJsonArray array = value.toArray();
    // Anything but a non-empty array becomes a single item, and a value that is not an object
    // gives an empty one.
    if (array.isEmpty()) {
        objects.append(value.toObject());
        return objects;
    }
    for (const QJsonValue &element : array)
        objects.append(element.toObject());
    return objects;
}

QJsonArray D2LCanvasIntegrator::submissionsOfPage(const QString &page)
{
    // A page that is not one JSON array leaves the wrapper unparsable or without an array, and so
    // yields an empty array.
    const QString wrapped = QStringLiteral("{\"Submission\":") + page + QLatin1Char('}');
    return QJsonDocument::fromJson(wrapped.toUtf8()).object().value(QStringLiteral("Submission")).toArray();
}

QString D2LCanvasIntegrator::columnName(int column)
{
    // Row 0 of the score table holds the column headers, and each header cell is looked up in the
    // session table. A column past the header row's end reads as an empty header.
    return fetchSessionName(m_scoreTable.value(0).value(column).trimmed(), m_sessionTable).trimmed();
}

double D2LCanvasIntegrator::columnPoints(int column)
{
    return readScore(fetchSessionPointsPossible(m_scoreTable.value(0).value(column).trimmed(), m_sessionTable));
}

QString D2LCanvasIntegrator::refuse(const QList<QStringList> &rows)
{
    // Once halted, the next uploadGrades call ends the upload at once.
    m_uploadHalted = true;
    emit on_completedGradesUpload(rows);
    return ErrorUploadScore_ExistAssignment;
}

const QString D2LCanvasIntegrator::uploadGrades(QMap<int, QStringList> scoreTable,
                                                QMap<int, QStringList> sessionTable, QString courseId,
                                                int &position, int, bool)
{
    // The refused upload is closed: position jumps to the score table's size and no rows are
    // reported.
    if (m_uploadHalted) {
        position = scoreTable.size();
        emit on_completedGradesUpload({});
        return QString();
    }
    // Stage 1 sends one queued score per call. Position advances by m_progressStep so that it
    // spans the row count: 30 rows and 60 queued scores give a step of 0.5, so position reads 0,
    // 1, 1, 2 and so on up to 30. Without a step it simply counts calls.
    if (m_uploadStage == 1) {
        if (m_currentUpload < m_scoreUploads.size()) {
            handleScoreUpload();
            if (m_progressStep > 0) {
                m_progressTotal += m_progressStep;
                position = int(m_progressTotal);
            } else {
                ++position;
            }
            ++m_currentUpload;
            return QString();
        }
        // Past the last queued score, position goes one beyond the stored table's row count and an
        // empty report marks the end.
        position = m_scoreTable.size() + 1;
        emit on_completedGradesUpload({});
        return QString();
    }
    // Any stage other than 1 starts a new upload from position 0.
    position = 0;
    forgetEarlierUpload();
    m_scoreTable = scoreTable;
    m_sessionTable = sessionTable;
    m_uploadCourseId = courseId;
    // A table without any column beyond the identity cells has nothing to upload.
    if (m_scoreTable.value(0).size() <= 4 || checkDataToUpload() != Upload_DataCheck_Success) {
        emit on_noScoresToUpload();
        return QString();
    }
    QString result;
    // When the connector's checks refuse, their text is returned and no LMS item is touched.
    if (!prepareUpload(result))
        return result;
    // Columns 0 to 3 are identity cells, and column 2 is the student ID that the queue sends.
    // Scores start at column 4.
    m_currentColumn = 4;
    syncAssignmentsWithLMS();
    return QString();
}

int D2LCanvasIntegrator::checkDataToUpload()
{
    // The gradebook window decides whether blank and zero cells count; without a window neither
    // does.
    const bool zeroAsZero = m_gradebookWindow && m_gradebookWindow->getUploadZeroAsZero();
    const bool absentAsZero = m_gradebookWindow && m_gradebookWindow->getUploadAbsentAsZero();
    for (auto row = m_scoreTable.constBegin(); row != m_scoreTable.constEnd(); ++row) {
        // Row 0 is the header. The first score cell that counts in a qualifying row ends the scan
        // with success.
        if (row.key() <= 0 || !isQualifying(row.value()))
            continue;
        for (int column = 4; column < row.value().size(); ++column)
            if (cellCounts(row.value().at(column), absentAsZero, zeroAsZero))
                return Upload_DataCheck_Success;
    }
    return Upload_DataCheck_NoStudentRegistered;
}

QList<QStringList> D2LCanvasIntegrator::pointsPossibleRows(const QHash<QString, QHash<QString, QString>> &assignments,
                                                           int column)
{
    QList<QStringList> rows;
    const QString name = columnName(column);
    const double points = columnPoints(column);
    for (auto entry = assignments.constBegin(); entry != assignments.constEnd(); ++entry) {
        if (sameName(entry.value().value(Properties_Assignment_Name)) != sameName(name))
            continue;
        // Example: an LMS item asking 20 points for a column that uploads 10 gives a row, while 10
        // against 10 gives none.
        const double lmsPoints = readScore(entry.value().value(Properties_Assignment_PointsPossible));
        // Every item of the name is checked, as any of them may be the one the walk takes.
        if (lmsPoints <= points)
            continue;
        rows.append({QStringLiteral("1"), ErrorReporting_PointsPossible,
                     QStringLiteral("Possible Points in LMS:") + writeScore(lmsPoints) +
                         QStringLiteral(", Possible points uploaded: ") + writeScore(points),
                     name, QString(), QString()});
    }
    return rows;
}

QList<QStringList> D2LCanvasIntegrator::verifyExistingSubmissions(QHash<QString, QHash<QString, double>> existing)
{
    QList<QStringList> rows;
    // There is nothing to compare without LMS items, LMS grades or scores.
    if (m_lmsAssignments.isEmpty() || existing.isEmpty() || m_scoreTable.isEmpty())
        return rows;
    const bool zeroAsZero = m_gradebookWindow && m_gradebookWindow->getUploadZeroAsZero();
    const bool absentAsZero = m_gradebookWindow && m_gradebookWindow->getUploadAbsentAsZero();
    for (int column = 4; column < m_scoreTable.value(0).size(); ++column) {
        const QString name = columnName(column);
        for (auto row = m_scoreTable.constBegin(); row != m_scoreTable.constEnd(); ++row) {
            if (row.key() <= 0 || !isQualifying(row.value()))
                continue;
            // Only cells that will be queued are checked, at the value they go out with.
            const QString cell = row.value().value(column);
            const QString toSend = cellToSend(cell, absentAsZero, zeroAsZero);
            if (toSend.isNull())
                continue;
            // Column 2 holds the student ID that keys the inner maps of `existing`, the same ID
            // the queue sends.
            const QString student = row.value().value(2).trimmed();
            // The score as the request carries it, six significant digits.
            const double sent = QString::number(readScore(toSend), 'g', 6).toDouble();
            // Every item of the column's name that has known grades is compared, so one cell can
            // give several rows.
            for (auto entry = m_lmsAssignments.constBegin(); entry != m_lmsAssignments.constEnd(); ++entry) {
                if (sameName(entry.value().value(Properties_Assignment_Name)) != sameName(name))
                    continue;
                const QString id = entry.value().value(Properties_Assignment_Id).trimmed();
                if (id.isEmpty() || !existing.contains(id))
                    continue;
                // A student the LMS holds no score for reads as 0. Example: LMS 9 against a sent
                // 8.5 gives a row; 8.5 against 8.5 gives none.
                const double stored = existing.value(id).value(student, 0);
                if (stored > sent)
                    rows.append({QStringLiteral("1"), ErrorReporting_ScoreLessThanExistingScore,
                                 QStringLiteral("LMS Score: ") + QString::number(stored, 'g', 6), name, student,
                                 QStringLiteral("Tallyo score: ") + cell.trimmed()});
            }
        }
    }
    return rows;
}

bool D2LCanvasIntegrator::needsEdit(const QHash<QString, QString> &record, double points) const
{
    // Example: uploading 10 against an item of 8 needs an edit, while 8 against 10 does not; that
    // reverse case is the one pointsPossibleRows reports.
    return points > readScore(record.value(Properties_Assignment_PointsPossible));
}

void D2LCanvasIntegrator::syncAssignmentsWithLMS()
{
    // Stage 2 tells requestFinished that a reply settles an item of this walk.
    m_uploadStage = 2;
    const int columns = m_scoreTable.value(0).size();
    while (m_currentColumn < columns) {
        // The progress text pairs the current column index with the count of LMS items.
        emit on_CustomMessage(syncingTitle(),
                              QStringLiteral("%1 Of %2").arg(m_currentColumn).arg(m_lmsAssignments.size()));
        const QString name = columnName(m_currentColumn);
        const double points = columnPoints(m_currentColumn);
        const QHash<QString, QString> *match = nullptr;
        // The first item of the name in hash order is taken, so with duplicate names which one is
        // taken is not fixed.
        for (auto entry = m_lmsAssignments.constBegin(); entry != m_lmsAssignments.constEnd(); ++entry) {
            if (sameName(entry.value().value(Properties_Assignment_Name)) == sameName(name)) {
                match = &entry.value();
                break;
            }
        }
        // Without a match the item is created and the walk pauses; requestFinished records the
        // reply and resumes at the next column.
        if (!match) {
            createAssignment(name, m_uploadCourseId, writeScore(points));
            return;
        }
        if (needsEdit(*match, points)) {
            editAssignment(name, writeScore(points), match->value(Properties_Assignment_Id).trimmed());
            return;
        }
        // A matching item that needs no change is recorded by ID for formatDataForUpload.
        m_uploadAssignments.insert(match->value(Properties_Assignment_Id).trimmed(),
                                   match->value(Properties_Assignment_Name).trimmed());
        ++m_currentColumn;
    }
    finishAssignmentStage();
}

void D2LCanvasIntegrator::finishAssignmentStage()
{
    formatDataForUpload();
    if (m_scoreUploads.isEmpty()) {
        emit on_noScoresToUpload();
        return;
    }
    // Stage 1 and a fresh index make the following uploadGrades calls send the queue, and the
    // empty report tells the caller the items are settled.
    m_uploadStage = 1;
    m_currentUpload = 0;
    emit on_completedGradesUpload({});
}

void D2LCanvasIntegrator::formatDataForUpload()
{
    // The queue and progress are rebuilt from scratch, so a repeated call does not duplicate
    // scores.
    m_scoreUploads.clear();
    m_progressTotal = 0;
    m_progressStep = 0;
    const bool zeroAsZero = m_gradebookWindow && m_gradebookWindow->getUploadZeroAsZero();
    const bool absentAsZero = m_gradebookWindow && m_gradebookWindow->getUploadAbsentAsZero();
    for (auto row = m_scoreTable.constBegin(); row != m_scoreTable.constEnd(); ++row) {
        if (row.key() <= 0 || !isQualifying(row.value()))
            continue;
        const QStringList cells = row.value();
        for (int column = 4; column < cells.size(); ++column) {
            const QString name = sameName(columnName(column));
            QString id;
            // A column's item ID is the first recorded item of the same name, and columns without
            // one are left out.
            for (auto entry = m_uploadAssignments.constBegin(); entry != m_uploadAssignments.constEnd(); ++entry) {
                if (sameName(entry.value()) == name) {
                    id = entry.key().trimmed();
                    break;
                }
            }
            if (id.isEmpty())
                continue;
            // A null text means the cell is not sent under the blank and zero settings.
            const QString score = cellToSend(cells.at(column), absentAsZero, zeroAsZero);
            if (score.isNull())
                continue;
            // Each entry is item ID, student ID and score, in the order handleScoreUpload reads
            // them.
            m_scoreUploads.append({id, cells.value(2).trimmed(), score});
        }
    }
    if (!m_scoreUploads.isEmpty())
        m_progressStep = double(m_scoreTable.size()) / double(m_scoreUploads.size());
}

void D2LCanvasIntegrator::handleScoreUpload()
{
    // Reads the entry at m_currentUpload; uploadGrades advances the index after this call.
    const QStringList entry = m_scoreUploads.value(m_currentUpload);
    uploadStudentScore(entry.value(0).trimmed(), entry.value(1).trimmed(), entry.value(2).trimmed());
}

void D2LCanvasIntegrator::requestFinished(QString reply)
{
    // A reply that is just "Created", in any letter case, is reported as a server error row that
    // carries the reply.
    if (reply.trimmed().compare(QLatin1String("Created"), Qt::CaseInsensitive) == 0) {
        emit on_completedGradesUpload(serverErrorRows(reply));
        return;
    }
    // In stage 1 each reply is answered with an empty report, which lets the next score go.
    if (m_uploadStage == 1) {
        emit on_completedGradesUpload({});
        return;
    }
    if (m_uploadStage != 2)
        return;
    // Wrapping under "Assignments" lets the connector read one object or an array alike.
    takeSettledAssignment(QStringLiteral("{\"Assignments\":") + reply + QLatin1Char('}'));
    ++m_currentColumn;
    if (m_currentColumn < m_scoreTable.value(0).size()) {
        syncAssignmentsWithLMS();
        return;
    }
    // After the last reply the stage is the score stage even when the queue comes out empty.
    m_uploadStage = 1;
    finishAssignmentStage();
}

void D2LCanvasIntegrator::requestFinishedWithErr(QNetworkReply::NetworkError errorCode, QString errorText)
{
    // Errors that arrive outside stages 1 and 2 are dropped.
    if (m_uploadStage == 1 || m_uploadStage == 2)
        requestFinishedWithErrForUploadScores(errorCode, errorText);
}

void D2LCanvasIntegrator::requestFinishedWithErrForUploadScores(QNetworkReply::NetworkError errorCode,
                                                                QString errorText)
{
    // Example: "Error transferring ... - server replied: Forbidden" is shortened to "server
    // replied: Forbidden", and text without that phrase passes whole.
    const int at = errorText.indexOf(QStringLiteral("server replied"));
    emit on_errReturnedGradesUpload(errorCode, at >= 0 ? errorText.mid(at) : errorText);
}
