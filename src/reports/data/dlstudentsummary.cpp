// The student-summary builder: its names, its legends and the detail file of
// one student row and remote ID.
#include "reports/data/dlstudentsummary.h"

#include "export/dlexportdata.h"
#include "export/igradebookexportsource.h"
#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/window/gradebookwindow.h"
#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "platform/xmlsafetext.h"
#include "reports/data/studentsummaryforms.h"

#include <QDir>
#include <QFileInfo>

const QString DLStudentSummary::StudentSummaryXmlFileName = QStringLiteral("Student_Summary_Report");
const QString DLStudentSummary::xmlDataDefaultEncoding = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
const QString DLStudentSummary::xmlDataRootNodeName = QStringLiteral("Root");
const QString DLStudentSummary::xmlDataCourseNodeName = QStringLiteral("Course");
const QString DLStudentSummary::xmlDataCourseNodeAttributeCourseName = QStringLiteral("name");
const QString DLStudentSummary::xmlDataCourseNodeAttributeNumberOfStudentsInCourse = QStringLiteral("nStud");
const QString DLStudentSummary::xmlDataReportNodeName = QStringLiteral("Report");
const QString DLStudentSummary::xmlDataReportNodeNameReportTitle = QStringLiteral("Title");
const QString DLStudentSummary::xmlDataReportNodeNameReportTitleDefaultValue = QStringLiteral("Student Summary");
const QString DLStudentSummary::xmlDataReportNodeNameReportGeneratedDateAndTime = QStringLiteral("genDt");
const QString DLStudentSummary::xmlDataReportNodeNameColumnHeaders = QStringLiteral("Hdr");
const QString DLStudentSummary::xmlDataReportNodeColumnHeaderNodeName = QStringLiteral("col");
const QString DLStudentSummary::xmlDataReportNodeColumnHeaderAttributeName = QStringLiteral("n");
const QString DLStudentSummary::xmlDataReportNodeColumnHeaderAttributeValue = QStringLiteral("attrib");
const QString DLStudentSummary::xmlDataOverallNodeName = QStringLiteral("OverallTotals");
const QString DLStudentSummary::xmlDataOverallNodePPNodeName = QStringLiteral("PP");
const QString DLStudentSummary::xmlDataOverallNodePPAttributeNameTotal = QStringLiteral("total");
const QString DLStudentSummary::xmlDataOverallNodePPAttributeNamePerf = QStringLiteral("perf");
const QString DLStudentSummary::xmlDataOverallNodePPAttributeNamePart = QStringLiteral("part");
const QString DLStudentSummary::xmlDataOverallNodeClassAveragePointsNodeName = QStringLiteral("CAP");
const QString DLStudentSummary::xmlDataOverallNodeClassAveragePointsAttributeNameTotal = QStringLiteral("Total");
const QString DLStudentSummary::xmlDataOverallNodeClassAveragePointsAttributeNamePerf = QStringLiteral("Perf");
const QString DLStudentSummary::xmlDataOverallNodeClassAveragePointsAttributeNamePart = QStringLiteral("Part");
const QString DLStudentSummary::xmlDataOverallNodeClassAveragePercentNodeName = QStringLiteral("CAPercent");
const QString DLStudentSummary::xmlDataOverallNodeClassAveragePercentAttributeNameTotal = QStringLiteral("Total");
const QString DLStudentSummary::xmlDataOverallNodeClassAveragePercentAttributeNamePerf = QStringLiteral("Perf");
const QString DLStudentSummary::xmlDataOverallNodeClassAveragePercentAttributeNamePart = QStringLiteral("Part");
const QString DLStudentSummary::xmlDataSessionGroupNodeName = QStringLiteral("Sessions");
const QString DLStudentSummary::xmlDataSessionNodeName = QStringLiteral("Session");
const QString DLStudentSummary::xmlDataSessionNodeAttributeIDX = QStringLiteral("idx");
const QString DLStudentSummary::xmlDataSessionGroupNodeAvgPoints = QStringLiteral("Avg");
const QString DLStudentSummary::xmlDataSessionGroupNodeAvgPercent = QStringLiteral("AvgPer");
const QString DLStudentSummary::xmlDataSessionGroupNodePossiblePoints = QStringLiteral("PP");
const QString DLStudentSummary::xmlDataSessionNodeAttributeStudentScore = QStringLiteral("Score");
const QString DLStudentSummary::xmlDataSessionNodeAttributeDetailFileName = QStringLiteral("dtlFile");
const QString DLStudentSummary::xmlDataStudentGroupNodeName = QStringLiteral("Students");
const QString DLStudentSummary::xmlDataStudentNodeName = QStringLiteral("Student");
const QString DLStudentSummary::xmlDataStudentNodeAttributeName = QStringLiteral("name");
const QString DLStudentSummary::xmlDataStudentNodeAttributeStudentID = QStringLiteral("id");
const QString DLStudentSummary::xmlDataStudentNodeAttributeClickerID = QStringLiteral("cid");
const QString DLStudentSummary::xmlDataStudentNodeAttributeForStudentID = QStringLiteral("forSID");
const QString DLStudentSummary::xmlDataStudentNodeAttributeForClickerID = QStringLiteral("forCID");
const QString DLStudentSummary::xmlDataStudentNodeAttributePercentage = QStringLiteral("percent");
const QString DLStudentSummary::xmlDataStudentNodeAttributeTotalScore = QStringLiteral("total");
const QString DLStudentSummary::xmlDataStudentNodeAttributePerf = QStringLiteral("perf");
const QString DLStudentSummary::xmlDataStudentNodeAttributePartic = QStringLiteral("partic");

