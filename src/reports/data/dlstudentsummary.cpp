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
#include "reports/data/xmltextwriter.h"

#include <QDir>
#include <QFileInfo>

// Builds the per-student detail XML file for one student row and remote ID, and supplies the
// element and attribute names and the legend comments shared with the course-wide student summary.
// writeDetail streams one file per student through XmlTextWriter: it copies the Report and
// OverallTotals elements from the course document, adds the student's own totals, then writes one
// Session element per lecture session. Per-session figures that do not depend on the student are
// computed once by sessionFacts and cached by session index. detailFileName hands out
// collision-free file names and remembers them across calls, so repeated exports of the same
// student and remote pair reuse one name. WindowExportSource adapts the gradebook window to the
// export-table interface used by DLExportData.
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

// Attribute names for the Session element of a detail file: the student's own points, the
// session's possible points, and the class averages computed in sessionFacts.
const QString DLStudentSummary::xmlStudentDetailSessionAttributeStudentTotal = QStringLiteral("sTotal");
const QString DLStudentSummary::xmlStudentDetailSessionAttributeStudentPerformancePoints = QStringLiteral("sPerf");
const QString DLStudentSummary::xmlStudentDetailSessionAttributeStudentParticipationPoints = QStringLiteral("sPart");
const QString DLStudentSummary::xmlStudentDetailSessionAttributePointsPossibleTotal = QStringLiteral("ppTotal");
const QString DLStudentSummary::xmlStudentDetailSessionAttributePointsPossiblePerformanceTotal = QStringLiteral("ppPerf");
const QString DLStudentSummary::xmlStudentDetailSessionAttributePointsPossibleParticipationTotal = QStringLiteral("ppPart");
const QString DLStudentSummary::xmlStudentDetailSessionAttributeAverageTotal = QStringLiteral("avgTotal");
const QString DLStudentSummary::xmlStudentDetailSessionAttributeAveragePerformanceTotal = QStringLiteral("avgPerf");
const QString DLStudentSummary::xmlStudentDetailSessionAttributeAverageParticipationTotal = QStringLiteral("avgPart");
// Written as the vote of every question in a session where the student has no answers, with a
// score of zero.
const QString DLStudentSummary::xmlStudentDetailSessionAbscentNotifier = QStringLiteral("(AB)");
// Appended to the name of a question marked anonymous; the name is trimmed before this text is
// added, so the trailing blank stays in the output.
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
    // Holds the window pointer without owning it; every accessor checks it for null and then
    // returns nullptr or an empty container.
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
        // Remote-ID entries come first and cloud-ID entries follow them in the combined list.
        return m_window ? m_window->unregisteredRemoteIDList + m_window->unregisteredCloudIDList : QList<QString>();
    }
    QMap<QString, QStringList> exportStudentClickerMap() const override
    {
        return m_window ? m_window->studentSessionClickerIDMap : QMap<QString, QStringList>();
    }
    QString pickOneClickerIDPerStudent(const QStringList &allIds, const QStringList &distinctIds,
                                       const clsSession *session) const override
    {
        // Delegates to the window's static chooser, so it works even when m_window is null.
        return GradebookWindow::pickOneClickerIDPerStudent(allIds, distinctIds, session);
    }

private:
    GradebookWindow *m_window;
};

// Returns the first value stored under key, or a null QString when the key is absent or its list
// is empty, so callers can trim or compare the result without checking first.
QString firstOf(const QHash<QString, QStringList> &properties, const QString &key)
{
    const QStringList values = properties.value(key);
    return values.isEmpty() ? QString() : values.first();
}

