/*
 * Writes one session-summary XML file per chosen session of a course and chooses the file names.
 * generateSessionSummaryXMLsForCourse gives each session a unique base name from baseNameFor and
 * calls generateSessionSummaryReport. That method builds the whole document in memory with
 * QXmlStreamWriter: session attributes, a title with the column header, one question element per
 * undeleted question, and the students when any student column was asked for. The session list
 * comes from the gradebook window or is loaded once here, and the window's clicker and student
 * maps are copied in before each run.
 */
#include "reports/data/dlsessionsummary.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/progress.h"
#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "platform/xmlsafetext.h"
#include "reports/data/reportdateforms.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTime>
#include <QXmlStreamWriter>

#include <cmath>

// Attribute names and default values of the session and question elements.
const QString DLSessionSummary::sessionProperty_TotalQuestions_Tag = QStringLiteral("qcnt");
const QString DLSessionSummary::sessionProperty_TotalQuestions_DefaultValue = QStringLiteral("0");
const QString DLSessionSummary::sessionProperty_DeletedQuestions_Tag = QStringLiteral("qdcnt");
const QString DLSessionSummary::sessionProperty_DeletedQuestions_DefaultValue = QStringLiteral("0");
const QString DLSessionSummary::sessionProperty_TotalStudentsForCourse = QStringLiteral("cCount");
const QString DLSessionSummary::sessionProperty_TotalStudentsForSession = QStringLiteral("sCount");
const QString DLSessionSummary::questionProperty_TotalResponses_Tag = QStringLiteral("tresp");
const QString DLSessionSummary::questionProperty_TotalResponses_DefaultValue = QStringLiteral("0");
const QString DLSessionSummary::questionProperty_MissingResponses_Tag = QStringLiteral("mresp");
const QString DLSessionSummary::questionProperty_MissingResponses_DefaultValue = QStringLiteral("0");
const QString DLSessionSummary::questionProperty_PollStartTime = QStringLiteral("strtTime");
const QString DLSessionSummary::questionProperty_PollStopTime = QStringLiteral("stopTime");
const QString DLSessionSummary::questionProperty_ChartImageName = QStringLiteral("cFile");
const QString DLSessionSummary::questionProperty_ChartImagePath = QStringLiteral("chartImage");
const QString DLSessionSummary::questionProperty_QuestionType = QStringLiteral("qType");

// Shared by every instance: WriteHdrTag sets it while the title is written, and
// generateSessionSummaryReport reads it right afterwards to decide whether student rows are
// written.
bool DLSessionSummary::m_ExportAtLeastOneStudentProperty = false;

namespace {

// Built once on first use and shared by every number format in this file.
const QLocale &usLocale()
{
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    return us;
}

// Every value written through this helper loses the characters XML 1.0 forbids.
void attribute(QXmlStreamWriter *xml, const QString &name, const QString &value)
{
    xml->writeAttribute(name, XmlSafeText::clean(value));
}

// Gives the first value stored under a key, or an empty string when the key is missing or has no
// values.
QString firstOf(const QHash<QString, QStringList> &info, const QString &key)
{
    const QStringList values = info.value(key);
    return values.isEmpty() ? QString() : values.first();
}

// Gives only the name part of an existing file, e.g. "/c/Images/q1.png" gives "q1.png". An empty
// path, or one that is not a file, gives an empty string.
QString fileNameIfPresent(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return QString();
    return info.fileName().trimmed();
}

// A question's pictures are named from its session file and its number, in
// the course's "Images" folder beside "SessionData". The number is text from
// the session file: a path it turned into anything else (another folder, a
// line break, a parenthesis that would end a copy instruction) is not
// handed on to the report.
QString courseImagePath(const QString &path, const QString &sessionFile)
{
    static const QRegularExpression unsafe(QStringLiteral("[\\x00-\\x1f\\x7f()]"));
    // For a session file "/c/Course/SessionData/s.csv" the folder becomes "/c/Course/Images"; a
    // session file stored elsewhere keeps its own folder.
    QString folder = QFileInfo(sessionFile).absolutePath();
    if (QFileInfo(folder).fileName() == QLatin1String("SessionData"))
        folder = QFileInfo(folder).path() + QStringLiteral("/Images");
    // The path must already be in clean form and sit directly in that folder.
    // "/c/Course/Images/../x.png" differs from its cleaned form and "/c/Course/Images/sub/x.png"
    // lies in another folder, so both give an empty string.
    if (path.isEmpty() || path.contains(unsafe) || QDir::cleanPath(path) != path
        || QFileInfo(path).path() != folder)
        return QString();
    return path;
}

} // namespace