const QString DLStudentSummary::xmlStudentDetailSessionAttributeStudentTotal = QStringLiteral("sTotal");
const QString DLStudentSummary::xmlStudentDetailSessionAttributeStudentPerformancePoints = QStringLiteral("sPerf");
const QString DLStudentSummary::xmlStudentDetailSessionAttributeStudentParticipationPoints = QStringLiteral("sPart");
const QString DLStudentSummary::xmlStudentDetailSessionAttributePointsPossibleTotal = QStringLiteral("ppTotal");
const QString DLStudentSummary::xmlStudentDetailSessionAttributePointsPossiblePerformanceTotal = QStringLiteral("ppPerf");
const QString DLStudentSummary::xmlStudentDetailSessionAttributePointsPossibleParticipationTotal = QStringLiteral("ppPart");
const QString DLStudentSummary::xmlStudentDetailSessionAttributeAverageTotal = QStringLiteral("avgTotal");
const QString DLStudentSummary::xmlStudentDetailSessionAttributeAveragePerformanceTotal = QStringLiteral("avgPerf");
const QString DLStudentSummary::xmlStudentDetailSessionAttributeAverageParticipationTotal = QStringLiteral("avgPart");
const QString DLStudentSummary::xmlStudentDetailSessionAbscentNotifier = QStringLiteral("(AB)");
const QString DLStudentSummary::xmlStudentDetailAnonymousPollingNotifier = QStringLiteral(" (AP) ");
const QString DLStudentSummary::xmlStudentDetailQuestionNodeName = QStringLiteral("Q");
const QString DLStudentSummary::xmlStudentDetailQuestionAttributeQuestionType = QStringLiteral("qTypeDesc");
const QString DLStudentSummary::xmlStudentDetailQuestionAttributeQuestionTypeID = QStringLiteral("qTypeID");
const QString DLStudentSummary::xmlStudentDetailQuestionAttributeQuestionName = QStringLiteral("n");
const QString DLStudentSummary::xmlStudentDetailQuestionAttributeVote = QStringLiteral("v");
const QString DLStudentSummary::xmlStudentDetailQuestionAttributeCorrectAnswer = QStringLiteral("c");
const QString DLStudentSummary::xmlStudentDetailQuestionAttributeScore = QStringLiteral("score");
const QString DLStudentSummary::xmlStudentDetailQuestionAttributePointsPossible = QStringLiteral("pp");
const QString DLStudentSummary::xmlStudentDetailQuestionAttributeClassAverage = QStringLiteral("cAvg");
const QString DLStudentSummary::xmlStudentDetailOverallScoreNodeName = QStringLiteral("sScore");
const QString DLStudentSummary::xmlStudentDetailOverallScoreAttributeTotal = QStringLiteral("Total");
const QString DLStudentSummary::xmlStudentDetailOverallScoreAttributePerf = QStringLiteral("Perf");
const QString DLStudentSummary::xmlStudentDetailOverallScoreAttributePart = QStringLiteral("Part");
const QString DLStudentSummary::xmlStudentDetailOverallPercentageNodeName = QStringLiteral("sPercent");
const QString DLStudentSummary::xmlStudentDetailOverallPercentageAttributeTotal = QStringLiteral("Total");
const QString DLStudentSummary::xmlStudentDetailOverallPercentageAttributePart = QStringLiteral("Perf");
const QString DLStudentSummary::xmlStudentDetailOverallPercentageAttributePerf = QStringLiteral("Part");

