#pragma once

#include "roster/lmsentry.h"
#include "gradebook/window/studentdetails.h"

#include <QByteArray>
#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DLExportData;
class GradebookWindow;
class IGradebookExportSource;
class Progress;
class QStandardItemModel;
class XmlTextWriter;
class TallyoSettings;
class TallyoVariables;
class clsLectures;

// Writes the student-summary data the report templates read: one course file
// with every gradebook row and its session scores, and one detail file per
// row and remote ID with the remote's answers on every question.
class DLStudentSummary : public QObject
{
    Q_OBJECT
public:
    struct studentScoreForCourse
    {
        double participation = 0.0;
        double performance = 0.0;
        double total = 0.0;
    };

    // Fixed columns of the gradebook table the rows are read from.
    static constexpr int gbGridFixedColumnStudentName = 0;
    static constexpr int gbGridFixedColumnStudentCoursePercentage = 1;
    static constexpr int gbGridFixedColumnStudentCourseTotal = 2;
    static constexpr int gbGridFixedColumnStudentPerformanceTotal = 3;
    static constexpr int gbGridFixedColumnStudentParticipationTotal = 4;

    static const QString StudentSummaryXmlFileName;
    static const QString xmlDataDefaultEncoding;
    static const QString xmlDataRootNodeName;
    static const QString xmlDataCourseNodeName;
    static const QString xmlDataCourseNodeAttributeCourseName;
    static const QString xmlDataCourseNodeAttributeNumberOfStudentsInCourse;
    static const QString xmlDataReportNodeName;
    static const QString xmlDataReportNodeNameReportTitle;
    static const QString xmlDataReportNodeNameReportTitleDefaultValue;
    static const QString xmlDataReportNodeNameReportGeneratedDateAndTime;
    static const QString xmlDataReportNodeNameColumnHeaders;
    static const QString xmlDataReportNodeColumnHeaderNodeName;
    static const QString xmlDataReportNodeColumnHeaderAttributeName;
    static const QString xmlDataReportNodeColumnHeaderAttributeValue;
    static const QString xmlDataOverallNodeName;
    static const QString xmlDataOverallNodePPNodeName;
    static const QString xmlDataOverallNodePPAttributeNameTotal;
    static const QString xmlDataOverallNodePPAttributeNamePerf;
    static const QString xmlDataOverallNodePPAttributeNamePart;
    static const QString xmlDataOverallNodeClassAveragePointsNodeName;
    static const QString xmlDataOverallNodeClassAveragePointsAttributeNameTotal;
    static const QString xmlDataOverallNodeClassAveragePointsAttributeNamePerf;
    static const QString xmlDataOverallNodeClassAveragePointsAttributeNamePart;
    static const QString xmlDataOverallNodeClassAveragePercentNodeName;
    static const QString xmlDataOverallNodeClassAveragePercentAttributeNameTotal;
    static const QString xmlDataOverallNodeClassAveragePercentAttributeNamePerf;
    static const QString xmlDataOverallNodeClassAveragePercentAttributeNamePart;
    static const QString xmlDataSessionGroupNodeName;
    static const QString xmlDataSessionNodeName;
    static const QString xmlDataSessionNodeAttributeIDX;
    static const QString xmlDataSessionGroupNodeAvgPoints;
    static const QString xmlDataSessionGroupNodeAvgPercent;
    static const QString xmlDataSessionGroupNodePossiblePoints;
    static const QString xmlDataSessionNodeAttributeStudentScore;
    static const QString xmlDataSessionNodeAttributeDetailFileName;
    static const QString xmlDataStudentGroupNodeName;
    static const QString xmlDataStudentNodeName;
    static const QString xmlDataStudentNodeAttributeName;
    static const QString xmlDataStudentNodeAttributeStudentID;
    static const QString xmlDataStudentNodeAttributeClickerID;
    static const QString xmlDataStudentNodeAttributeForStudentID;
    static const QString xmlDataStudentNodeAttributeForClickerID;
    static const QString xmlDataStudentNodeAttributePercentage;
    static const QString xmlDataStudentNodeAttributeTotalScore;
    static const QString xmlDataStudentNodeAttributePerf;
    static const QString xmlDataStudentNodeAttributePartic;

