#include "canvasintegrator.h"

#include "export/dlexportdata.h"
#include "gradebook/window/gradebookwindow.h"
#include "platform/loghandlers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

namespace {
const QString kServerError = QStringLiteral("The server returned the following error: ");
const char *const kSyncing = QT_TRANSLATE_NOOP("CanvasIntegrator", "Syncing assignments with Canvas");
const char *const kFetching = QT_TRANSLATE_NOOP("CanvasIntegrator", "Fetching Assignments from server");
const char *const kProcessing = QT_TRANSLATE_NOOP("CanvasIntegrator", "Processing Assignments");
const char *const kVerifying = QT_TRANSLATE_NOOP("CanvasIntegrator", "Verifying Assignments");

QString sameName(const QString &name)
{
    return name.trimmed().toUpper();
}

// Points in the one number form of the upload tables: two decimals, decimal point.
QString pointsText(double points)
{
    return QString::number(points, 'f', 2);
}

QString encoded(const QString &text)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(text));
}
} // namespace




QString CanvasIntegrator::scoreText(const QString &score)
{
    return QString::number(readScore(score.trimmed()), 'g', 6);
}

QString CanvasIntegrator::columnName(int column)
{
    return fetchSessionName(m_scoreTable.value(0).value(column).trimmed(), m_sessionTable).trimmed();
}

double CanvasIntegrator::columnPoints(int column)
{
    return readScore(fetchSessionPointsPossible(m_scoreTable.value(0).value(column).trimmed(), m_sessionTable));
}

void CanvasIntegrator::refuse(const QList<QStringList> &rows)
{
    m_uploadFailed = true;
    m_uploadHalted = true;
    emit on_completedGradesUpload(rows);
}

QList<QStringList> CanvasIntegrator::failureRows(const Pages &pages) const
{
    const QString text = pages.noReply ? noReplyMessage() : pages.failedStatus;
    return {QStringList{QStringLiteral("1"), kServerError + text, QString(), QString(), QString(), QString()}};
}

const QString CanvasIntegrator::uploadGrades(QMap<int, QStringList> scoreTable, QMap<int, QStringList> sessionTable,
                                             QString courseId, int &position, int, bool)
{
    if (m_uploadHalted) {
        m_uploadFailed = false;
        position = scoreTable.size();
        emit on_completedGradesUpload({});
        return QString();
    }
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
        position = m_scoreTable.size() + 1;
        emit on_completedGradesUpload({});
        return QString();
    }
    position = 0;
    m_scoreTable = scoreTable;
    m_sessionTable = sessionTable;
    m_uploadCourseId = courseId;
    // A table without any column beyond the identity cells has nothing to upload.
    if (m_scoreTable.value(0).size() <= 4 || checkDataToUpload() != Upload_DataCheck_Success) {
        emit on_noScoresToUpload();
        return QString();
    }
    const QPointer<CanvasIntegrator> self(this);
    if (!getExistingAssignmentsFromServer() || !self)
        return QString();
    QList<QStringList> rows = verifyExistAssignments(m_lmsAssignments);
    if (!rows.isEmpty()) {
        refuse(rows);
        return ErrorUploadScore_ExistAssignment;
    }
    QStringList pages;
    const bool fetched = getAllSubmission(pages);
    if (!self)
        return QString();
    if (!fetched)
        return ErrorUploadScore_ExistAssignment;
    if (!pages.isEmpty()) {
        rows = verifyExistingSubmissions(formatAllSubmission(pages));
        if (!rows.isEmpty()) {
            refuse(rows);
            return ErrorUploadScore_ExistAssignment;
        }
    }
    m_currentColumn = 4;
    syncAssignmentsWithLMS();
    return QString();
}