DLSessionSummary::DLSessionSummary(GradebookWindow *window, QObject *parent)
    : QObject(parent), gradebookWindow(window)
{
    // The maps are copied at construction and again at the start of each course run, so later
    // roster changes in the window reach the next run.
    copyWindowMaps();
}

DLSessionSummary::~DLSessionSummary() = default;

// Two decimals with group separators: 1234.5 gives "1,234.50".
QString DLSessionSummary::grouped(double value)
{
    return usLocale().toString(value, 'f', 2);
}

QString DLSessionSummary::ungrouped(double value)
{
    // Same as grouped() but without separators: 1234.5 gives "1234.50".
    QLocale plain = usLocale();
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', 2);
}

QString DLSessionSummary::percent(double value)
{
    // Rounds half away from zero to a whole number, then groups it: 66.5 gives "67%", 1234.4 gives
    // "1,234%".
    return usLocale().toString(qint64(std::round(value))) + QLatin1Char('%');
}

QDateTime DLSessionSummary::now() const
{
    return m_now.isValid() ? m_now : QDateTime::currentDateTime();
}

void DLSessionSummary::copyWindowMaps()
{
    // Without a window the maps keep whatever they held before.
    if (!gradebookWindow)
        return;
    clickerIdMap = gradebookWindow->getClickerIDMap();
    studentInfo = gradebookWindow->getStudentInfo();
    studentClickerIds = gradebookWindow->getStudentClickerIDList();
}

void DLSessionSummary::ensureLectures()
{
    // Prefers the window's session list on each call. Otherwise it loads a list once from the
    // course path, which is empty without a window, and reuses it afterwards.
    if (gradebookWindow && gradebookWindow->lectures) {
        lectures = gradebookWindow->lectures;
        return;
    }
    if (!m_ownLectures) {
        const QString course = gradebookWindow ? gradebookWindow->getCurrentCoursePath() : QString();
        m_ownLectures = std::make_unique<clsLectures>(course);
        m_ownLectures->loadSessions(nullptr);
    }
    lectures = m_ownLectures.get();
}

clsSession *DLSessionSummary::sessionAt(int sessionIndex) const
{
    // An index outside the loaded list, or no list at all, gives null instead of an out-of-range
    // access.
    if (!lectures || sessionIndex < 0 || sessionIndex >= lectures->sessions.size())
        return nullptr;
    return lectures->sessions.at(sessionIndex);
}

// Counts every session and every entry of each session's questionParams; it always returns true.
bool DLSessionSummary::getNumOfSessionsAndNumOfQuestions(int &sessions, int &questions)
{
    sessions = 0;
    questions = 0;
    ensureLectures();
    sessions = lectures->sessions.size();
    for (clsSession *session : qAsConst(lectures->sessions))
        questions += session->questionParams.size();
    return true;
}

QString DLSessionSummary::baseNameFor(const QString &sessionName, const QDate &day)
{
    // Characters matched here are removed from both the name and the date. Spaces become
    // underscores first, so "Week 1" becomes "Session_Report_Week_1".
    static const QRegularExpression dropped(QStringLiteral("[^a-zA-_Z.\\d]"));
    QString name = QStringLiteral("Session_Report_") + QString(sessionName).replace(QLatin1Char(' '), QLatin1Char('_'));
    name.remove(dropped);
    // The HTML report's frames link to "<name>_files/...": a browser reads a
    // backslash in such a link as a folder separator and finds none of them.
    name.remove(QLatin1Char('\\'));
    // The C locale keeps the date in digits without leading zeros, whatever the user's locale.
    QString date = QLatin1Char('_') + QLocale::c().toString(day, QStringLiteral("M.d.yy"));
    date.remove(dropped);
    // Every name made from the base (the data file, the report, its "_files"
    // folder, a repeat's "_N", the archived "_MM_dd_yyyy_hh_mm_ss.xml" copy)
    // must fit a 255-byte file name, so the session name is cut here, once.
    while ((name + date).toUtf8().size() > MaxBaseNameBytes) {
        name.chop(1);
        // After a cut, a trailing high surrogate is dropped as well, so a character outside the
        // BMP is never split in half.
        if (!name.isEmpty() && name.at(name.size() - 1).isHighSurrogate())
            name.chop(1);
    }
    return name + date;
}

