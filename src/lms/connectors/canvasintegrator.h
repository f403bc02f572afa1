#pragma once

#include "d2lcanvasintegrator.h"
#include "roster/lmsconfig.h"

#include <QHash>
#include <QJsonValue>
#include <QPointer>
#include <QStringList>

#include <functional>

// The connector for Canvas: REST API v1 requests with the instructor's access
// token (sent only as a bearer header, never in a URL), link-header paging,
// the courses and sections the instructor teaches, and course or section
// rosters with the students' registered remotes.
class CanvasIntegrator final : public D2LCanvasIntegrator
{
    Q_OBJECT
public:
    CanvasIntegrator(GradebookWindow *window, AdminWizardConfig config, unsigned int connectionIndex,
                     QObject *parent = nullptr);
    ~CanvasIntegrator() override;

    const QMap<QString, QString> downloadCourseList() override;
    const QString verifyCredentials() override;
    const QMap<QString, QString> processCourseList(QString pageText) override;
    const QString downloadCourseRoster(QString coursePath, QString courseId, bool wait) override;
    const QString downloadSectionRoster(QString coursePath, QString sectionId, QVariantList unused,
                                        bool wait) override;
    const QVariantList downloadSectionEnrollment(QString coursePath, QString courseId, QString sectionId,
                                                 bool wait) override;
    const QMap<QString, QString> formatCourseRoster(QString rosterText,
                                                    QMap<QString, QStringList> &internalIdMap) override;
    // Also ends a token check or course-list request still waiting, so a
    // log-in dialog that is cancelled returns at once.
    bool abortSync(bool abort) override;

    // One paged list: the pages that arrived, in page order.
    struct Pages
    {
        QStringList bodies;
        bool firstFailed = false;   // the first request was refused or got no reply
        bool laterFailed = false;   // a further page was refused or got no reply
        int pageCount = 0;          // pages asked for, the first included
        bool withoutLinks = false;  // the first reply named no further pages
        bool noReply = false;       // the failed request got no HTTP reply at all
        QString failedStatus;       // the reason phrase of the first failed request
    };
    // Fetches `url` and every further page the "link" header names.
    // `onFirst` runs once the first page is in; `onLater(kept)` after each
    // further page that arrived; both may be empty. Stops early on abort when
    // `checkAbort` is set.
    Pages fetchPages(HttpCommunication &http, const QString &url, bool checkAbort,
                     const std::function<void(int)> &onPageCount = {},
                     const std::function<void()> &onFirst = {},
                     const std::function<void(int)> &onLater = {}, bool pageNamesOnly = false);
    // The highest page number that the "link" values name (at least 1). With
    // `pageNamesOnly`, only parameters whose name begins with "page" count.
    static int lastPageNumber(const QList<QString> &linkValues, bool pageNamesOnly = false);
    // A page address: the first address with "page=N" added to its query.
    static QString pageUrl(const QString &firstUrl, int page);
    // A Canvas ID: a whole JSON number up to 2^53 in decimal, else "0".
    static QString canvasId(const QJsonValue &value);
    // Whether a status text of the transport counts as a success.
    static bool passes(const QString &status);

    // Asks the authentication web service for each user name's instructor
    // key; true when one equals m_instructorSsoKey (an empty key never does).
    bool verifyInstructorSsoKey(QStringList userNames);
    // The request envelope with the Base64 values filled in.
    static QString instructorKeyEnvelope(const QString &url, const QString &userName, const QString &fromMac);
    // The key of a getInstructorKey reply, decoded; empty when there is none.
    static QString instructorKeyOfReply(const QString &reply);

    // Upload.
    bool getExistingAssignmentsFromServer();
    QHash<QString, QHash<QString, QString>> getAssignmentList(QString text) const;
    QList<QStringList> verifyExistAssignments(QHash<QString, QHash<QString, QString>> assignments);
    void createAssignment(QString name, QString courseId, QString pointsPossible) override;
    void editAssignment(QString name, QString pointsPossible, QString id) override;
    // The pages of every assignment's submissions; false when a fetch failed.
    bool getAllSubmission(QStringList &pages);
    QHash<QString, QHash<QString, double>> formatAllSubmission(QStringList pages) const;
    void uploadStudentScore(QString assignmentId, QString studentId, QString score) override;
    // The form fields of a create (with the section override when asked) or an edit.
    QMap<QString, QString> assignmentFields(const QString &name, const QString &points, bool create) const;
    // A score as it goes out: six significant digits, decimal point.
    static QString scoreText(const QString &score);

    static QString tokenRejectedMessage();
    static QString incompleteRosterMessage();

    static const QString EndPoint_getCourseList;
    static const QString EndPoint_getEnrollment;
    static const QString EndPoint_getSectionEnrollment;
    static const QString EndPoint_getAssignmentList;
    static const QString EndPoint_CreateAssignment;
    static const QString EndPoint_EditAssignment;
    static const QString EndPoint_getSubmissionForClass;
    static const QString EndPoint_getSubmissionForSection;
    static const QString EndPoint_uploadStudentScore;
    static const QString EndPoint_uploadStudentScoreToSection;
    static const QString RosterFile_Header;
    static const QString RosterFile_LineItem;
    static const QString RosterFile_Name;
    static const QString Properties_Assignment_Published;
    static const QString LMS_Properties_Assignment_Publish;
    static const QString LMS_Properties_Assignment_unPublishable;
    static const QString SOAPEndPoint_verifyInstructorSsoKey;
    static const QString SOAPEndPoint_verifyInstructorSsoBody;
    // The authentication web service's namespace and the value that names this
    // application to it when Config.xml sets none.
    static const QString AuthServiceNamespace;
    static const QString DefaultFromMAC;

    GradebookWindow *m_canvasGradebookWindow = nullptr;
    LMSConfig *m_lmsConfig = nullptr;

protected:
    void forgetEarlierUpload() override;
    bool prepareUpload(QString &result) override;
    void takeSettledAssignment(const QString &wrappedReply) override;
    // An unpublished assignment is edited too, which publishes it.
    bool needsEdit(const QHash<QString, QString> &record, double points) const override;
    QString syncingTitle() const override;

private:
    // A transport of one operation, carrying the token as a bearer header.
    void prepare(HttpCommunication &http) const;
    QString rosterDownload(const QString &coursePath, const QString &firstUrl, bool wholeCourse);
    QList<QStringList> failureRows(const Pages &pages) const;
    void recordAssignment(const QHash<QString, QString> &record);

    // The transport of the token check or course list while it waits.
    QPointer<HttpCommunication> m_loginTransport;
};
