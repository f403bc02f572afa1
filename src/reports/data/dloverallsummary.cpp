/*
 * Builds the overall-summary XML for one course in a DOM document and writes it in one step with
 * AtomicFileWriter. generateXMLForCourse first finds the session list, either the gradebook
 * window's or one loaded here, and prepends descriptive comments. It then adds the Course element
 * with a Report title and timestamp, and one Session element for each entry given earlier to
 * setSessionReportFileLogs, looked up by its session index. Course totals are summed in the same
 * loop and set as Course attributes after it. Text values and the course name pass through
 * XmlSafeText.
 */
#include "reports/data/dloverallsummary.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/progress.h"
#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "platform/xmlsafetext.h"
#include "reports/data/reportdateforms.h"

#include <QLocale>
#include <QTextStream>

// Element and attribute names written into the file; addComments describes each of them inside the
// file itself.
const QString DLOverallSummary::xmlReportFileName = QStringLiteral("Overall_Summary_Report");
const QString DLOverallSummary::xmlDataRootNodeName = QStringLiteral("Root");
const QString DLOverallSummary::xmlDataCourseNodeName = QStringLiteral("Course");
const QString DLOverallSummary::xmlDataCourseNodeAttributeCourseName = QStringLiteral("name");
const QString DLOverallSummary::xmlDataCourseNodeAttributeNumberOfStudentsInCourse = QStringLiteral("nStud");
const QString DLOverallSummary::xmlDataReportNodeName = QStringLiteral("Report");
const QString DLOverallSummary::xmlDataReportNodeNameReportTitle = QStringLiteral("Title");
const QString DLOverallSummary::xmlDataReportNodeNameReportTitleDefaultValue = QStringLiteral("Overall Summary Report");
const QString DLOverallSummary::xmlDataReportNodeNameReportGeneratedDateAndTime = QStringLiteral("genDT");
const QString DLOverallSummary::xmlDataReportNodeNameSessions = QStringLiteral("Sessions");
const QString DLOverallSummary::xmlDataNodeNameSessionsAttributeNumberOfSessions = QStringLiteral("nSSN");
const QString DLOverallSummary::xmlDataNodeNameSession = QStringLiteral("Session");
const QString DLOverallSummary::xmlDataNodeNameSessionName = QStringLiteral("nSSN");
const QString DLOverallSummary::xmlDataNodeNameSessionCreatedDate = QStringLiteral("cDT");
const QString DLOverallSummary::xmlDataNodeNameSessionNumberOfStudents = QStringLiteral("nStud");
const QString DLOverallSummary::xmlDataNodeNameSessionNumberOfQuestions = QStringLiteral("nQst");
const QString DLOverallSummary::xmlDataNodeNameSessionPointsPossible = QStringLiteral("pp");
const QString DLOverallSummary::xmlDataNodeNameSessionPointsAverage = QStringLiteral("avg");
const QString DLOverallSummary::xmlDataNodeNameSessionPointsAverageWithPercent = QStringLiteral("avgPercent");
const QString DLOverallSummary::xmlDataNodeNameSessionExcelFileName = QStringLiteral("fExcel");
const QString DLOverallSummary::xmlDataNodeNameSessionXmlFileName = QStringLiteral("fXml");
const QString DLOverallSummary::xmlDataCourseNodeAttributeTotalStudentsInCourse = QStringLiteral("sTotal");
const QString DLOverallSummary::xmlDataCourseNodeAttributeAverageStudentsInSession = QStringLiteral("sAvg");
const QString DLOverallSummary::xmlDataCourseNodeAttributeQuestionTotalInCourse = QStringLiteral("qTotal");
const QString DLOverallSummary::xmlDataCourseNodeAttributeQuestionAverageInCourse = QStringLiteral("qAvg");
const QString DLOverallSummary::xmlDataCourseNodeAttributeTotalPointsPossibleInCourse = QStringLiteral("ppTotal");
const QString DLOverallSummary::xmlDataCourseNodeAttributePointsPossibleAverageInCourse = QStringLiteral("ppAvg");
const QString DLOverallSummary::xmlDataCourseNodeAttributeTotalSessionAverage = QStringLiteral("sAvgTotal");
const QString DLOverallSummary::xmlDataCourseNodeAttributeSessionAverageForCourse = QStringLiteral("sAvgAvg");
const QString DLOverallSummary::xmlDataCourseNodeAttributeSessionAverageWithPercentForCourse =
    QStringLiteral("sAvgAvgPercent");