// A null progress never stops the run.
bool DLSessionSummary::stopped(Progress *progress, const char *where) const
{
    if (!progress || !progress->stop)
        return false;
    TYO7_DEBUG() << where << "- generating session report has been canceled";
    return true;
}

int DLSessionSummary::generateSessionSummaryXMLsForCourse(QStringList *entries, const QString &folder,
                                                          const QString &courseName, const QList<int> &sessionIndexes,
                                                          const QString &columns, Progress *progress, int studentStep)
{
    TYO7_DEBUG() << QStringLiteral("generateSessionSummaryXMLsForCourse(%1, %2) started...")
                        .arg(courseName)
                        .arg(sessionIndexes.size());
    ensureLectures();
    copyWindowMaps();
    // Two sessions of one name written on one day would share a file and the
    // later one would replace the earlier; a repeated name gets a suffix.
    QSet<QString> usedNames;
    // Only the first session passes false as notFirstSession; every later one passes true.
    bool first = true;
    for (int sessionIndex : sessionIndexes) {
        // Cancelling returns -1 at once; files already written for earlier sessions stay.
        if (stopped(progress, "generateSessionSummaryXMLsForCourse()"))
            return -1;
        if (progress)
            progress->updateProgressBar(1);
        clsSession *session = sessionAt(sessionIndex);
        // A missing session still gets a name and an entry; generateSessionSummaryReport then
        // reports it as missing.
        const QString sessionName = session ? session->getSessionName() : QString();
        const QString base = baseNameFor(sessionName, now().date());
        QString unique = base;
        // Names are compared in lower case, so "Quiz" and "quiz" also count as repeats. Repeats
        // become base_2, base_3 and so on.
        for (int n = 2; usedNames.contains(unique.toLower()); ++n)
            unique = base + QStringLiteral("_%1").arg(n);
        usedNames.insert(unique.toLower());
        // Each entry reads "name|sessionIndex", with no folder and no extension.
        if (entries)
            entries->append(unique + QLatin1Char('|') + QString::number(sessionIndex));
        // The file path is folder + name + ".xml", so folder must already end with a separator.
        generateSessionSummaryReport(folder + unique + QStringLiteral(".xml"), courseName, sessionIndex, columns,
                                     progress, studentStep, !first);
        first = false;
    }
    TYO7_DEBUG() << QStringLiteral("generateSessionSummaryXMLsForCourse(%1, %2) done")
                        .arg(courseName)
                        .arg(sessionIndexes.size());
    return 0;
}

