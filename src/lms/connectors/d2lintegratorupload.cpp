#include "d2lintegrator.h"

#include "export/dlexportdata.h"
#include "gradebook/window/gradebookwindow.h"
#include "platform/loghandlers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {
const QString kServerError = QStringLiteral("The server returned the following error: ");
const char *const kSyncing = QT_TRANSLATE_NOOP("D2LIntegrator", "Syncing assignments with Desire2Learn");

QString jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    const QString quoted = QString::fromUtf8(array.constData(), array.size());
    return quoted.mid(2, quoted.size() - 4);
}

QString sameName(const QString &name)
{
    return name.trimmed().toUpper();
}
} // namespace

QString D2LIntegrator::assignmentBody(const QString &name, double points)
{
    QString body = JSON_Template_Assignment;
    body.replace(QStringLiteral(":name:"), jsonString(name.trimmed()));
    body.replace(QStringLiteral(":points:"), QString::number(points, 'g', 6));
    body.replace(QStringLiteral(":description:"), UploadXml_UserElement_LineItem_Category_DefaultValue);
    return body;
}

QString D2LIntegrator::scoreBody(double score)
{
    QString body = JSON_Template_Score;
    body.replace(QStringLiteral(":score:"), QString::number(score, 'g', 6));
    return body;
}




QString D2LIntegrator::columnName(int column) const
{
    return const_cast<D2LIntegrator *>(this)->fetchSessionName(m_scoreTable.value(0).value(column), m_sessionTable);
}

double D2LIntegrator::columnPoints(int column) const
{
    return readScore(const_cast<D2LIntegrator *>(this)->fetchSessionPointsPossible(
        m_scoreTable.value(0).value(column).trimmed(), m_sessionTable));
}

QList<QStringList> D2LIntegrator::refusalRows(const PageResult &result) const
{
    const QString text = result.noReply ? noReplyMessage()
                                        : QStringLiteral("%1 %2").arg(result.status).arg(result.reason).trimmed();
    return {QStringList{QStringLiteral("1"), kServerError + text, QString(), QString(), QString(), QString()}};
}

const QString D2LIntegrator::uploadGrades(QMap<int, QStringList> scoreTable, QMap<int, QStringList> sessionTable,
                                          QString courseId, int &position, int, bool)
{
    if (m_uploadHalted) {
        position = scoreTable.size();
        emit on_completedGradesUpload({});
        return QString();
    }
    if (m_uploadStage == 1) {
        if (m_currentUpload < m_scoreUploads.size()) {
            handleScoreUpload();
            m_progressTotal += m_progressStep;
            position = int(m_progressTotal);
            ++m_currentUpload;
            return QString();
        }
        position = m_scoreTable.size() + 1;
        emit on_completedGradesUpload({});
        return QString();
    }
    position = 0;
    m_lmsScores.clear();
    m_lmsAssignments.clear();
    m_uploadAssignments.clear();
    m_scoreUploads.clear();
    m_scoreTable = scoreTable;
    m_sessionTable = sessionTable;
    m_uploadCourseId = courseId;
    if (checkDataToUpload() != Upload_DataCheck_Success) {
        emit on_noScoresToUpload();
        return QString();
    }
    const auto refuse = [this](const QList<QStringList> &rows) {
        m_uploadHalted = true;
        emit on_completedGradesUpload(rows);
        return ErrorUploadScore_ExistAssignment;
    };
    const std::shared_ptr<bool> alive = m_alive;
    if (!getExistingAssignmentsFromServer())
        return *alive ? refuse(m_pendingRefusal) : QString();
    if (!*alive)
        return QString();
    QList<QStringList> rows = verifyExistingAssignments();
    if (!rows.isEmpty())
        return refuse(rows);
    if (!getAllSubmissions())
        return *alive ? refuse(m_pendingRefusal) : QString();
    if (!*alive)
        return QString();
    rows = verifyExistingSubmissions();
    if (!rows.isEmpty())
        return refuse(rows);
    m_currentColumn = 4;
    syncAssignmentsWithLMS();
    return QString();
}