    static const QString xmlStudentDetailSessionAttributeStudentTotal;
    static const QString xmlStudentDetailSessionAttributeStudentPerformancePoints;
    static const QString xmlStudentDetailSessionAttributeStudentParticipationPoints;
    static const QString xmlStudentDetailSessionAttributePointsPossibleTotal;
    static const QString xmlStudentDetailSessionAttributePointsPossiblePerformanceTotal;
    static const QString xmlStudentDetailSessionAttributePointsPossibleParticipationTotal;
    static const QString xmlStudentDetailSessionAttributeAverageTotal;
    static const QString xmlStudentDetailSessionAttributeAveragePerformanceTotal;
    static const QString xmlStudentDetailSessionAttributeAverageParticipationTotal;
    static const QString xmlStudentDetailSessionAbscentNotifier;
    static const QString xmlStudentDetailAnonymousPollingNotifier;
    static const QString xmlStudentDetailQuestionNodeName;
    static const QString xmlStudentDetailQuestionAttributeQuestionType;
    static const QString xmlStudentDetailQuestionAttributeQuestionTypeID;
    static const QString xmlStudentDetailQuestionAttributeQuestionName;
    static const QString xmlStudentDetailQuestionAttributeVote;
    static const QString xmlStudentDetailQuestionAttributeCorrectAnswer;
    static const QString xmlStudentDetailQuestionAttributeScore;
    static const QString xmlStudentDetailQuestionAttributePointsPossible;
    static const QString xmlStudentDetailQuestionAttributeClassAverage;
    static const QString xmlStudentDetailOverallScoreNodeName;
    static const QString xmlStudentDetailOverallScoreAttributeTotal;
    static const QString xmlStudentDetailOverallScoreAttributePerf;
    static const QString xmlStudentDetailOverallScoreAttributePart;
    static const QString xmlStudentDetailOverallPercentageNodeName;
    static const QString xmlStudentDetailOverallPercentageAttributeTotal;
    // Crossed on purpose: the "...Part" member names the performance
    // percentage ("Perf") and the "...Perf" member the participation one.
    static const QString xmlStudentDetailOverallPercentageAttributePart;
    static const QString xmlStudentDetailOverallPercentageAttributePerf;

    DLStudentSummary(TallyoSettings *settings, TallyoVariables *variables, GradebookWindow *window,
                     QObject *parent = nullptr);
    ~DLStudentSummary() override;

    // Writes xmlFolder + "/Student_Summary_Report.xml" and a detail folder
    // "Student_Summary_Report_detail_MMddyyyy_hhmmss" beside it. Appends
    // "Student_Summary_Report" to names and returns 0 on success; returns
    // nonzero (after a warning box) when the file or one of the detail files
    // cannot be written.
    int generateStudentSummaryReport(QStringList *names, const QString &xmlFolder, const QString &courseName,
                                     const QString &studentLabels, Progress *progress, int groups);

    // Writes one detail file for the row's student key and one remote ID into
    // detailFolder; returns its path relative to the course file's folder.
    QString exportClickerInformation(QString studentKey, QString remoteId, QString name, QDomElement report,
                                     QDomElement overallTotals, QString courseName, QString detailFolder);

    // Writes the text in UTF-8, whole or not at all; false when it cannot.
    bool writeToFile(const QString &text, const QString &filePath);

    // The legends: comments naming every element and attribute of the files.
    void addComments();
    void addCommentsDetail(QDomDocument document);

    // The clock the files and the detail folder are stamped with; tests fix it.
    void setCurrentDateTime(const QDateTime &now) { m_now = now; }
    // How a write failure is shown; tests replace the message box.
    void setWarningShower(std::function<void(const QString &)> shower) { m_showWarning = std::move(shower); }
    // How an older detail page gets its second name: a hard link, 0 or the
    // error. Tests stand in for a file system, or another user's page, where
    // no link can be made.
    using PageLinker = std::function<int(const QByteArray &from, const QByteArray &to)>;
    void setPageLinker(PageLinker linker) { m_linkPage = std::move(linker); }

    // The course document of the last run.
    const QDomDocument &getDocument() const { return document; }
    // The detail folder of the last run (empty before a run).
    QString getDetailFolder() const { return m_detailFolder; }
    clsLectures *getLectures() const { return lectures; }

private:
    struct DetailResult
    {
        QString relativePath;
        QString path;
        bool written = false;
        QString errorString; // why it was not written
    };
    // What every detail file repeats of one question and one session; read
    // once per run instead of once per student and remote.
    struct QuestionFacts
    {
        QString typeDesc;
        QString type;
        QString name;
        QString correct;
        QString pointsPossible;
        QString classAverage;
    };
    struct SessionFacts
    {
        QString ppTotal, ppPerf, ppPart, avgPerf, avgPart, avgTotal;
        QHash<QString, QString> loans;
        QMap<int, QuestionFacts> questions;
    };