int DLSessionSummary::generateSessionSummaryReport(const QString &path, const QString &courseName, int sessionIndex,
                                                   const QString &columns, Progress *progress, int studentStep,
                                                   bool notFirstSession)
{
    TYO7_DEBUG() << QStringLiteral("generateSessionSummaryReport(%1, %2) creating xml fle started...")
                        .arg(sessionIndex)
                        .arg(notFirstSession ? 1 : 0);
    ensureLectures();
    clsSession *session = sessionAt(sessionIndex);
    // A missing session shows the failure message and nothing is written.
    if (!session) {
        showWriteFailure(path, tr("No such session"));
        return -1;
    }
    if (stopped(progress, "generateSessionSummaryReport()"))
        return -1;

    // The document is built in memory and written in one step, so a file is
    // whole or absent and an older one stays until the new one is complete.
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setCodec("UTF-8");
    xml.setAutoFormatting(false);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("ROOT"));
    xml.writeAttribute(QStringLiteral("SSR"), QStringLiteral("makeThistheRootTag"));
    xml.writeStartElement(QStringLiteral("SESSION"));
    // Runs before the attributes and questions are written, because those read member state such
    // as questionCount, deletedQuestions and responsesPerQuestion rather than the session.
    gatherAllStudentData(sessionIndex, notFirstSession);
    writeSessionAttributes(&xml, session);
    // writeTitle must come before the STUDENTS check, since its header sets
    // m_ExportAtLeastOneStudentProperty.
    writeTitle(&xml, session, courseName, sessionIndex, columns);
    // A cancel after building returns -1 without writing, so an existing file keeps its old
    // content.
    if (stopped(progress, "generateSessionSummaryReport()"))
        return -1;
    foreachQuestion(&xml, sessionIndex, QString());
    if (stopped(progress, "generateSessionSummaryReport()"))
        return -1;
    xml.writeStartElement(QStringLiteral("STUDENTS"));
    // Student rows are written only when at least one of the name, student ID and clicker ID
    // columns was requested; otherwise STUDENTS stays empty.
    if (m_ExportAtLeastOneStudentProperty)
        foreachS(&xml, sessionIndex, columns, progress, studentStep);
    xml.writeEndElement();
    // writeEndDocument closes every element still open, here SESSION and ROOT.
    xml.writeEndDocument();

    const AtomicFileWriter::Result written = AtomicFileWriter::write(path, bytes);
    if (!written) {
        // The failure text carries the writer's own error string.
        showWriteFailure(path, written.errorString);
        return -1;
    }
    TYO7_DEBUG() << QStringLiteral("generateSessionSummaryReport(%1, %2) creating xml fle done")
                        .arg(sessionIndex)
                        .arg(notFirstSession ? 1 : 0);
    return 0;
}

void DLSessionSummary::showWriteFailure(const QString &path, const QString &error)
{
    // Produces text such as "<path>, Generate Session Summary Report = <error>, <n>", where n is
    // the number of QFileDevice::OpenError whatever the actual error was.
    const QString text = QStringLiteral("%1, Generate Session Summary Report = %2, %3\n")
                             .arg(path, error)
                             .arg(int(QFileDevice::OpenError));
    TYO7_DEBUG() << text;
    // A warning callback, when one is set, replaces the message box.
    if (m_showWarning) {
        m_showWarning(text);
        return;
    }
    QMessageBox::warning(nullptr, QString(), text, QMessageBox::Ok);
}

void DLSessionSummary::writeSessionAttributes(QXmlStreamWriter *xml, clsSession *session)
{
    double performanceAverage = 0.0;
    double participationAverage = 0.0;
    // The out-parameters of both calls give the performance and participation parts; the returned
    // values are the totals.
    const double average = session->getSessionAverage(performanceAverage, participationAverage);
    double performancePct = 0.0;
    double participationPct = 0.0;
    const double totalPct = session->getSessionPercentage(performancePct, participationPct);

    attribute(xml, QStringLiteral("Partic"), grouped(session->getParticipant_PartPoints(QString())));
    attribute(xml, QStringLiteral("sppp"), grouped(session->getPointsPossible()));
    attribute(xml, QStringLiteral("pp"), grouped(session->getPointsPossible()));
    // "ap" is the total percentage as a fraction: 85 gives "0.85".
    attribute(xml, QStringLiteral("ap"), grouped(totalPct / 100.0));
    attribute(xml, QStringLiteral("avg"), grouped(average));
    attribute(xml, sessionProperty_TotalQuestions_Tag, QString::number(questionCount));
    attribute(xml, sessionProperty_DeletedQuestions_Tag, QString::number(deletedQuestionCount));
    attribute(xml, sessionProperty_TotalStudentsForCourse, QString::number(rosterStudents.size()));
    attribute(xml, sessionProperty_TotalStudentsForSession, QString::number(session->numberOfStudents()));
    // Performance points are the only figure here written without group separators.
    attribute(xml, QStringLiteral("perf"), ungrouped(session->getPerformancePoints()));
    attribute(xml, QStringLiteral("part"), grouped(session->getParticipationPoints()));
    attribute(xml, QStringLiteral("avgPart"), grouped(participationAverage));
    attribute(xml, QStringLiteral("avgPerf"), grouped(performanceAverage));
    attribute(xml, QStringLiteral("avgTotal"), grouped(average));
    // percent() rounds to whole numbers, e.g. 66.5 gives "67%".
    attribute(xml, QStringLiteral("avgPartPercentage"), percent(participationPct));
    attribute(xml, QStringLiteral("avgPerfPercentage"), percent(performancePct));
    attribute(xml, QStringLiteral("avgTotalPercentage"), percent(totalPct));
}