int D2LIntegrator::checkDataToUpload()
{
    const bool zeroAsZero = m_gradebookWindow && m_gradebookWindow->getUploadZeroAsZero();
    const bool absentAsZero = m_gradebookWindow && m_gradebookWindow->getUploadAbsentAsZero();
    for (auto row = m_scoreTable.constBegin(); row != m_scoreTable.constEnd(); ++row) {
        if (row.key() <= 0 || !isQualifying(row.value()))
            continue;
        for (int column = 4; column < row.value().size(); ++column) {
            if (cellCounts(row.value().at(column), absentAsZero, zeroAsZero))
                return Upload_DataCheck_Success;
        }
    }
    return Upload_DataCheck_NoStudentRegistered;
}

void D2LIntegrator::syncAssignmentsWithLMS()
{
    m_uploadStage = 2;
    const int columns = m_scoreTable.value(0).size();
    while (m_currentColumn < columns) {
        emit on_CustomMessage(tr(kSyncing), QStringLiteral("%1 Of %2").arg(m_currentColumn).arg(m_lmsAssignments.size()));
        const QString name = columnName(m_currentColumn);
        const double points = columnPoints(m_currentColumn);
        const QHash<QString, QString> *match = nullptr;
        for (auto record = m_lmsAssignments.constBegin(); record != m_lmsAssignments.constEnd(); ++record) {
            if (sameName(record.value().value(Properties_Assignment_Name)) == sameName(name)) {
                match = &record.value();
                break;
            }
        }
        if (!match) {
            createAssignment(name.trimmed(), m_uploadCourseId, writeScore(points));
            return;
        }
        if (readScore(match->value(Properties_Assignment_PointsPossible)) < points) {
            editAssignment(name.trimmed(), writeScore(points), match->value(Properties_Assignment_Id).trimmed());
            return;
        }
        m_uploadAssignments.insert(match->value(Properties_Assignment_Id).trimmed(),
                                   match->value(Properties_Assignment_Name).trimmed());
        ++m_currentColumn;
    }
    finishAssignmentStage();
}

void D2LIntegrator::finishAssignmentStage()
{
    formatDataForUpload();
    if (m_scoreUploads.isEmpty()) {
        emit on_noScoresToUpload();
        return;
    }
    m_uploadStage = 1;
    m_currentUpload = 0;
    emit on_completedGradesUpload({});
}

void D2LIntegrator::formatDataForUpload()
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
        for (int column = 4; column < m_scoreTable.value(0).size(); ++column) {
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
            const QString score = cellToSend(cells.value(column), absentAsZero, zeroAsZero);
            if (score.isNull())
                continue;
            m_scoreUploads.append({id, cells.value(2).trimmed(), score});
        }
    }
    if (!m_scoreUploads.isEmpty())
        m_progressStep = double(m_scoreTable.size()) / double(m_scoreUploads.size());
}

void D2LIntegrator::handleScoreUpload()
{
    const QStringList request = m_scoreUploads.value(m_currentUpload);
    uploadStudentScore(request.value(0).trimmed(), request.value(1).trimmed(), request.value(2).trimmed());
}