// File names keep letters, digits, "-" and "_"; anything else in an ID
// (a "/", "..", blanks) becomes "_", so a name never leaves its folder.
QString safeNamePart(const QString &id)
{
    // Drops every "#", trims, and upper-cases before filtering; for example "#ab/..x" becomes
    // "AB___X". Letters outside A to Z, such as accented ones, also become "_".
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

// m_exportData receives a raw pointer to the object owned by m_exportSource, so the source has to
// stay alive as long as the export data does.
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

// Defined here, where WindowExportSource and DLExportData are complete types, because the
// unique_ptr members must be able to destroy them.
DLStudentSummary::~DLStudentSummary() = default;

QDateTime DLStudentSummary::now() const
{
    // A valid m_now overrides the clock, so a fixed time can be used for generated timestamps; an
    // invalid one falls back to the current local time.
    return m_now.isValid() ? m_now : QDateTime::currentDateTime();
}

void DLStudentSummary::addComments()
{
    // Each entry pairs a node or attribute name with its description; the name and the text are
    // joined into a single XML comment such as "nStud : Total number of students...".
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
    // Comments are appended as top-level children after whatever the document already holds, so
    // calling this before the root element is appended puts the legend ahead of the data.
    for (const auto &comment : comments)
        document.appendChild(document.createComment(comment.first + QString::fromLatin1(comment.second)));
}

// QDomDocument is an explicitly shared handle, so the comments appended to this by-value parameter
// appear in the caller's document too; writeDetail relies on this to read them back.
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
    // The text is stored as UTF-8, which matches the encoding named in xmlDataDefaultEncoding.
    const AtomicFileWriter::Result result = AtomicFileWriter::write(filePath, text.toUtf8());
    if (!result)
        TYO7_DEBUG() << "writeToFile(" << filePath << ") failed:" << result.errorString;
    // Failure is logged with the writer's error text, and the caller gets only the boolean.
    return result.ok;
}

QString DLStudentSummary::exportClickerInformation(QString studentKey, QString remoteId, QString name,
                                                   QDomElement report, QDomElement overallTotals, QString courseName,
                                                   QString detailFolder)
{
    // Single, non-batch write that returns only the relative path from DetailResult; the written
    // flag and the error string are dropped.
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
    // For example, student "s1" with remote "#12ab" gives "Student_Summary_Report_S1_12AB".
    const QString base = StudentSummaryXmlFileName + QLatin1Char('_') + safeNamePart(studentKey) + QLatin1Char('_')
                         + safeNamePart(remoteId);
    QString name = base + QStringLiteral(".xml");
    // Taken names are compared in lower case, so the first pair gets "<base>.xml", a second pair
    // with the same base gets "<base>_2.xml", the next "<base>_3.xml", and so on.
    for (int n = 2; m_detailNamesTaken.contains(name.toLower()); ++n)
        name = base + QStringLiteral("_%1.xml").arg(n);
    // Both maps keep their entries across calls, so a name stays reserved for its pair for as long
    // as this object exists.
    m_detailNamesTaken.insert(name.toLower(), pair);
    m_detailNameOf.insert(pair, name);
    return name;
}