void DLSessionSummary::writeTitle(QXmlStreamWriter *xml, clsSession *session, const QString &courseName,
                                  int sessionIndex, const QString &columns)
{
    // Uses the clock fixed by tests when one is set.
    const QString generated = ReportDateForms::generated(now());
    xml->writeStartElement(QStringLiteral("TITLE"));
    attribute(xml, QStringLiteral("NAME"), session->getSessionName());
    xml->writeTextElement(QStringLiteral("SESSION"), XmlSafeText::clean(courseName));
    xml->writeTextElement(QStringLiteral("sdate"), generated);
    WriteHdrTag(xml, columns);
    // The DATE text is the session's date, a space, and its time in 12-hour form.
    const QString date = session->getSessionDate() + QLatin1Char(' ')
                         + ReportDateForms::twelveHourTime(session->getSessionTime(), false);
    xml->writeTextElement(QStringLiteral("DATE"), XmlSafeText::clean(date));
    // The id reads "sessionIndex-3" for index 3.
    xml->writeTextElement(QStringLiteral("SESSIONID"), QStringLiteral("sessionIndex-") + QString::number(sessionIndex));
    xml->writeEndElement();
}

void DLSessionSummary::WriteHdrTag(QXmlStreamWriter *xml, const QString &columns)
{
    struct Column
    {
        const char *marker;
        const char *heading;
    };
    // Columns go out in this fixed order, whatever order columns names them in.
    static const Column order[] = {{"@name", "Name"}, {"@StudentId", "Student ID"}, {"@RemoteId", "Clicker ID"}};
    // Reset first, so a run without student columns does not inherit an earlier true.
    m_ExportAtLeastOneStudentProperty = false;
    xml->writeStartElement(QStringLiteral("Hdr"));
    for (const Column &column : order) {
        const QString marker = QString::fromLatin1(column.marker);
        // Markers are found anywhere in columns and case is ignored, so "@NAME,@remoteid" selects
        // Name and Clicker ID.
        if (!columns.contains(marker, Qt::CaseInsensitive))
            continue;
        xml->writeStartElement(QStringLiteral("col"));
        xml->writeAttribute(QStringLiteral("n"), QString::fromLatin1(column.heading));
        xml->writeAttribute(QStringLiteral("attrib"), marker);
        xml->writeEndElement();
        m_ExportAtLeastOneStudentProperty = true;
    }
    xml->writeEndElement();
}

// key is not used; the result is the first value, or defaultValue for an empty list.
QString DLSessionSummary::hlp_GetValueOrDefault(const QStringList &values, const QString &key,
                                                const QString &defaultValue)
{
    Q_UNUSED(key)
    return values.isEmpty() ? defaultValue : values.first();
}

void DLSessionSummary::foreachQuestion(QXmlStreamWriter *xml, int sessionIndex, const QString &unused)
{
    Q_UNUSED(unused)
    xml->writeStartElement(QStringLiteral("QUESTIONS"));
    clsSession *session = sessionAt(sessionIndex);
    if (session) {
        // Questions go out in ascending number order, and any question flagged in deletedQuestions
        // is left out; a missing session gives an empty QUESTIONS element.
        QList<int> questions = session->questionParams.keys();
        std::sort(questions.begin(), questions.end());
        for (int question : qAsConst(questions)) {
            if (deletedQuestions.value(question, false))
                continue;
            writeQuestion(xml, session, question, session->questionParams.value(question));
        }
    }
    xml->writeEndElement();
}