using namespace StudentSummaryForms;

namespace {

// The export table builder's view of the gradebook window.
class WindowExportSource final : public IGradebookExportSource
{
public:
    explicit WindowExportSource(GradebookWindow *window) : m_window(window) {}

    clsLectures *exportLectures() const override { return m_window ? m_window->lectures : nullptr; }
    RemoteIDFileHandler *exportRemoteIdRegistry() const override
    {
        return m_window ? m_window->remoteIDFileHandler : nullptr;
    }
    QList<LMSEntry> exportRosterRecords() const override
    {
        return m_window ? m_window->sortedRoster : QList<LMSEntry>();
    }
    QList<QString> exportUnregisteredIds() const override
    {
        return m_window ? m_window->unregisteredRemoteIDList + m_window->unregisteredCloudIDList : QList<QString>();
    }
    QMap<QString, QStringList> exportStudentClickerMap() const override
    {
        return m_window ? m_window->studentSessionClickerIDMap : QMap<QString, QStringList>();
    }
    QString pickOneClickerIDPerStudent(const QStringList &allIds, const QStringList &distinctIds,
                                       const clsSession *session) const override
    {
        return GradebookWindow::pickOneClickerIDPerStudent(allIds, distinctIds, session);
    }

private:
    GradebookWindow *m_window;
};

QString firstOf(const QHash<QString, QStringList> &properties, const QString &key)
{
    const QStringList values = properties.value(key);
    return values.isEmpty() ? QString() : values.first();
}

// File names keep letters, digits, "-" and "_"; anything else in an ID
// (a "/", "..", blanks) becomes "_", so a name never leaves its folder.
QString safeNamePart(const QString &id)
{
    QString part = QString(id).remove(QLatin1Char('#')).trimmed().toUpper();
    for (QChar &c : part) {
        const ushort u = c.unicode();
        const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-'
                          || u == '_';
        if (!keep)
            c = QLatin1Char('_');
    }
    return part;
}

} // namespace

DLStudentSummary::DLStudentSummary(TallyoSettings *settings, TallyoVariables *variables, GradebookWindow *window,
                                   QObject *parent)
    : QObject(parent)
    , settings(settings)
    , variables(variables)
    , window(window)
    , m_exportSource(std::make_unique<WindowExportSource>(window))
    , m_exportData(std::make_unique<DLExportData>(settings, variables, m_exportSource.get()))
{
}

DLStudentSummary::~DLStudentSummary() = default;

QDateTime DLStudentSummary::now() const
{
    return m_now.isValid() ? m_now : QDateTime::currentDateTime();
}