int CanvasIntegrator::checkDataToUpload()
{
    const bool zeroAsZero = m_gradebookWindow && m_gradebookWindow->getUploadZeroAsZero();
    const bool absentAsZero = m_gradebookWindow && m_gradebookWindow->getUploadAbsentAsZero();
    for (auto row = m_scoreTable.constBegin(); row != m_scoreTable.constEnd(); ++row) {
        if (row.key() <= 0 || !isQualifying(row.value()))
            continue;
        for (int column = 4; column < row.value().size(); ++column)
            if (cellCounts(row.value().at(column), absentAsZero, zeroAsZero))
                return Upload_DataCheck_Success;
    }
    return Upload_DataCheck_NoStudentRegistered;
}

void CanvasIntegrator::handleScoreUpload()
{
    const QStringList entry = m_scoreUploads.value(m_currentUpload);
    uploadStudentScore(entry.value(0).trimmed(), entry.value(1).trimmed(), entry.value(2).trimmed());
}

bool CanvasIntegrator::getExistingAssignmentsFromServer()
{
    HttpCommunication http;
    prepare(http);
    const QPointer<CanvasIntegrator> self(this);
    const QString route =
        endpointUrl(fillRoute(EndPoint_getAssignmentList, {{QStringLiteral(":courseid:"), m_uploadCourseId}}));
    QStringList bodies;
    for (int column = 4; column < m_scoreTable.value(0).size(); ++column) {
        if (m_gradebookWindow)
            m_gradebookWindow->updateStatusBar(tr(kFetching), QString(), GradebookWindow::StatusBarMessageTimeout);
        if (!self)
            return false;
        const QString url = route + QStringLiteral("?search_term=") + encoded(columnName(column));
        const Pages pages = fetchPages(http, url, false);
        if (!self)
            return false;
        TYO7_DEBUG() << "assignment search status" << pages.failedStatus;
        // A search that failed in any way would let a second assignment of the name be created.
        if (pages.firstFailed || pages.laterFailed) {
            refuse(failureRows(pages));
            return false;
        }
        bodies += pages.bodies;
    }
    m_lmsAssignments.clear();
    for (const QString &body : bodies) {
        if (body.trimmed().isEmpty() || body.trimmed() == Request_CompletedWithBlankResponse)
            continue;
        const QHash<QString, QHash<QString, QString>> found =
            getAssignmentList(QStringLiteral("{\"Assignments\":") + body + QLatin1Char('}'));
        if (m_gradebookWindow)
            m_gradebookWindow->updateStatusBar(tr(kProcessing), QString(), GradebookWindow::StatusBarMessageTimeout);
        if (!self)
            return false;
        for (auto entry = found.constBegin(); entry != found.constEnd(); ++entry)
            m_lmsAssignments.insert(entry.key(), entry.value());
    }
    return true;
}

QHash<QString, QHash<QString, QString>> CanvasIntegrator::getAssignmentList(QString text) const
{
    QHash<QString, QHash<QString, QString>> table;
    const QJsonValue value = QJsonDocument::fromJson(text.toUtf8()).object().value(QStringLiteral("Assignments"));
    if (value.isNull())
        return table;
    QList<QJsonObject> objects;
    const QJsonArray array = value.toArray();
    if (!array.isEmpty()) {
        for (const QJsonValue &element : array)
            objects.append(element.toObject());
    } else {
        objects.append(value.toObject());
    }
    for (const QJsonObject &object : objects) {
        QHash<QString, QString> record;
        const QJsonValue name = object.value(Properties_Assignment_Name);
        record.insert(Properties_Assignment_Id, canvasId(object.value(Properties_Assignment_Id)));
        record.insert(Properties_Assignment_Name, name.isString() ? name.toString().trimmed() : QString());
        record.insert(Properties_Assignment_PointsPossible,
                      pointsText(object.value(Properties_Assignment_PointsPossible).toDouble(0)));
        record.insert(Properties_Assignment_Published, object.value(Properties_Assignment_Published).toBool(false)
                                                           ? QStringLiteral("true")
                                                           : QStringLiteral("false"));
        table.insert(record.value(Properties_Assignment_Name), record);
    }
    return table;
}