// The settings and variables are not kept; only the window is, and it may be null, in which case
// sessions load from an empty course path and the roster count is 0.
DLOverallSummary::DLOverallSummary(TallyoSettings *settings, TallyoVariables *variables, GradebookWindow *window,
                                   QObject *parent)
    : QObject(parent), m_window(window)
{
    Q_UNUSED(settings)
    Q_UNUSED(variables)
}

DLOverallSummary::~DLOverallSummary() = default;

// The entries decide which sessions appear and in what order; they must be set before
// generateXMLForCourse.
void DLOverallSummary::setSessionReportFileLogs(QList<Reports::ExportedReportFileNames> logs)
{
    sessionReportFileLogs = std::move(logs);
}

// Prefers the window's session list on each call; without one, it builds and loads its own list
// once and keeps it in m_ownLectures for later calls.
void DLOverallSummary::ensureLectures()
{
    if (m_window && m_window->lectures) {
        m_lectures = m_window->lectures;
        return;
    }
    if (!m_ownLectures) {
        m_ownLectures = std::make_unique<clsLectures>(m_window ? m_window->getCurrentCoursePath() : QString());
        m_ownLectures->loadSessions(nullptr);
    }
    m_lectures = m_ownLectures.get();
}

// Appends one XML comment per name at document level, each reading the name followed by its
// description, e.g. "nStud : Number of students in course". generateXMLForCourse calls it before
// appending the root, so the comments come ahead of the Root element.
void DLOverallSummary::addComments()
{
    const QList<QPair<QString, const char *>> comments = {
        {xmlDataRootNodeName, " : Root Node"},
        {xmlDataCourseNodeName, " : Course opening and closing node"},
        {xmlDataCourseNodeAttributeCourseName, " : Course Name"},
        {xmlDataCourseNodeAttributeNumberOfStudentsInCourse, " : Number of students in course"},
        {xmlDataReportNodeName, " : Report Opening and closing node"},
        {xmlDataReportNodeNameReportTitle, " : Report Title"},
        {xmlDataReportNodeNameReportGeneratedDateAndTime, " : Report Generated Date and Time"},
        {xmlDataReportNodeNameSessions, " : Sessions opening and closing node"},
        {xmlDataNodeNameSessionsAttributeNumberOfSessions, " : Total number of sessions exported"},
        {xmlDataNodeNameSession, " : Session opening and closing node"},
        {xmlDataNodeNameSessionName, " : Session Name"},
        {xmlDataNodeNameSessionCreatedDate, " : Session Created Date"},
        {xmlDataNodeNameSessionNumberOfStudents, " : Number of students responded in the session"},
        {xmlDataNodeNameSessionNumberOfQuestions, " : Total number of un-deleted question(s) in a session"},
        {xmlDataNodeNameSessionPointsPossible, " : Total Points Possible for the session"},
        {xmlDataNodeNameSessionPointsAverage, " : Session Averate points"},
        {xmlDataNodeNameSessionPointsAverageWithPercent, " : Session Averate points in percentage format"},
        {xmlDataNodeNameSessionExcelFileName,
         " : This has value only if the report was generated along with Session Summary, has info on the "
         "particular session summary report"},
        {xmlDataNodeNameSessionXmlFileName,
         " : This has value only if the report was generated along with Session Summary, has info on the "
         "particular session summary report XML data file"},
        {xmlDataCourseNodeAttributeTotalStudentsInCourse, " : Total number of students in course"},
        {xmlDataCourseNodeAttributeAverageStudentsInSession, " : Average number of students in session"},
        {xmlDataCourseNodeAttributeQuestionTotalInCourse, " : Number of questions asked for the course"},
        {xmlDataCourseNodeAttributeQuestionAverageInCourse, " : Average number of questions for the course"},
        {xmlDataCourseNodeAttributeTotalPointsPossibleInCourse, " : Points Possible total for the course"},
        {xmlDataCourseNodeAttributePointsPossibleAverageInCourse, " : Points Possible average for the course"},
        {xmlDataCourseNodeAttributeTotalSessionAverage, " : Session Average total"},
        {xmlDataCourseNodeAttributeSessionAverageForCourse, " : Session Average Average for course"},
        {xmlDataCourseNodeAttributeSessionAverageWithPercentForCourse,
         " : Session Average Average for course in percentage format"},
    };
    // fromLatin1 suffices because the descriptions are plain ASCII literals.
    for (const auto &comment : comments)
        m_document.appendChild(m_document.createComment(comment.first + QString::fromLatin1(comment.second)));
}