void DLStudentSummary::addComments()
{
    const QList<QPair<QString, const char *>> comments = {
        {xmlDataRootNodeName, " : Xml data root node"},
        {xmlDataCourseNodeName, " : Course node"},
        {xmlDataCourseNodeAttributeCourseName, " : Course Name"},
        {xmlDataCourseNodeAttributeNumberOfStudentsInCourse, " : Total number of students in the course aka roster count"},
        {xmlDataReportNodeName, " : Report node name"},
        {xmlDataReportNodeNameReportTitle, " : Report Title"},
        {xmlDataReportNodeNameReportGeneratedDateAndTime, " : Report generated date and time"},
        {xmlDataOverallNodeName, " : Overall node name"},
        {xmlDataOverallNodePPNodeName, " : Course Possible Points Node name"},
        {xmlDataOverallNodePPAttributeNameTotal, " : Course Possible Points"},
        {xmlDataOverallNodePPAttributeNamePerf, " : Course Performance Points"},
        {xmlDataOverallNodePPAttributeNamePart, " : Course Participation Points"},
        {xmlDataOverallNodeClassAveragePointsNodeName, " : Course Average Points"},
        {xmlDataOverallNodeClassAveragePointsAttributeNameTotal, " : Course Average Total Points"},
        {xmlDataOverallNodeClassAveragePointsAttributeNamePerf, " : Course Average Performance total"},
        {xmlDataOverallNodeClassAveragePointsAttributeNamePart, " : Course Average Participation total"},
        {xmlDataOverallNodeClassAveragePercentNodeName, " : Course Average Percentage node name"},
        {xmlDataOverallNodeClassAveragePercentAttributeNameTotal, " : Course Average Percentage Total"},
        {xmlDataOverallNodeClassAveragePercentAttributeNamePerf, " : Course Average Performance Total"},
        {xmlDataOverallNodeClassAveragePercentAttributeNamePart, " : Course Average Participation Total"},
        {xmlDataStudentGroupNodeName, " : Student data group node name"},
        {xmlDataStudentNodeName, " : Student data node name"},
        {xmlDataStudentNodeAttributeName, " : Student Name"},
        {xmlDataStudentNodeAttributeStudentID, " : Student ID"},
        {xmlDataStudentNodeAttributeClickerID, " : Clicker ID"},
        {xmlDataStudentNodeAttributePercentage, " : Student overall percentage"},
        {xmlDataStudentNodeAttributeTotalScore, " : Student total score for the course"},
        {xmlDataStudentNodeAttributePartic, " : Student participation total for the course"},
        {xmlDataStudentNodeAttributePerf, " : Student Performance total for the course"},
        {xmlDataStudentNodeAttributeForClickerID,
         " : Clicker ID {user may choose to not export clicker id value, this is for debuging purpose only}"},
        {xmlDataStudentNodeAttributeForStudentID,
         " : Student ID {user may choose to not export student id value, this is for debuging purpose only}"},
        {xmlDataSessionNodeAttributeStudentScore, " : Student score"},
        {xmlDataSessionNodeName, " : Session node name"},
        {xmlDataSessionNodeAttributeIDX,
         " : Session Index, this is the same index on which the session appears in the gradebook"},
        {xmlDataSessionNodeAttributeDetailFileName, " : file name which contsins student voting and question details"},
        {xmlDataSessionGroupNodeAvgPoints, " : Session average points"},
        {xmlDataSessionGroupNodeAvgPercent, " : Session Average Percentage"},
        {xmlDataSessionGroupNodeName, " : Session Group Name"},
        {xmlDataSessionGroupNodePossiblePoints, " : Session Points Possible"},
    };
    for (const auto &comment : comments)
        document.appendChild(document.createComment(comment.first + QString::fromLatin1(comment.second)));
}