QList<QStringList> CanvasIntegrator::verifyExistAssignments(QHash<QString, QHash<QString, QString>> assignments)
{
    QList<QStringList> rows;
    const int columns = m_scoreTable.value(0).size();
    for (int column = 4; column < columns; ++column) {
        if (m_gradebookWindow)
            m_gradebookWindow->updateStatusBar(tr(kVerifying), QStringLiteral("%1 Of %2").arg(column).arg(columns),
                                               GradebookWindow::StatusBarMessageTimeout);
        const QString name = columnName(column);
        const double points = columnPoints(column);
        for (auto entry = assignments.constBegin(); entry != assignments.constEnd(); ++entry) {
            if (sameName(entry.value().value(Properties_Assignment_Name)) != sameName(name))
                continue;
            const double lmsPoints = readScore(entry.value().value(Properties_Assignment_PointsPossible));
            // Every assignment of the name is checked, as any of them may be the one the walk takes.
            if (lmsPoints <= points)
                continue;
            rows.append({QStringLiteral("1"), ErrorReporting_PointsPossible,
                         QStringLiteral("Possible Points in LMS:") + pointsText(lmsPoints) +
                             QStringLiteral(", Possible points uploaded: ") + pointsText(points),
                         name, QString(), QString()});
        }
    }
    return rows;
}

void CanvasIntegrator::syncAssignmentsWithLMS()
{
    m_uploadStage = 2;
    const int columns = m_scoreTable.value(0).size();
    while (m_currentColumn < columns) {
        emit on_CustomMessage(tr(kSyncing),
                              QStringLiteral("%1 Of %2").arg(m_currentColumn).arg(m_lmsAssignments.size()));
        const QString name = columnName(m_currentColumn);
        const double points = columnPoints(m_currentColumn);
        const QHash<QString, QString> *match = nullptr;
        for (auto entry = m_lmsAssignments.constBegin(); entry != m_lmsAssignments.constEnd(); ++entry) {
            if (sameName(entry.value().value(Properties_Assignment_Name)) == sameName(name)) {
                match = &entry.value();
                break;
            }
        }
        if (!match) {
            createAssignment(name, m_uploadCourseId, pointsText(points));
            return;
        }
        const bool unpublished =
            match->value(Properties_Assignment_Published).trimmed().toUpper() == QLatin1String("FALSE");
        if (points > readScore(match->value(Properties_Assignment_PointsPossible)) || unpublished) {
            editAssignment(name, pointsText(points), match->value(Properties_Assignment_Id).trimmed());
            return;
        }
        m_uploadAssignments.insert(match->value(Properties_Assignment_Id).trimmed(),
                                   match->value(Properties_Assignment_Name).trimmed());
        ++m_currentColumn;
    }
    finishAssignmentStage();
}

void CanvasIntegrator::finishAssignmentStage()
{
    m_uploadStage = 1;
    formatDataForUpload();
    if (m_scoreUploads.isEmpty()) {
        emit on_noScoresToUpload();
        return;
    }
    m_currentUpload = 0;
    emit on_completedGradesUpload({});
}

QMap<QString, QString> CanvasIntegrator::assignmentFields(const QString &name, const QString &points,
                                                          bool create) const
{
    QMap<QString, QString> fields{
        {QStringLiteral("assignment[description]"), UploadXml_UserElement_LineItem_Category_DefaultValue},
        {QStringLiteral("assignment[grading_type]"), QStringLiteral("points")},
        {QStringLiteral("assignment[name]"), name.trimmed()},
        {QStringLiteral("assignment[points_possible]"), QString::number(readScore(points), 'g', 6)},
        {QStringLiteral("assignment[published]"), LMS_Properties_Assignment_Publish},
        {QStringLiteral("assignment[unpublishable]"), LMS_Properties_Assignment_unPublishable},
    };
    if (create && m_uploadToSection && !m_sectionId.trimmed().isEmpty())
        fields.insert(QStringLiteral("assignment[assignment_overrides][course_section_id]"), m_sectionId.trimmed());
    return fields;
}

