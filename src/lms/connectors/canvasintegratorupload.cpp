/*
 * The upload checks and requests of the Canvas connector. prepareUpload first runs
 * getExistingAssignmentsFromServer, which fills m_lmsAssignments by name from one search per
 * gradebook column. It then checks each column's points possible against that listing, and fetches
 * the stored submissions of every listed assignment id to check existing scores. Create, edit and
 * score requests go out on the shared m_http transport with this object passed along. Each settled
 * assignment reply comes back through takeSettledAssignment, which records it in
 * m_uploadAssignments and m_lmsAssignments so a later column of the same name reuses it.
 */
#include "canvasintegrator.h"

#include "gradebook/window/gradebookwindow.h"
#include "platform/loghandlers.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>

namespace {
// Marked for translation in the "CanvasIntegrator" context, which the tr() calls of this class
// look up at run time.
const char *const kSyncing = QT_TRANSLATE_NOOP("CanvasIntegrator", "Syncing assignments with Canvas");
const char *const kFetching = QT_TRANSLATE_NOOP("CanvasIntegrator", "Fetching Assignments from server");
const char *const kProcessing = QT_TRANSLATE_NOOP("CanvasIntegrator", "Processing Assignments");
const char *const kVerifying = QT_TRANSLATE_NOOP("CanvasIntegrator", "Verifying Assignments");

// Everything outside the unreserved URL characters is escaped, so a name cannot add query
// parameters: "Quiz 1&2" becomes "Quiz%201%262".
QString encoded(const QString &text)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(text));
}
} // namespace

QString CanvasIntegrator::scoreText(const QString &score)
{
    return QString::number(readScore(score.trimmed()), 'g', 6);
}

// A request with no HTTP reply is reported with noReplyMessage, any other failure with the reason
// phrase of the first failed request.
QList<QStringList> CanvasIntegrator::failureRows(const Pages &pages) const
{
    return serverErrorRows(pages.noReply ? noReplyMessage() : pages.failedStatus);
}

void CanvasIntegrator::forgetEarlierUpload()
{
    // Nothing: the listing is replaced once every search has answered, the
    // queue when it is built, and the assignments that took scores stay.
}

// Both fetches below can wait on the network; self becomes null if this object is deleted
// meanwhile, and then false is returned without touching a member.
bool CanvasIntegrator::prepareUpload(QString &result)
{
    const QPointer<CanvasIntegrator> self(this);
    if (!getExistingAssignmentsFromServer() || !self)
        return false;
    // A non-empty set of mismatch rows becomes the refusal text in result.
    QList<QStringList> rows = verifyExistAssignments(m_lmsAssignments);
    if (!rows.isEmpty()) {
        result = refuse(rows);
        return false;
    }
    QStringList pages;
    const bool fetched = getAllSubmission(pages);
    if (!self)
        return false;
    // getAllSubmission has already called refuse with the failure rows; result gets the general
    // upload error.
    if (!fetched) {
        result = ErrorUploadScore_ExistAssignment;
        return false;
    }
    // No pages means no assignment had an id, so the submission check is skipped and rows stays
    // empty from the check above.
    if (!pages.isEmpty())
        rows = verifyExistingSubmissions(formatAllSubmission(pages));
    if (!rows.isEmpty()) {
        result = refuse(rows);
        return false;
    }
    return true;
}

// m_lmsAssignments is replaced only after every column's search has answered on all its pages; any
// failed page refuses the upload and leaves the earlier listing as it was.
bool CanvasIntegrator::getExistingAssignmentsFromServer()
{
    HttpCommunication http;
    prepare(http);
    const QPointer<CanvasIntegrator> self(this);
    const QString route =
        endpointUrl(fillRoute(EndPoint_getAssignmentList, {{QStringLiteral(":courseid:"), m_uploadCourseId}}));
    QStringList bodies;
    // Row 0 gives the column count; searches start at column 4. An empty table runs no search and
    // simply clears the listing.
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
    // Each body is a JSON array; wrapping it as {"Assignments": body} gives the form
    // getAssignmentList reads. Blank bodies and the blank-response marker are skipped.
    for (const QString &body : bodies) {
        if (body.trimmed().isEmpty() || body.trimmed() == Request_CompletedWithBlankResponse)
            continue;
        const QHash<QString, QHash<QString, QString>> found =
            getAssignmentList(QStringLiteral("{\"Assignments\":") + body + QLatin1Char('}'));
        if (m_gradebookWindow)
            m_gradebookWindow->updateStatusBar(tr(kProcessing), QString(), GradebookWindow::StatusBarMessageTimeout);
        if (!self)
            return false;
        // Entries are keyed by name, so when two bodies hold the same name, the one parsed last
        // wins.
        for (auto entry = found.constBegin(); entry != found.constEnd(); ++entry)
            m_lmsAssignments.insert(entry.key(), entry.value());
    }
    return true;
}