void DLSessionSummary::writeQuestion(QXmlStreamWriter *xml, clsSession *session, int question,
                                     const QHash<QString, QStringList> &info)
{
    const int responses = session->responseCountByQuestion.value(question, 0);
    // Gives points per response: 15 points over 6 responses give 2.5, and no responses give 0.
    const double averagePoints = responses > 0 ? session->pointsByQuestion.value(question, 0.0) / responses : 0.0;
    const QString pointsText = firstOf(info, QStringLiteral("PointsPossible"));
    bool readable = false;
    // The PointsPossible text is read in US form; unreadable text counts as 0, which sets both
    // percentages to 0.
    double pointsPossible = usLocale().toDouble(pointsText, &readable);
    if (!readable)
        pointsPossible = 0.0;
    const int totalResponses = responsesPerQuestion.value(question, 0);
    // Clickers known to the window minus the responses counted for the question, never below 0: 30
    // and 25 give 5, while 28 and 30 give 0.
    const int missing = qMax(0, clickerIdMap.size() - totalResponses);
    double average = usLocale().toDouble(firstOf(info, QStringLiteral("Average")), &readable);
    if (!readable)
        average = 0.0;
    const double averagePercent = pointsPossible > 0 ? average / pointsPossible / 100.0 : 0.0;
    // For example, 2.5 average points out of 5 possible gives 50, written as "50%".
    const double averagePercentage = pointsPossible > 0 ? averagePoints / pointsPossible * 100.0 : 0.0;
    const QString sessionFile = session->getSessionFileName();
    // An image path outside the course's Images folder, or not in clean form, becomes empty and is
    // written as an empty attribute.
    const QString desktopImage = courseImagePath(firstOf(info, QStringLiteral("desktopImage")), sessionFile);
    const QString chartImage = courseImagePath(firstOf(info, QStringLiteral("chartImage")), sessionFile);

    xml->writeStartElement(QStringLiteral("question"));
    // Both attributes get the raw PointsPossible text, not the parsed number.
    attribute(xml, QStringLiteral("possiblePoints"), pointsText);
    attribute(xml, QStringLiteral("pp"), pointsText);
    attribute(xml, QStringLiteral("file"), fileNameIfPresent(desktopImage));
    // Answers stored as "A|C" are written as "A,C".
    attribute(xml, QStringLiteral("CorrectAnswer"),
              firstOf(info, QStringLiteral("CorrectAnswer")).replace(QLatin1Char('|'), QLatin1Char(',')));
    // A missing "Not Responded" count is written as "0", while the other counts below are written
    // empty when missing.
    attribute(xml, QStringLiteral("NoResponses"),
              hlp_GetValueOrDefault(info.value(QStringLiteral("Not Responded")), QStringLiteral("Not Responded"),
                                    QStringLiteral("0")));
    attribute(xml, QStringLiteral("IncorrectResponses"), firstOf(info, QStringLiteral("InCorrectResponseCount")));
    attribute(xml, QStringLiteral("Responses"), firstOf(info, QStringLiteral("ResponseCount")));
    attribute(xml, QStringLiteral("CorrectResponses"), firstOf(info, QStringLiteral("CorrectResponseCount")));
    attribute(xml, QStringLiteral("AveragePoints"), grouped(averagePoints));
    attribute(xml, questionProperty_TotalResponses_Tag, QString::number(totalResponses));
    attribute(xml, questionProperty_MissingResponses_Tag, QString::number(missing));
    attribute(xml, QStringLiteral("AveragePercent"), grouped(averagePercent));
    attribute(xml, QStringLiteral("AveragePercentage"), percent(averagePercentage));
    attribute(xml, QStringLiteral("id"), QStringLiteral("q") + QString::number(question));
    attribute(xml, QStringLiteral("desktopImage"), desktopImage);
    attribute(xml, QStringLiteral("name"), firstOf(info, QStringLiteral("Name")));
    attribute(xml, questionProperty_PollStartTime,
              ReportDateForms::twelveHourTime(firstOf(info, QStringLiteral("StartTime")), true));
    attribute(xml, questionProperty_PollStopTime,
              ReportDateForms::twelveHourTime(firstOf(info, QStringLiteral("StopTime")), true));
    attribute(xml, questionProperty_ChartImageName, fileNameIfPresent(chartImage));
    attribute(xml, questionProperty_ChartImagePath, chartImage);
    attribute(xml, questionProperty_QuestionType,
              GradebookWindow::displayQuestionType(firstOf(info, QStringLiteral("Type"))));
    xml->writeEndElement();
}