// Builds <name>text</name>, with characters XML 1.0 forbids removed from the text.
QDomElement DLOverallSummary::textElement(const QString &name, const QString &text)
{
    QDomElement element = m_document.createElement(name);
    element.appendChild(m_document.createTextNode(XmlSafeText::clean(text)));
    return element;
}

// Returns 0 once the file is written and -1 when the write fails; the document is complete in
// memory before the file is touched.
int DLOverallSummary::generateXMLForCourse(const QString &filePath, const QString &courseName, Progress *progress)
{
    ensureLectures();
    // Numbers use US English forms whatever the user's locale, e.g. 1234.5 with two decimals reads
    // "1,234.50".
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    TYO7_DEBUG() << '"' + courseName + '"';
    addComments();

    QDomElement root = m_document.createElement(xmlDataRootNodeName);
    QDomElement course = m_document.createElement(xmlDataCourseNodeName);
    QDomElement report = m_document.createElement(xmlDataReportNodeName);
    QDomElement sessions = m_document.createElement(xmlDataReportNodeNameSessions);
    // Surrounding spaces of the course name do not reach the file.
    course.setAttribute(xmlDataCourseNodeAttributeCourseName, XmlSafeText::clean(courseName.trimmed()));
    course.setAttribute(xmlDataCourseNodeAttributeNumberOfStudentsInCourse,
                        QString::number(m_window ? m_window->sortedRoster.size() : 0));
    // A time fixed with setCurrentDateTime takes precedence over the clock.
    const QDateTime now = m_now.isValid() ? m_now : QDateTime::currentDateTime();
    report.appendChild(textElement(xmlDataReportNodeNameReportTitle, xmlDataReportNodeNameReportTitleDefaultValue));
    report.appendChild(textElement(xmlDataReportNodeNameReportGeneratedDateAndTime,
                                   ReportDateForms::generated(now)));
    // n counts every log entry, whether or not its session is found below, and it is the divisor
    // of every course average.
    const int n = sessionReportFileLogs.size();
    sessions.setAttribute(xmlDataNodeNameSessionsAttributeNumberOfSessions, QString::number(n));
    course.appendChild(report);
    root.appendChild(course);

    int students = 0;
    int questions = 0;
    double pointsPossible = 0.0;
    double fractions = 0.0;
    for (const Reports::ExportedReportFileNames &entry : qAsConst(sessionReportFileLogs)) {
        // The bar advances once per entry, skipped ones included.
        if (progress)
            progress->updateProgressBar(1);
        // An index that names no session yields null, and the entry is skipped without adding to
        // the totals.
        clsSession *session = m_lectures->sessions.value(entry.sessionIndex, nullptr);
        if (!session)
            continue;
        double performancePct = 0.0;
        double participationPct = 0.0;
        // getSessionPercentage returns a percentage; dividing by 100 gives the fraction written as
        // avg, e.g. 72.4 gives "0.72" and "72%". The two out-parameters are not used here.
        const double fraction = session->getSessionPercentage(performancePct, participationPct) / 100.0;
        QDomElement element = m_document.createElement(xmlDataNodeNameSession);
        element.appendChild(textElement(xmlDataNodeNameSessionName, session->getSessionName().trimmed()));
        element.appendChild(textElement(
            xmlDataNodeNameSessionCreatedDate,
            clsSession::trMyShortDate(session->getSessionDateyyyymmdd(), QLocale::ShortFormat)));
        element.appendChild(
            textElement(xmlDataNodeNameSessionNumberOfStudents, QString::number(session->numberOfStudents())));
        element.appendChild(textElement(xmlDataNodeNameSessionNumberOfQuestions, QString::number(session->getPollCount())));
        element.appendChild(textElement(xmlDataNodeNameSessionPointsAverage, us.toString(fraction, 'f', 2)));
        element.appendChild(textElement(xmlDataNodeNameSessionPointsAverageWithPercent,
                                        us.toString(fraction * 100.0, 'f', 0) + QLatin1Char('%')));
        element.appendChild(
            textElement(xmlDataNodeNameSessionPointsPossible, us.toString(session->getPointsPossible(), 'f', 2)));
        element.appendChild(textElement(xmlDataNodeNameSessionExcelFileName, entry.reportFileName));
        element.appendChild(textElement(xmlDataNodeNameSessionXmlFileName, entry.xmlFileName));
        sessions.appendChild(element);
        // Totals accumulate only over sessions that were found.
        students += session->numberOfStudents();
        questions += session->getPollCount();
        pointsPossible += session->getPointsPossible();
        fractions += fraction;
    }
    course.appendChild(sessions);

    // With no entries every average is 0 instead of a division by zero. For example, fractions 0.8
    // and 0.6 over n = 2 give "0.70" and "70%".
    const double meanFraction = n > 0 ? fractions / n : 0.0;
    // students / n is integer division, so 7 students over 2 entries gives 3; the question average
    // works the same way.
    course.setAttribute(xmlDataCourseNodeAttributeAverageStudentsInSession, us.toString(n > 0 ? students / n : 0));
    course.setAttribute(xmlDataCourseNodeAttributeQuestionTotalInCourse, QString::number(questions));
    course.setAttribute(xmlDataCourseNodeAttributeQuestionAverageInCourse, us.toString(n > 0 ? questions / n : 0));
    course.setAttribute(xmlDataCourseNodeAttributeTotalPointsPossibleInCourse, us.toString(pointsPossible, 'f', 2));
    course.setAttribute(xmlDataCourseNodeAttributePointsPossibleAverageInCourse,
                        us.toString(n > 0 ? pointsPossible / n : 0.0, 'f', 2));
    // This attribute and sTotal below are written as "-" rather than as a figure.
    course.setAttribute(xmlDataCourseNodeAttributeTotalSessionAverage, QStringLiteral("-"));
    course.setAttribute(xmlDataCourseNodeAttributeSessionAverageForCourse, us.toString(meanFraction, 'f', 2));
    course.setAttribute(xmlDataCourseNodeAttributeSessionAverageWithPercentForCourse,
                        us.toString(meanFraction * 100.0, 'f', 0) + QLatin1Char('%'));
    course.setAttribute(xmlDataCourseNodeAttributeTotalStudentsInCourse, QStringLiteral("-"));
    // Root is appended after the comments, so the top level holds the comments first and then
    // Root.
    m_document.appendChild(root);

    QByteArray bytes;
    {
        // The stream lives in its own block so that it is destroyed, and flushes into bytes,
        // before the bytes are written.
        QTextStream stream(&bytes);
        stream.setCodec("UTF-8");
        // The text is encoded as UTF-8 through the stream's codec, with an indent of 4 spaces.
        m_document.save(stream, 4, QDomNode::EncodingFromTextStream);
    }
    return AtomicFileWriter::write(filePath, bytes) ? 0 : -1;
}