void D2LIntegrator::requestFinished(QString reply)
{
    if (reply.trimmed().toUpper() == QLatin1String("CREATED")) {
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
    formatAssignment(QStringLiteral("{\"Assignments\":") + reply + QLatin1Char('}'));
    ++m_currentColumn;
    if (m_currentColumn < m_scoreTable.value(0).size()) {
        syncAssignmentsWithLMS();
        return;
    }
    finishAssignmentStage();
}

void D2LIntegrator::requestFinishedWithErr(QNetworkReply::NetworkError errorCode, QString errorText)
{
    if (m_uploadStage == 1 || m_uploadStage == 2)
        requestFinishedWithErrForUploadScores(errorCode, errorText);
}

void D2LIntegrator::requestFinishedWithErrForUploadScores(QNetworkReply::NetworkError code, QString message)
{
    const int at = message.indexOf(QStringLiteral("server replied"));
    emit on_errReturnedGradesUpload(code, at >= 0 ? message.mid(at) : message);
}

bool D2LIntegrator::getExistingAssignmentsFromServer()
{
    double version = 0;
    const QString route = fillRoute(EndPoint_GetAssignmentList, {{QStringLiteral(":courseid:"), m_uploadCourseId}});
    const QString url = createAuthenticatedURL(QStringLiteral("GET"), route, m_d2lUserId, m_d2lUserKey, version);
    sendMessageToSbMessageToGbScreen(QString(), QString());
    const PageResult result = fetchPages(url, false, false);
    m_lmsAssignments.clear();
    // Without the whole list the checks that keep the LMS's higher points could not be made.
    if (result.failed) {
        m_pendingRefusal = refusalRows(result);
        return false;
    }
    for (const QString &page : result.pages) {
        if (page.trimmed().isEmpty() || page.trimmed() == Request_CompletedWithBlankResponse)
            continue;
        formatAssignment(QStringLiteral("{\"Assignments\":") + page + QLatin1Char('}'));
    }
    return true;
}

void D2LIntegrator::formatAssignment(QString json)
{
    const QJsonValue value = QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("Assignments"));
    if (value.isNull())
        return;
    QList<QJsonObject> objects;
    if (value.isArray() && !value.toArray().isEmpty()) {
        for (const QJsonValue &element : value.toArray())
            objects.append(element.toObject());
    } else {
        objects.append(value.toObject());
    }
    for (const QJsonObject &object : objects) {
        const QJsonValue id = object.value(QStringLiteral("Id"));
        QHash<QString, QString> record;
        record.insert(Properties_Assignment_Id, QString::number(id.isDouble() ? qint64(id.toDouble()) : 0));
        record.insert(Properties_Assignment_Name, object.value(QStringLiteral("Name")).toString().trimmed());
        record.insert(Properties_Assignment_PointsPossible,
                      writeScore(object.value(QStringLiteral("MaxPoints")).toDouble(0)));
        m_lmsAssignments.insert(record.value(Properties_Assignment_Name), record);
        if (m_uploadStage == 2)
            m_uploadAssignments.insert(record.value(Properties_Assignment_Id), record.value(Properties_Assignment_Name));
    }
}

QList<QStringList> D2LIntegrator::verifyExistingAssignments()
{
    QList<QStringList> rows;
    for (int column = 4; column < m_scoreTable.value(0).size(); ++column) {
        const QString name = fetchSessionName(m_scoreTable.value(0).value(column).trimmed(), m_sessionTable).trimmed();
        const double points = columnPoints(column);
        for (auto record = m_lmsAssignments.constBegin(); record != m_lmsAssignments.constEnd(); ++record) {
            if (sameName(record.value().value(Properties_Assignment_Name)) != name.toUpper())
                continue;
            const QString lmsPoints = record.value().value(Properties_Assignment_PointsPossible);
            if (readScore(lmsPoints) > points)
                rows.append({QStringLiteral("1"), ErrorReporting_PointsPossible,
                             QStringLiteral("Possible Points in LMS:") + lmsPoints +
                                 QStringLiteral(", Possible points uploaded: ") + writeScore(points),
                             name, QString(), QString()});
        }
    }
    return rows;
}

void D2LIntegrator::createAssignment(QString name, QString courseId, QString pointsPossible)
{
    double version = 0;
    const QString route = fillRoute(EndPoint_CreateAssignment, {{QStringLiteral(":courseid:"), courseId}});
    const QString url = createAuthenticatedURL(QStringLiteral("POST"), route, m_d2lUserId, m_d2lUserKey, version);
    m_http.post(url, {}, QString(), this, assignmentBody(name, readScore(pointsPossible)).trimmed());
}

void D2LIntegrator::editAssignment(QString name, QString pointsPossible, QString gradeObjectId)
{
    double version = 0;
    const QString route = fillRoute(EndPoint_EditAssignment, {{QStringLiteral(":courseid:"), m_uploadCourseId}}) +
                          QString::fromLatin1(QUrl::toPercentEncoding(gradeObjectId));
    const QString url = createAuthenticatedURL(QStringLiteral("PUT"), route, m_d2lUserId, m_d2lUserKey, version);
    m_http.put(url, QString(), {}, QString(), this, assignmentBody(name, readScore(pointsPossible)).trimmed());
}