// Each record is normalised: the id goes through canvasId ("0" when not a whole number), a name
// that is not a string becomes empty, missing points count as 0, and published is stored as the
// text "true" or "false". Within one reply, a repeated name keeps the last record.
QHash<QString, QHash<QString, QString>> CanvasIntegrator::getAssignmentList(QString text) const
{
    QHash<QString, QHash<QString, QString>> table;
    for (const QJsonObject &object : assignmentObjects(text)) {
        QHash<QString, QString> record;
        const QJsonValue name = object.value(Properties_Assignment_Name);
        record.insert(Properties_Assignment_Id, canvasId(object.value(Properties_Assignment_Id)));
        record.insert(Properties_Assignment_Name, name.isString() ? name.toString().trimmed() : QString());
        record.insert(Properties_Assignment_PointsPossible,
                      writeScore(object.value(Properties_Assignment_PointsPossible).toDouble(0)));
        record.insert(Properties_Assignment_Published, object.value(Properties_Assignment_Published).toBool(false)
                                                           ? QStringLiteral("true")
                                                           : QStringLiteral("false"));
        table.insert(record.value(Properties_Assignment_Name), record);
    }
    return table;
}

// The progress text counts from the column index, so with 10 columns it shows "4 Of 10" first.
QList<QStringList> CanvasIntegrator::verifyExistAssignments(QHash<QString, QHash<QString, QString>> assignments)
{
    QList<QStringList> rows;
    const int columns = m_scoreTable.value(0).size();
    for (int column = 4; column < columns; ++column) {
        if (m_gradebookWindow)
            m_gradebookWindow->updateStatusBar(tr(kVerifying), QStringLiteral("%1 Of %2").arg(column).arg(columns),
                                               GradebookWindow::StatusBarMessageTimeout);
        rows += pointsPossibleRows(assignments, column);
    }
    return rows;
}

// The published text is trimmed and compared without regard to case, so the "false" that
// getAssignmentList stores leads to an edit.
bool CanvasIntegrator::needsEdit(const QHash<QString, QString> &record, double points) const
{
    return D2LCanvasIntegrator::needsEdit(record, points)
           || record.value(Properties_Assignment_Published).trimmed().toUpper() == QLatin1String("FALSE");
}

QString CanvasIntegrator::syncingTitle() const
{
    return tr(kSyncing);
}

// Points are normalised to six significant digits. The section override is added only on create,
// when uploading to a section with a non-blank section id; an edit never sends it.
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
    // Create takes the course id as its argument, while edit uses m_uploadCourseId. prepare sets
    // the bearer header on the shared transport before the post; edit and score uploads pass
    // m_accessToken to put instead.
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

// Every id in m_lmsAssignments is fetched on its own across all its pages. Only parameters whose
// name begins with "page" count towards the last page number. Any failed page refuses the upload.
bool CanvasIntegrator::getAllSubmission(QStringList &pages)
{
    const QString route =
        m_uploadToSection
            ? fillRoute(EndPoint_getSubmissionForSection, {{QStringLiteral("{0}"), m_sectionId.trimmed()}})
            : fillRoute(EndPoint_getSubmissionForClass, {{QStringLiteral(":courseid:"), m_uploadCourseId}});
    QStringList ids;
    for (auto entry = m_lmsAssignments.constBegin(); entry != m_lmsAssignments.constEnd(); ++entry)
        ids.append(entry.value().value(Properties_Assignment_Id));
    // When no listed assignment has a non-blank id, the call succeeds with pages left untouched.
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

// Builds a map from assignment id to user id to stored score. A missing or null score counts as 0,
// and a later page overwrites an earlier one for the same pair.
QHash<QString, QHash<QString, double>> CanvasIntegrator::formatAllSubmission(QStringList pages) const
{
    QHash<QString, QHash<QString, double>> existing;
    for (const QString &page : pages) {
        for (const QJsonValue &element : submissionsOfPage(page)) {
            const QJsonObject submission = element.toObject();
            const QString assignment = canvasId(submission.value(QStringLiteral("assignment_id")));
            const QString user = canvasId(submission.value(QStringLiteral("user_id")));
            existing[assignment].insert(user, submission.value(QStringLiteral("score")).toDouble(0));
        }
    }
    return existing;
}

// The section route fills "{0}" and the course route fills ":courseid:"; the assignment and
// student placeholders are then filled in whichever route was chosen.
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
    // The upload map is keyed by the trimmed id and holds the assignment name.
    m_uploadAssignments.insert(record.value(Properties_Assignment_Id).trimmed(),
                               record.value(Properties_Assignment_Name));
    // A second column of the same name then uses this assignment instead of creating another.
    m_lmsAssignments.insert(record.value(Properties_Assignment_Name), record);
}

// The reply is expected already wrapped in the {"Assignments": ...} form that getAssignmentList
// reads, and each record in it is recorded.
void CanvasIntegrator::takeSettledAssignment(const QString &wrappedReply)
{
    const QHash<QString, QHash<QString, QString>> records = getAssignmentList(wrappedReply);
    for (const auto &record : records)
        recordAssignment(record);
}