DLStudentSummary::DetailResult DLStudentSummary::writeDetail(const QString &studentKeyIn, const QString &remoteId,
                                                             const QString &nameIn, QDomElement report,
                                                             QDomElement overallTotals, const QString &courseName,
                                                             const QString &detailFolder, bool batch)
{
    // The remote ID is normalised by remoteKeyOf for lookups and output, but detailFileName is
    // passed the raw remoteId so it can apply the same normalisation itself.
    const QString remoteKey = remoteKeyOf(remoteId);
    const QString studentKey = studentKeyIn.trimmed();
    const QString name = nameIn.trimmed();

    // The legend is made by the same writer as the course file's, on a
    // document that holds only the declaration.
    QDomDocument legend;
    // The legend document holds only the declaration plus the comments added next; only its
    // comment nodes are copied into the stream below.
    legend.appendChild(legend.createProcessingInstruction(QStringLiteral("xml"),
                                                          QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    addCommentsDetail(legend);

    // Streamed rather than built as a document: a course of many sessions
    // gives every student thousands of question records.
    XmlTextWriter xml(1);
    xml.writeStartDocument();
    for (QDomNode n = legend.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isComment())
            xml.writeComment(n.toComment().data());
    }
    xml.writeStartElement(xmlDataRootNodeName);
    xml.writeStartElement(xmlDataCourseNodeName);
    xml.writeAttribute(xmlDataCourseNodeAttributeCourseName, XmlSafeText::clean(courseName.trimmed()));
    // A null report element is skipped, so the Course element then contains no Report child.
    if (!report.isNull())
        writeElementCopy(xml, report);

    xml.writeStartElement(xmlDataOverallNodeName);
    // Copies every child element of the course's OverallTotals; a null overallTotals has no
    // children, so only the student's own nodes follow.
    for (QDomElement e = overallTotals.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        writeElementCopy(xml, e);
    // A student key missing from courseScores yields a default-constructed studentScoreForCourse.
    const studentScoreForCourse totals = courseScores.value(studentKey);
    xml.writeEmptyElement(xmlStudentDetailOverallScoreNodeName);
    xml.writeAttribute(xmlStudentDetailOverallScoreAttributeTotal, points(totals.total));
    xml.writeAttribute(xmlStudentDetailOverallScoreAttributePerf, points(totals.performance));
    xml.writeAttribute(xmlStudentDetailOverallScoreAttributePart, points(totals.participation));
    // Without lectures, every course total is 0.0, and no Session elements are written further
    // down.
    const double coursePossible = lectures ? lectures->getPointsPossible_forCourse() : 0.0;
    const double coursePerformance = lectures ? lectures->getPerformanceTotal_forCourse() : 0.0;
    const double courseParticipation = lectures ? lectures->getParticipationTotal_forCourse() : 0.0;
    xml.writeEmptyElement(xmlStudentDetailOverallPercentageNodeName);
    // The constant named Part holds the text "Perf" and the one named Perf holds "Part", so the
    // performance share is written under "Perf" and the participation share under "Part".
    xml.writeAttribute(xmlStudentDetailOverallPercentageAttributeTotal, share(totals.total, coursePossible));
    xml.writeAttribute(xmlStudentDetailOverallPercentageAttributePart, share(totals.performance, coursePerformance));
    xml.writeAttribute(xmlStudentDetailOverallPercentageAttributePerf,
                       share(totals.participation, courseParticipation));
    xml.writeEndElement(); // OverallTotals

    xml.writeStartElement(xmlDataStudentNodeName);
    // The user's choices only govern the visible name and ID attributes; forSID and forCID below
    // are always written with the raw keys.
    if (showName)
        xml.writeAttribute(xmlDataStudentNodeAttributeName, XmlSafeText::clean(name));
    if (showStudentId)
        xml.writeAttribute(xmlDataStudentNodeAttributeStudentID, XmlSafeText::clean(studentKey));
    if (showRemoteId)
        xml.writeAttribute(xmlDataStudentNodeAttributeClickerID, XmlSafeText::clean(remoteKey));
    xml.writeAttribute(xmlDataStudentNodeAttributeForStudentID, XmlSafeText::clean(studentKey));
    xml.writeAttribute(xmlDataStudentNodeAttributeForClickerID, XmlSafeText::clean(remoteKey));
    const int sessionCount = lectures ? lectures->sessions.size() : 0;
    // Sessions are written in their gradebook order, and the index passed along is the same one
    // used for sessionTitles and the sessionFacts cache.
    for (int i = 0; i < sessionCount; ++i)
        writeDetailSession(xml, i, studentKey, remoteKey);
    xml.writeEndElement(); // Student
    xml.writeEndElement(); // Course
    xml.writeEndElement(); // Root
    xml.writeEndDocument();

    DetailResult result;
    const QString fileName = detailFileName(studentKey, remoteId);
    // The relative path uses only the last folder component, for example folder "/out/details" and
    // name "X.xml" give "./details/X.xml". It is set before any check, so it is filled in even
    // when the write fails.
    result.relativePath = QStringLiteral("./") + QFileInfo(detailFolder).fileName() + QLatin1Char('/') + fileName;
    const QString folder = QDir::cleanPath(detailFolder);
    result.path = QDir::cleanPath(folder + QLatin1Char('/') + fileName);
    // The cleaned file path must sit directly inside the cleaned folder; otherwise nothing is
    // written and only errorString is set.
    if (QFileInfo(result.path).absolutePath() != QFileInfo(folder).absoluteFilePath()) {
        TYO7_DEBUG() << "exportClickerInformation() - detail file name outside its folder:" << fileName;
        result.errorString = QStringLiteral("Detail file name outside its folder");
        return result;
    }
    // In a batch, keepOlderPage runs once for each path not yet in m_olderPages, before the first
    // write to it; a non-empty error returns early without writing.
    if (batch && !m_olderPages.contains(result.path)) {
        result.errorString = keepOlderPage(result.path);
        if (!result.errorString.isEmpty()) {
            TYO7_DEBUG() << "exportClickerInformation() - cannot keep the older" << result.path << ":"
                         << result.errorString;
            return result;
        }
    }
    // Batch runs use AtomicFileWriter::writeUnsynced, while a single export uses
    // AtomicFileWriter::write.
    const AtomicFileWriter::Result written = batch ? AtomicFileWriter::writeUnsynced(result.path, xml.bytes())
                                                   : AtomicFileWriter::write(result.path, xml.bytes());
    if (!written)
        TYO7_DEBUG() << "exportClickerInformation() - cannot write" << result.path << ":" << written.errorString;
    result.written = written.ok;
    // errorString is always taken from the write result, replacing any text left by keepOlderPage.
    result.errorString = written.errorString;
    return result;
}

// Recursively re-emits a DOM element into the stream: its tag, every attribute as stored, child
// elements in document order, and text nodes. Comments and other node kinds are dropped.
void DLStudentSummary::writeElementCopy(XmlTextWriter &xml, const QDomElement &element)
{
    xml.writeStartElement(element.tagName());
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.size(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        xml.writeAttribute(attribute.name(), attribute.value());
    }
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            writeElementCopy(xml, child.toElement());
        else if (child.isText())
            xml.writeCharacters(child.toText().data());
    }
    xml.writeEndElement();
}

// Returns the student-independent figures of one session. They are computed on the first request
// for an index and then served from m_sessionFacts, which is not refreshed here, so later changes
// to that session are not reflected. Requires lectures to be non-null and sessionIndex to be in
// range.
const DLStudentSummary::SessionFacts &DLStudentSummary::sessionFacts(int sessionIndex)
{
    const auto known = m_sessionFacts.constFind(sessionIndex);
    if (known != m_sessionFacts.cend())
        return known.value();
    clsSession *session = lectures->sessions.at(sessionIndex);
    // One divisor serves every average in this session: performance, participation and each
    // question's class average are all sums divided by numberOfStudents.
    const int students = session->numberOfStudents();
    SessionFacts facts;
    facts.ppTotal = points(session->getPointsPossible());
    facts.ppPerf = points(session->getPerformancePoints());
    facts.ppPart = points(session->getParticipationPoints());
    const double performanceSum = session->performanceScoreSum;
    const double participationSum = session->participationScoreSum;
    // For example, a performance sum of 45 over 10 students gives 4.5 and a participation sum of
    // 20 gives 2, so avgTotal is 6.5. A sum that is not positive, or a count of zero, yields 0.0
    // instead of a division.
    const double averagePerformance = performanceSum > 0 && students > 0 ? performanceSum / students : 0.0;
    const double averageParticipation = participationSum > 0 && students > 0 ? participationSum / students : 0.0;
    facts.avgPerf = points(averagePerformance);
    facts.avgPart = points(averageParticipation);
    facts.avgTotal = points(averagePerformance + averageParticipation);
    // Loans are kept with the facts so writeDetailSession can look up by remote key whom a remote
    // was lent to.
    facts.loans = session->getLoanClicker();
    for (auto it = session->questionParams.cbegin(); it != session->questionParams.cend(); ++it) {
        const QHash<QString, QStringList> &properties = it.value();
        QuestionFacts question;
        // The type ID is cleaned before it is passed to displayQuestionType, so both attributes
        // come from the same text.
        question.type = XmlSafeText::clean(firstOf(properties, clsSession::question_Type));
        question.typeDesc = GradebookWindow::displayQuestionType(question.type);
        question.name = firstOf(properties, clsSession::question_Name).trimmed();
        // Session files mark an anonymous question "Y"; "TRUE" is read too.
        const QString anonymous = firstOf(properties, clsSession::question_isAnonymous).trimmed().toUpper();
        // The flag is compared after trimming and upper-casing, so "y", " Y " and "true" all
        // count.
        if (anonymous == QLatin1String("TRUE") || anonymous == QLatin1String("Y"))
            question.name += xmlStudentDetailAnonymousPollingNotifier;
        question.name = XmlSafeText::clean(question.name);
        question.correct = XmlSafeText::clean(firstOf(properties, clsSession::question_CorrectAnswer).trimmed());
        question.pointsPossible = XmlSafeText::clean(firstOf(properties, clsSession::question_pointsPossible));
        const double total = session->pointsByQuestion.value(it.key(), 0.0);
        // For example, 8 points earned on a question in a session of 4 students gives a class
        // average of 2.
        question.classAverage = points(total > 0 && students > 0 ? total / students : 0.0);
        facts.questions.insert(it.key(), question);
    }
    // Returns a reference into the cache; it stays usable while the caller runs, since nothing
    // else is inserted during one writeDetailSession call.
    return m_sessionFacts.insert(sessionIndex, facts).value();
}

void DLStudentSummary::writeDetailSession(XmlTextWriter &xml, int sessionIndex, const QString &studentKey,
                                          const QString &remoteKey)
{
    clsSession *session = lectures->sessions.at(sessionIndex);
    const SessionFacts &facts = sessionFacts(sessionIndex);
    // value() returns a copy, so clearing it below leaves the session's own votes untouched; an
    // unknown remote key gives an empty map.
    QMap<int, clsSession::QuestionInformation> answers = session->studentVotes.value(remoteKey);
    // A remote lent in this session counts only for the student it was lent to.
    const auto loan = facts.loans.constFind(remoteKey);
    // Comparison is by trimmed, upper-cased keys, so a loan to "s1" matches student "S1 "; a
    // remote lent to anyone else is treated as having no answers here.
    if (loan != facts.loans.cend() && loan.value().trimmed().toUpper() != studentKey.trimmed().toUpper())
        answers.clear();
    // A student with no answers, or whose remote was lent to someone else, gets zero for all three
    // point attributes and the absent question list below.
    const bool absent = answers.isEmpty();
    const QString zero = points(0.0);

    xml.writeStartElement(xmlDataSessionNodeName);
    // Every attribute is written before the session title text, so the element starts with its
    // attributes, then the title, then the Q children.
    xml.writeAttribute(xmlStudentDetailSessionAttributeStudentTotal,
                       absent ? zero : points(session->getParticipant_Score(remoteKey)));
    xml.writeAttribute(xmlStudentDetailSessionAttributeStudentPerformancePoints,
                       absent ? zero : points(session->getParticipant_PerfPoints(remoteKey)));
    xml.writeAttribute(xmlStudentDetailSessionAttributeStudentParticipationPoints,
                       absent ? zero : points(session->getParticipant_PartPoints(remoteKey)));
    xml.writeAttribute(xmlStudentDetailSessionAttributePointsPossibleTotal, facts.ppTotal);
    xml.writeAttribute(xmlStudentDetailSessionAttributePointsPossiblePerformanceTotal, facts.ppPerf);
    xml.writeAttribute(xmlStudentDetailSessionAttributePointsPossibleParticipationTotal, facts.ppPart);
    xml.writeAttribute(xmlStudentDetailSessionAttributeAveragePerformanceTotal, facts.avgPerf);
    xml.writeAttribute(xmlStudentDetailSessionAttributeAverageParticipationTotal, facts.avgPart);
    xml.writeAttribute(xmlStudentDetailSessionAttributeAverageTotal, facts.avgTotal);
    xml.writeCharacters(XmlSafeText::clean(sessionTitles.value(sessionIndex).trimmed()));

    auto writeQuestion = [&](int question, const QString &vote, const QString &score) {
        // A question key that is missing from the cached facts yields a default-constructed
        // QuestionFacts.
        const QuestionFacts q = facts.questions.value(question);
        xml.writeEmptyElement(xmlStudentDetailQuestionNodeName);
        xml.writeAttribute(xmlStudentDetailQuestionAttributeQuestionType, q.typeDesc);
        xml.writeAttribute(xmlStudentDetailQuestionAttributeQuestionTypeID, q.type);
        xml.writeAttribute(xmlStudentDetailQuestionAttributeQuestionName, q.name);
        xml.writeAttribute(xmlStudentDetailQuestionAttributeVote, XmlSafeText::clean(vote));
        xml.writeAttribute(xmlStudentDetailQuestionAttributeCorrectAnswer, q.correct);
        xml.writeAttribute(xmlStudentDetailQuestionAttributeScore, score);
        xml.writeAttribute(xmlStudentDetailQuestionAttributePointsPossible, q.pointsPossible);
        xml.writeAttribute(xmlStudentDetailQuestionAttributeClassAverage, q.classAverage);
    };

    if (!absent) {
        // A present student gets only the questions they answered, in ascending question-key
        // order, each with their own vote and points.
        for (auto it = answers.cbegin(); it != answers.cend(); ++it)
            writeQuestion(it.key(), it.value().vote, points(it.value().points));
    } else {
        // An absent student gets every question whose deletedQuestions flag is false, each marked
        // "(AB)" with a zero score, so the page still lists the session's questions.
        for (auto it = session->deletedQuestions.cbegin(); it != session->deletedQuestions.cend(); ++it) {
            if (!it.value())
                writeQuestion(it.key(), xmlStudentDetailSessionAbscentNotifier, zero);
        }
    }
    xml.writeEndElement(); // Session
}