void DLStudentSummary::addCommentsDetail(QDomDocument detail)
{
    const QList<QPair<QString, const char *>> comments = {
        {xmlStudentDetailSessionAttributeStudentTotal, " : Student total score"},
        {xmlStudentDetailSessionAttributeStudentPerformancePoints, " : Student total performance points"},
        {xmlStudentDetailSessionAttributeStudentParticipationPoints, " : Student total participation points"},
        {xmlStudentDetailSessionAttributePointsPossibleTotal, " : Total points possible for session"},
        {xmlStudentDetailSessionAttributePointsPossiblePerformanceTotal, " : Total performance total for session"},
        {xmlStudentDetailSessionAttributePointsPossibleParticipationTotal, " : Total participation total for session"},
        {xmlStudentDetailSessionAttributeAverageTotal, " : Session Average"},
        {xmlStudentDetailSessionAttributeAveragePerformanceTotal,
         " : Session Performance Average(total number of performance points students received for the session "
         "divided by the total number of students)"},
        {xmlStudentDetailSessionAttributeAverageParticipationTotal,
         " : Session Participation Average(total number of participation points students received for the session "
         "divided by the total number of students)"},
        {xmlStudentDetailQuestionNodeName, " : Question information node name"},
        {xmlStudentDetailQuestionAttributeQuestionName, " : Question Name"},
        {xmlStudentDetailQuestionAttributeVote, " : Final Vote recorded from the student"},
        {xmlStudentDetailQuestionAttributeCorrectAnswer, " : Correct Answer for the question"},
        {xmlStudentDetailQuestionAttributeScore, " : Student score for the question"},
        {xmlStudentDetailQuestionAttributePointsPossible, " : Question Points Possible"},
        {xmlStudentDetailQuestionAttributeClassAverage,
         " : Question Class Average (total points earned by students for the question divide by total number of "
         "unique responses received for that session)"},
    };
    for (const auto &comment : comments)
        detail.appendChild(detail.createComment(comment.first + QString::fromLatin1(comment.second)));
}

bool DLStudentSummary::writeToFile(const QString &text, const QString &filePath)
{
    const AtomicFileWriter::Result result = AtomicFileWriter::write(filePath, text.toUtf8());
    if (!result)
        TYO7_DEBUG() << "writeToFile(" << filePath << ") failed:" << result.errorString;
    return result.ok;
}

QString DLStudentSummary::exportClickerInformation(QString studentKey, QString remoteId, QString name,
                                                   QDomElement report, QDomElement overallTotals, QString courseName,
                                                   QString detailFolder)
{
    return writeDetail(studentKey, remoteId, name, report, overallTotals, courseName, detailFolder).relativePath;
}

QString DLStudentSummary::detailFileName(const QString &studentKey, const QString &remoteId)
{
    // Two pairs whose IDs differ only in letter case, or reduce to the same
    // safe text, would share one name and the later file would replace the
    // earlier; a name already taken by another pair gets a suffix. The same
    // pair again keeps its own name and rewrites its file.
    const QPair<QString, QString> pair(studentKey.trimmed(), remoteKeyOf(remoteId));
    const auto known = m_detailNameOf.constFind(pair);
    if (known != m_detailNameOf.cend())
        return known.value();
    const QString base = StudentSummaryXmlFileName + QLatin1Char('_') + safeNamePart(studentKey) + QLatin1Char('_')
                         + safeNamePart(remoteId);
    QString name = base + QStringLiteral(".xml");
    for (int n = 2; m_detailNamesTaken.contains(name.toLower()); ++n)
        name = base + QStringLiteral("_%1.xml").arg(n);
    m_detailNamesTaken.insert(name.toLower(), pair);
    m_detailNameOf.insert(pair, name);
    return name;
}

