/*
 * Declares the overall-summary writer: the element and attribute names it uses, the entries that
 * choose its sessions, and the state generateXMLForCourse builds on. Callers set the entries with
 * setSessionReportFileLogs, may fix the clock, and then call generateXMLForCourse. Each call of
 * that method appends to the single m_document the object holds.
 */
#pragma once

#include "reports/data/exportedreportfilenames.h"

#include <QDateTime>
#include <QDomDocument>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class GradebookWindow;
class Progress;
class TallyoSettings;
class TallyoVariables;
class clsLectures;

// Writes the overall-summary data file of a course: the course figures and
// one element per session of the report run.
class DLOverallSummary : public QObject
{
    Q_OBJECT
public:
    // Names written into the file as elements and attributes; generateXMLForCourse and addComments
    // both read them.
    static const QString xmlReportFileName;
    static const QString xmlDataRootNodeName;
    static const QString xmlDataCourseNodeName;
    static const QString xmlDataCourseNodeAttributeCourseName;
    static const QString xmlDataCourseNodeAttributeNumberOfStudentsInCourse;
    static const QString xmlDataReportNodeName;
    static const QString xmlDataReportNodeNameReportTitle;
    static const QString xmlDataReportNodeNameReportTitleDefaultValue;
    static const QString xmlDataReportNodeNameReportGeneratedDateAndTime;
    static const QString xmlDataReportNodeNameSessions;
    static const QString xmlDataNodeNameSessionsAttributeNumberOfSessions;
    static const QString xmlDataNodeNameSession;
    static const QString xmlDataNodeNameSessionName;
    static const QString xmlDataNodeNameSessionCreatedDate;
    static const QString xmlDataNodeNameSessionNumberOfStudents;
    static const QString xmlDataNodeNameSessionNumberOfQuestions;
    static const QString xmlDataNodeNameSessionPointsPossible;
    static const QString xmlDataNodeNameSessionPointsAverage;
    static const QString xmlDataNodeNameSessionPointsAverageWithPercent;
    static const QString xmlDataNodeNameSessionExcelFileName;
    static const QString xmlDataNodeNameSessionXmlFileName;
    static const QString xmlDataCourseNodeAttributeTotalStudentsInCourse;
    static const QString xmlDataCourseNodeAttributeAverageStudentsInSession;
    static const QString xmlDataCourseNodeAttributeQuestionTotalInCourse;
    static const QString xmlDataCourseNodeAttributeQuestionAverageInCourse;
    static const QString xmlDataCourseNodeAttributeTotalPointsPossibleInCourse;
    static const QString xmlDataCourseNodeAttributePointsPossibleAverageInCourse;
    static const QString xmlDataCourseNodeAttributeTotalSessionAverage;
    static const QString xmlDataCourseNodeAttributeSessionAverageForCourse;
    static const QString xmlDataCourseNodeAttributeSessionAverageWithPercentForCourse;

    DLOverallSummary(TallyoSettings *settings, TallyoVariables *variables, GradebookWindow *window,
                     QObject *parent = nullptr);
    ~DLOverallSummary() override;

    void setSessionReportFileLogs(QList<Reports::ExportedReportFileNames> logs);
    int generateXMLForCourse(const QString &filePath, const QString &courseName, Progress *progress);
    // Public, but generateXMLForCourse already calls it itself.
    void addComments();

    // The clock the file is stamped with; tests fix it.
    void setCurrentDateTime(const QDateTime &now) { m_now = now; }

private:
    void ensureLectures();
    QDomElement textElement(const QString &name, const QString &text);

    // May be null; it supplies the course path, the roster size and its session list.
    GradebookWindow *m_window;
    // Points at the window's session list or at m_ownLectures; ensureLectures sets it before each
    // use.
    clsLectures *m_lectures = nullptr;
    // Holds the list loaded here when the window has none, and stays empty until then.
    std::unique_ptr<clsLectures> m_ownLectures;
    // One entry per session of the report run, in the order the Session elements are written.
    QList<Reports::ExportedReportFileNames> sessionReportFileLogs;
    // Filled by addComments and generateXMLForCourse, and saved at the end of the latter.
    QDomDocument m_document;
    // Invalid until setCurrentDateTime is called; while it is invalid the current time is used.
    QDateTime m_now;
};