void CanvasIntegrator::createAssignment(QString name, QString courseId, QString pointsPossible)
{
    const QString url = endpointUrl(fillRoute(EndPoint_CreateAssignment, {{QStringLiteral(":courseid:"), courseId}}));
    const QMap<QString, QString> fields = assignmentFields(name, pointsPossible, true);
    TYO7_DEBUG() << "create assignment" << fields;
    prepare(m_http);
    m_http.post(url, fields, QString(), this);
}

void CanvasIntegrator::editAssignment(QString name, QString pointsPossible, QString id)
{
    const QString url = endpointUrl(fillRoute(
        EndPoint_EditAssignment, {{QStringLiteral(":courseid:"), m_uploadCourseId}, {QStringLiteral(":id:"), id}}));
    const QMap<QString, QString> fields = assignmentFields(name, pointsPossible, false);
    TYO7_DEBUG() << "edit assignment" << fields;
    m_http.put(url, m_accessToken, fields, QString(), this);
}

void CanvasIntegrator::formatDataForUpload()
{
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
            for (auto entry = m_uploadAssignments.constBegin(); entry != m_uploadAssignments.constEnd(); ++entry) {
                if (sameName(entry.value()) == name) {
                    id = entry.key().trimmed();
                    break;
                }
            }
            if (id.isEmpty())
                continue;
            const QString score = cellToSend(cells.at(column), absentAsZero, zeroAsZero);
            if (score.isNull())
                continue;
            m_scoreUploads.append({id, cells.value(2).trimmed(), score});
        }
    }
    if (!m_scoreUploads.isEmpty())
        m_progressStep = double(m_scoreTable.size()) / double(m_scoreUploads.size());
}

bool CanvasIntegrator::getAllSubmission(QStringList &pages)
{
    const QString route =
        m_uploadToSection
            ? fillRoute(EndPoint_getSubmissionForSection, {{QStringLiteral("{0}"), m_sectionId.trimmed()}})
            : fillRoute(EndPoint_getSubmissionForClass, {{QStringLiteral(":courseid:"), m_uploadCourseId}});
    QStringList ids;
    for (auto entry = m_lmsAssignments.constBegin(); entry != m_lmsAssignments.constEnd(); ++entry)
        ids.append(entry.value().value(Properties_Assignment_Id));
    bool anyId = false;
    for (const QString &id : ids)
        anyId = anyId || !id.trimmed().isEmpty();
    if (!anyId)
        return true;
    HttpCommunication http;
    prepare(http);
    const QPointer<CanvasIntegrator> self(this);
    for (const QString &id : ids) {
        const QString url = endpointUrl(route) + QStringLiteral("?student_ids=all&assignment_ids=") + encoded(id);
        const Pages fetched = fetchPages(http, url, false, {}, {}, {}, true);
        if (!self)
            return false;
        // Unchecked stored scores could be lowered by the upload.
        if (fetched.firstFailed || fetched.laterFailed) {
            refuse(failureRows(fetched));
            return false;
        }
        pages += fetched.bodies;
    }
    return true;
}

QHash<QString, QHash<QString, double>> CanvasIntegrator::formatAllSubmission(QStringList pages) const
{
    QHash<QString, QHash<QString, double>> existing;
    for (const QString &page : pages) {
        const QJsonValue value = QJsonDocument::fromJson((QStringLiteral("{\"Submission\":") + page +
                                                          QLatin1Char('}')).toUtf8())
                                     .object()
                                     .value(QStringLiteral("Submission"));
        if (value.isNull())
            continue;
        for (const QJsonValue &element : value.toArray()) {
            const QJsonObject submission = element.toObject();
            const QString assignment = canvasId(submission.value(QStringLiteral("assignment_id")));
            const QString user = canvasId(submission.value(QStringLiteral("user_id")));
            existing[assignment].insert(user, submission.value(QStringLiteral("score")).toDouble(0));
        }
    }
    return existing;
}