    QDateTime now() const;
    void readLabels(const QString &studentLabels);
    void ensureLectures();
    void refreshCopies(QMap<QString, QStringList> &runLoans);
    QString cellText(int row, int column) const;
    QString cellNumberText(int row, int column) const;
    double cellNumber(int row, int column) const;
    QDomElement textElement(const QString &name, const QString &text);
    void fillCourseFigures(QDomElement &pp, QDomElement &cap, QDomElement &capPercent) const;
    QDomElement headerElement();
    QDomElement sessionsElement(QMap<QString, QStringList> &runLoans);
    QDomElement studentElement(int row, int &cloudCounter, const QMap<QString, QStringList> &runLoans,
                               const QDomElement &report, const QDomElement &overallTotals,
                               const QString &courseName, Progress *progress, int groups);
    // batch: one of the report's many detail files, synced with the rest
    // once they are all written and taken back with them when the run fails.
    DetailResult writeDetail(const QString &studentKey, const QString &remoteId, const QString &name,
                             QDomElement report, QDomElement overallTotals, const QString &courseName,
                             const QString &detailFolder, bool batch = false);
    void writeDetailSession(XmlTextWriter &xml, int sessionIndex, const QString &studentKey,
                            const QString &remoteKey);
    QString detailFileName(const QString &studentKey, const QString &remoteId);
    const SessionFacts &sessionFacts(int sessionIndex);
    static void writeElementCopy(XmlTextWriter &xml, const QDomElement &element);
    void showWriteFailure(const QString &message);
    // Ends a run whose detail files did not all reach the disk: the box, and
    // the destination as the run found it (takeBackPages).
    int failDetails(const QString &path, const QString &reason);
    // Before the run first writes the page at path: an older page there is
    // kept under a second name until the run ends. Returns why it cannot be
    // kept (the page is then not written); empty when all is well.
    QString keepOlderPage(const QString &path);
    static int linkPage(const QByteArray &from, const QByteArray &to);
    // A failed run: the pages it wrote go, the older pages they replaced come
    // back, and a detail folder it made goes.
    void takeBackPages();
    // A run that succeeded no longer needs the older pages.
    void dropOlderPages();

    TallyoSettings *settings = nullptr;
    TallyoVariables *variables = nullptr;
    GradebookWindow *window = nullptr;
    clsLectures *lectures = nullptr;
    bool showName = false;
    bool showStudentId = false;
    bool showRemoteId = false;
    QDomDocument document;
    QMap<QString, QStringList> studentClickerIds;
    QStandardItemModel *gradebookModel = nullptr;
    QStringList unregisteredRemoteIds;
    QStringList unregisteredCloudIds;
    QList<LMSEntry> rosterEntries;
    QMap<int, StudentDetails::StudentInfo> rosterByRow;
    QMap<QString, QStringList> scoredRemoteIds;
    QMap<int, QString> sessionTitles;
    QMap<QString, studentScoreForCourse> courseScores;

    // The export table builder reads the window through m_exportSource, so
    // it is declared after it and released first.
    std::unique_ptr<IGradebookExportSource> m_exportSource;
    std::unique_ptr<DLExportData> m_exportData;
    std::unique_ptr<clsLectures> m_ownLectures;
    // Detail file names taken in this run (lower case) and the student key
    // and remote key each was written for, so names that differ only in
    // letter case, or that reduce to the same safe text, stay apart.
    QHash<QString, QPair<QString, QString>> m_detailNamesTaken;
    QHash<QPair<QString, QString>, QString> m_detailNameOf;
    QString m_detailFolder;
    bool m_detailFolderMade = false;
    // Every page path this run wrote, to the second name of the older page it
    // replaced (empty when there was none).
    QHash<QString, QString> m_olderPages;
    // The first detail file of the run that could not be written; the run
    // writes no more of them and fails.
    DetailResult m_detailFailure;
    QHash<int, SessionFacts> m_sessionFacts;
    QDateTime m_now;
    std::function<void(const QString &)> m_showWarning;
    PageLinker m_linkPage = &DLStudentSummary::linkPage;
};