bool D2LIntegrator::getAllSubmissions()
{
    const std::shared_ptr<bool> alive = m_alive;
    for (auto row = m_scoreTable.constBegin(); row != m_scoreTable.constEnd(); ++row) {
        if (row.key() <= 0 || !isQualifying(row.value()))
            continue;
        const QString studentId = row.value().value(2).trimmed();
        double version = 0;
        const QString route = fillRoute(EndPoint_GetSubmissions, {{QStringLiteral(":courseid:"), m_uploadCourseId},
                                                                  {QStringLiteral(":studentid:"), studentId}});
        const QString url = createAuthenticatedURL(QStringLiteral("GET"), route, m_d2lUserId, m_d2lUserKey, version);
        const PageResult result = fetchPages(url, false, true);
        if (!*alive)
            return false;
        // Without a readable answer the student's LMS scores are unknown, and a
        // lower one could be written over them.
        if (result.failed) {
            m_pendingRefusal = refusalRows(result);
            return false;
        }
        formatSubmissions(result.pages, studentId);
    }
    return true;
}

void D2LIntegrator::formatSubmissions(QStringList pages, QString studentId)
{
    for (const QString &page : pages) {
        const QJsonValue value = QJsonDocument::fromJson((QStringLiteral("{\"Submission\":") + page +
                                                          QLatin1Char('}')).toUtf8())
                                     .object()
                                     .value(QStringLiteral("Submission"));
        if (value.isNull())
            continue;
        for (const QJsonValue &element : value.toArray()) {
            const QJsonObject object = element.toObject();
            const QJsonValue identifier = object.value(QStringLiteral("GradeObjectIdentifier"));
            const QString id = identifier.isString() ? identifier.toString() : QString();
            m_lmsScores[id][studentId.trimmed()] = object.value(QStringLiteral("PointsNumerator")).toDouble(0);
        }
    }
}

QList<QStringList> D2LIntegrator::verifyExistingSubmissions()
{
    QList<QStringList> rows;
    if (m_lmsAssignments.isEmpty() || m_lmsScores.isEmpty() || m_scoreTable.isEmpty())
        return rows;
    const bool zeroAsZero = m_gradebookWindow && m_gradebookWindow->getUploadZeroAsZero();
    const bool absentAsZero = m_gradebookWindow && m_gradebookWindow->getUploadAbsentAsZero();
    for (int column = 4; column < m_scoreTable.value(0).size(); ++column) {
        const QString name = columnName(column).trimmed();
        for (auto row = m_scoreTable.constBegin(); row != m_scoreTable.constEnd(); ++row) {
            if (row.key() <= 0 || !isQualifying(row.value()))
                continue;
            const QString studentId = row.value().value(2).trimmed();
            const QString cell = row.value().value(column);
            const QString sent = cellToSend(cell, absentAsZero, zeroAsZero);
            if (sent.isNull())
                continue;
            // The score as the request will carry it, six significant digits.
            const double score = QString::number(readScore(sent), 'g', 6).toDouble();
            for (auto record = m_lmsAssignments.constBegin(); record != m_lmsAssignments.constEnd(); ++record) {
                if (sameName(record.value().value(Properties_Assignment_Name)) != sameName(name))
                    continue;
                const QString id = record.value().value(Properties_Assignment_Id);
                if (id.trimmed().isEmpty() || !m_lmsScores.contains(id))
                    continue;
                const double lms = m_lmsScores.value(id).value(studentId, 0);
                if (lms > score)
                    rows.append({QStringLiteral("1"), ErrorReporting_ScoreLessThanExistingScore,
                                 QStringLiteral("LMS Score: ") + QString::number(lms, 'g', 6), name, studentId,
                                 QStringLiteral("Tallyo score: ") + cell.trimmed()});
            }
        }
    }
    return rows;
}

void D2LIntegrator::uploadStudentScore(QString gradeObjectId, QString studentId, QString score)
{
    double version = 0;
    const QString route = fillRoute(EndPoint_uploadStudentScore, {{QStringLiteral(":courseid:"), m_uploadCourseId},
                                                                  {QStringLiteral(":assignmentid:"), gradeObjectId},
                                                                  {QStringLiteral(":studentid:"), studentId}});
    const QString url = createAuthenticatedURL(QStringLiteral("PUT"), route, m_d2lUserId, m_d2lUserKey, version);
    // The signed URL authorises the request; no bearer token goes along.
    m_http.put(url, QString(), {}, QString(), this, scoreBody(readScore(score)).trimmed());
}