QList<QStringList> CanvasIntegrator::verifyExistingSubmissions(QHash<QString, QHash<QString, double>> existing)
{
    QList<QStringList> rows;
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
            const QString student = row.value().value(2).trimmed();
            const double sent = readScore(scoreText(toSend));
            for (auto entry = m_lmsAssignments.constBegin(); entry != m_lmsAssignments.constEnd(); ++entry) {
                if (sameName(entry.value().value(Properties_Assignment_Name)) != sameName(name))
                    continue;
                const QString id = entry.value().value(Properties_Assignment_Id).trimmed();
                if (id.isEmpty() || !existing.contains(id))
                    continue;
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

void CanvasIntegrator::uploadStudentScore(QString assignmentId, QString studentId, QString score)
{
    const QString route =
        m_uploadToSection
            ? fillRoute(EndPoint_uploadStudentScoreToSection, {{QStringLiteral("{0}"), m_sectionId.trimmed()}})
            : fillRoute(EndPoint_uploadStudentScore, {{QStringLiteral(":courseid:"), m_uploadCourseId}});
    const QString url = endpointUrl(fillRoute(route, {{QStringLiteral(":assignmentid:"), assignmentId},
                                                      {QStringLiteral(":studentid:"), studentId}}));
    const QMap<QString, QString> fields{
        {QStringLiteral("comment[text_comment]"), UploadXml_UserElement_LineItem_Category_DefaultValue},
        {QStringLiteral("submission[posted_grade]"), scoreText(score)},
    };
    m_http.put(url, m_accessToken, fields, QString(), this);
}

void CanvasIntegrator::recordAssignment(const QHash<QString, QString> &record)
{
    m_uploadAssignments.insert(record.value(Properties_Assignment_Id).trimmed(),
                               record.value(Properties_Assignment_Name));
    // A second column of the same name then uses this assignment instead of creating another.
    m_lmsAssignments.insert(record.value(Properties_Assignment_Name), record);
}

void CanvasIntegrator::requestFinished(QString reply)
{
    if (reply.trimmed().compare(QLatin1String("Created"), Qt::CaseInsensitive) == 0) {
        m_uploadFailed = true;
        emit on_completedGradesUpload(
            {QStringList{QStringLiteral("1"), kServerError + reply, QString(), QString(), QString(), QString()}});
        return;
    }
    if (m_uploadStage == 1) {
        emit on_completedGradesUpload({});
        return;
    }
    if (m_uploadStage != 2)
        return;
    const QHash<QString, QHash<QString, QString>> records =
        getAssignmentList(QStringLiteral("{\"Assignments\":") + reply + QLatin1Char('}'));
    for (const auto &record : records)
        recordAssignment(record);
    ++m_currentColumn;
    if (m_currentColumn < m_scoreTable.value(0).size()) {
        syncAssignmentsWithLMS();
        return;
    }
    finishAssignmentStage();
}

void CanvasIntegrator::requestFinishedWithErr(QNetworkReply::NetworkError errorCode, QString errorText)
{
    if (m_uploadStage == 1 || m_uploadStage == 2)
        requestFinishedWithErrForUploadScores(errorCode, errorText);
}

void CanvasIntegrator::requestFinishedWithErrForUploadScores(QNetworkReply::NetworkError errorCode,
                                                             QString errorText)
{
    const int at = errorText.indexOf(QStringLiteral("server replied"));
    emit on_errReturnedGradesUpload(errorCode, at >= 0 ? errorText.mid(at) : errorText);
}
