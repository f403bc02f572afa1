/*
 * Uploads the gradebook's assignments and scores to Desire2Learn as grade objects and grade
 * values, after reading back what the course already holds. prepareUpload lists the grade objects
 * into m_lmsAssignments, then each qualifying student's grade values into m_lmsScores. It refuses
 * the upload with rows from a failed listing or from the checks against those values.
 * createAssignment, editAssignment and uploadStudentScore send signed POST or PUT requests with
 * template-filled JSON bodies.
 */
#include "d2lintegrator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {
const char *const kSyncing = QT_TRANSLATE_NOOP("D2LIntegrator", "Syncing assignments with Desire2Learn");

// Serialises the one-element array [text] and strips two characters at each end: a"b becomes
// ["a\"b"], leaving a\"b as the escaped string contents.
QString jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    const QString quoted = QString::fromUtf8(array.constData(), array.size());
    return quoted.mid(2, quoted.size() - 4);
}
} // namespace

QString D2LIntegrator::assignmentBody(const QString &name, double points)
{
    QString body = JSON_Template_Assignment;
    body.replace(QStringLiteral(":name:"), jsonString(name.trimmed()));
    // Six significant digits: 12.5 stays 12.5, while 1234567 becomes 1.23457e+06.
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


QString D2LIntegrator::syncingTitle() const
{
    return tr(kSyncing);
}

QList<QStringList> D2LIntegrator::refusalRows(const PageResult &result) const
{
    // An empty reason leaves just the status, since the text is trimmed; otherwise it reads like
    // "404 Not Found".
    return serverErrorRows(result.noReply ? noReplyMessage()
                                          : QStringLiteral("%1 %2").arg(result.status).arg(result.reason).trimmed());
}

void D2LIntegrator::forgetEarlierUpload()
{
    m_lmsScores.clear();
    m_lmsAssignments.clear();
    m_uploadAssignments.clear();
    m_scoreUploads.clear();
}

// The submissions listing runs only if the assignment listing and its check both pass. Each
// listing runs before passes is entered, and if the integrator is gone passes returns false
// without setting result.
bool D2LIntegrator::prepareUpload(QString &result)
{
    const std::shared_ptr<bool> alive = m_alive;
    // A listing that failed refuses with its own row; a check, with the rows it found.
    const auto passes = [&](bool listed, const std::function<QList<QStringList>()> &check) {
        if (!*alive)
            return false;
        const QList<QStringList> rows = listed ? check() : m_pendingRefusal;
        if (listed && rows.isEmpty())
            return true;
        result = refuse(rows);
        return false;
    };
    return passes(getExistingAssignmentsFromServer(), [this] { return verifyExistingAssignments(); })
           && passes(getAllSubmissions(), [this] { return verifyExistingSubmissions(); });
}

void D2LIntegrator::takeSettledAssignment(const QString &wrappedReply)
{
    formatAssignment(wrappedReply);
}

bool D2LIntegrator::getExistingAssignmentsFromServer()
{
    double version = 0;
    const QString route = fillRoute(EndPoint_GetAssignmentList, {{QStringLiteral(":courseid:"), m_uploadCourseId}});
    const QString url = createAuthenticatedURL(QStringLiteral("GET"), route, m_d2lUserId, m_d2lUserKey, version);
    sendMessageToSbMessageToGbScreen(QString(), QString());
    const PageResult result = fetchPages(url, false, false);
    // Cleared after the fetch even when it failed, so no older listing survives into the checks.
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

// Objects are keyed by name, so a later object with the same name replaces an earlier one. An ID
// that is not a number becomes 0. At upload stage 2 the ID-to-name pair also goes into
// m_uploadAssignments.
void D2LIntegrator::formatAssignment(QString json)
{
    for (const QJsonObject &object : assignmentObjects(json)) {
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
    // Checks each assignment column from index 4 up to the width of row 0.
    for (int column = 4; column < m_scoreTable.value(0).size(); ++column)
        rows += pointsPossibleRows(m_lmsAssignments, column);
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
    // The grade object ID is percent-encoded and appended to the route before signing.
    const QString route = fillRoute(EndPoint_EditAssignment, {{QStringLiteral(":courseid:"), m_uploadCourseId}}) +
                          QString::fromLatin1(QUrl::toPercentEncoding(gradeObjectId));
    const QString url = createAuthenticatedURL(QStringLiteral("PUT"), route, m_d2lUserId, m_d2lUserKey, version);
    m_http.put(url, QString(), {}, QString(), this, assignmentBody(name, readScore(pointsPossible)).trimmed());
}

// Covers rows with keys above 0 that qualify, taking the student ID from column 2. Scores read for
// earlier students stay in m_lmsScores after a later failure.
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
        // skipBlank turns a blank answer into a student with no grade values.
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
        for (const QJsonValue &element : submissionsOfPage(page)) {
            const QJsonObject object = element.toObject();
            const QJsonValue identifier = object.value(QStringLiteral("GradeObjectIdentifier"));
            const QString id = identifier.isString() ? identifier.toString() : QString();
            // A non-string identifier becomes the empty key, and a missing PointsNumerator becomes
            // 0.
            m_lmsScores[id][studentId.trimmed()] = object.value(QStringLiteral("PointsNumerator")).toDouble(0);
        }
    }
}

QList<QStringList> D2LIntegrator::verifyExistingSubmissions()
{
    return verifyExistingSubmissions(m_lmsScores);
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