DLStudentSummary::DetailResult DLStudentSummary::writeDetail(const QString &studentKeyIn, const QString &remoteId,
                                                             const QString &nameIn, QDomElement report,
                                                             QDomElement overallTotals, const QString &courseName,
                                                             const QString &detailFolder)
{
    QDomDocument detail;
    const QString remoteKey = remoteKeyOf(remoteId);
    const QString studentKey = studentKeyIn.trimmed();
    const QString name = nameIn.trimmed();

    detail.appendChild(detail.createProcessingInstruction(QStringLiteral("xml"),
                                                          QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    addCommentsDetail(detail);

    QDomElement root = detail.createElement(xmlDataRootNodeName);
    QDomElement course = detail.createElement(xmlDataCourseNodeName);
    QDomElement student = detail.createElement(xmlDataStudentNodeName);
    QDomElement score = detail.createElement(xmlStudentDetailOverallScoreNodeName);
    QDomElement percent = detail.createElement(xmlStudentDetailOverallPercentageNodeName);

    course.setAttribute(xmlDataCourseNodeAttributeCourseName, XmlSafeText::clean(courseName.trimmed()));
    if (!report.isNull())
        course.appendChild(detail.importNode(report, true));

    const studentScoreForCourse totals = courseScores.value(studentKey);
    score.setAttribute(xmlStudentDetailOverallScoreAttributeTotal, points(totals.total));
    score.setAttribute(xmlStudentDetailOverallScoreAttributePerf, points(totals.performance));
    score.setAttribute(xmlStudentDetailOverallScoreAttributePart, points(totals.participation));
    const double coursePossible = lectures ? lectures->getPointsPossible_forCourse() : 0.0;
    const double coursePerformance = lectures ? lectures->getPerformanceTotal_forCourse() : 0.0;
    const double courseParticipation = lectures ? lectures->getParticipationTotal_forCourse() : 0.0;
    percent.setAttribute(xmlStudentDetailOverallPercentageAttributeTotal, share(totals.total, coursePossible));
    percent.setAttribute(xmlStudentDetailOverallPercentageAttributePart,
                         share(totals.performance, coursePerformance));
    percent.setAttribute(xmlStudentDetailOverallPercentageAttributePerf,
                         share(totals.participation, courseParticipation));
    QDomNode copiedTotals = overallTotals.isNull() ? detail.createElement(xmlDataOverallNodeName)
                                                   : detail.importNode(overallTotals, true);
    copiedTotals.appendChild(score);
    copiedTotals.appendChild(percent);
    course.appendChild(copiedTotals);

    if (showName)
        student.setAttribute(xmlDataStudentNodeAttributeName, XmlSafeText::clean(name));
    if (showStudentId)
        student.setAttribute(xmlDataStudentNodeAttributeStudentID, XmlSafeText::clean(studentKey));
    if (showRemoteId)
        student.setAttribute(xmlDataStudentNodeAttributeClickerID, XmlSafeText::clean(remoteKey));
    student.setAttribute(xmlDataStudentNodeAttributeForStudentID, XmlSafeText::clean(studentKey));
    student.setAttribute(xmlDataStudentNodeAttributeForClickerID, XmlSafeText::clean(remoteKey));

    const int sessionCount = lectures ? lectures->sessions.size() : 0;
    for (int i = 0; i < sessionCount; ++i)
        student.appendChild(detailSession(detail, i, studentKey, remoteKey));

    course.appendChild(student);
    root.appendChild(course);
    detail.appendChild(root);

    DetailResult result;
    const QString fileName = detailFileName(studentKey, remoteId);
    result.relativePath = QStringLiteral("./") + QFileInfo(detailFolder).fileName() + QLatin1Char('/') + fileName;
    const QString folder = QDir::cleanPath(detailFolder);
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + fileName);
    if (QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath()) {
        TYO7_DEBUG() << "exportClickerInformation() - detail file name outside its folder:" << fileName;
        return result;
    }
    result.written = writeToFile(detail.toString(1), path);
    return result;
}

QDomElement DLStudentSummary::detailSession(QDomDocument &detail, int sessionIndex, const QString &studentKey,
                                            const QString &remoteKey)
{
    clsSession *session = lectures->sessions.at(sessionIndex);
    QMap<int, clsSession::QuestionInformation> answers = session->studentVotes.value(remoteKey);
    // A remote lent in this session counts only for the student it was lent to.
    const QHash<QString, QString> loans = session->getLoanClicker();
    const auto loan = loans.constFind(remoteKey);
    if (loan != loans.cend() && loan.value().trimmed().toUpper() != studentKey.trimmed().toUpper())
        answers.clear();
    const int students = session->numberOfStudents();
    const bool absent = answers.isEmpty();

    QDomElement element = detail.createElement(xmlDataSessionNodeName);
    element.appendChild(detail.createTextNode(XmlSafeText::clean(sessionTitles.value(sessionIndex).trimmed())));
    const QString zero = points(0.0);
    element.setAttribute(xmlStudentDetailSessionAttributeStudentTotal,
                         absent ? zero : points(session->getParticipant_Score(remoteKey)));
    element.setAttribute(xmlStudentDetailSessionAttributeStudentPerformancePoints,
                         absent ? zero : points(session->getParticipant_PerfPoints(remoteKey)));
    element.setAttribute(xmlStudentDetailSessionAttributeStudentParticipationPoints,
                         absent ? zero : points(session->getParticipant_PartPoints(remoteKey)));
    element.setAttribute(xmlStudentDetailSessionAttributePointsPossibleTotal, points(session->getPointsPossible()));
    element.setAttribute(xmlStudentDetailSessionAttributePointsPossiblePerformanceTotal,
                         points(session->getPerformancePoints()));
    element.setAttribute(xmlStudentDetailSessionAttributePointsPossibleParticipationTotal,
                         points(session->getParticipationPoints()));
    const double performanceSum = session->performanceScoreSum;
    const double participationSum = session->participationScoreSum;
    const double averagePerformance = performanceSum > 0 && students > 0 ? performanceSum / students : 0.0;
    const double averageParticipation = participationSum > 0 && students > 0 ? participationSum / students : 0.0;
    element.setAttribute(xmlStudentDetailSessionAttributeAveragePerformanceTotal, points(averagePerformance));
    element.setAttribute(xmlStudentDetailSessionAttributeAverageParticipationTotal, points(averageParticipation));
    element.setAttribute(xmlStudentDetailSessionAttributeAverageTotal,
                         points(averagePerformance + averageParticipation));

    auto addQuestion = [&](int question, const QString &vote, const QString &score) {
        const QHash<QString, QStringList> properties = session->questionParams.value(question);
        const QString type = firstOf(properties, clsSession::question_Type);
        QString questionName = firstOf(properties, clsSession::question_Name).trimmed();
        // Session files mark an anonymous question "Y"; "TRUE" is read too.
        const QString anonymous = firstOf(properties, clsSession::question_isAnonymous).trimmed().toUpper();
        if (anonymous == QLatin1String("TRUE") || anonymous == QLatin1String("Y"))
            questionName += xmlStudentDetailAnonymousPollingNotifier;
        const double total = session->pointsByQuestion.value(question, 0.0);
        QDomElement q = detail.createElement(xmlStudentDetailQuestionNodeName);
        q.setAttribute(xmlStudentDetailQuestionAttributeQuestionType, GradebookWindow::displayQuestionType(type));
        q.setAttribute(xmlStudentDetailQuestionAttributeQuestionTypeID, XmlSafeText::clean(type));
        q.setAttribute(xmlStudentDetailQuestionAttributeQuestionName, XmlSafeText::clean(questionName));
        q.setAttribute(xmlStudentDetailQuestionAttributeVote, XmlSafeText::clean(vote));
        q.setAttribute(xmlStudentDetailQuestionAttributeCorrectAnswer,
                       XmlSafeText::clean(firstOf(properties, clsSession::question_CorrectAnswer).trimmed()));
        q.setAttribute(xmlStudentDetailQuestionAttributeScore, score);
        q.setAttribute(xmlStudentDetailQuestionAttributePointsPossible,
                       XmlSafeText::clean(firstOf(properties, clsSession::question_pointsPossible)));
        q.setAttribute(xmlStudentDetailQuestionAttributeClassAverage,
                       points(total > 0 && students > 0 ? total / students : 0.0));
        element.appendChild(q);
    };

    if (!absent) {
        for (auto it = answers.cbegin(); it != answers.cend(); ++it)
            addQuestion(it.key(), it.value().vote, points(it.value().points));
        return element;
    }
    for (auto it = session->deletedQuestions.cbegin(); it != session->deletedQuestions.cend(); ++it) {
        if (!it.value())
            addQuestion(it.key(), xmlStudentDetailSessionAbscentNotifier, zero);
    }
    return element;
}
