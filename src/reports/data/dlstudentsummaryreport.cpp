// The student-summary course file: every gradebook row with its course
// totals and session scores, and the detail files of each row's remotes.
#include "reports/data/dlstudentsummary.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/progress.h"
#include "platform/atomicfilewriter.h"
#include "platform/checkedfilecopy.h"
#include "platform/loghandlers.h"
#include "platform/xmlsafetext.h"
#include "reports/data/reportdateforms.h"
#include "reports/data/studentsummaryforms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

using namespace StudentSummaryForms;

namespace {

// Adds an item to a ", "-separated list text.
void addTo(QString &text, const QString &item)
{
    // A blank list text (empty or only spaces) is replaced by the item, otherwise the item follows
    // ", ". Adding "A" and then "B" to "" gives "A, B".
    text = text.trimmed().isEmpty() ? item : text + QStringLiteral(", ") + item;
}

// Why a file cannot be written there, before anything is built; empty when it can.
QString unwritableReason(const QString &path)
{
    // Runs on the bare path before anything is built, so a missing folder, a read-only folder or a
    // folder sitting at the file's own name is reported before any detail file exists. The missing
    // folder is tested first, so it is reported as such and not as a permission failure.
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("No such directory");
    if (!folder.isWritable())
        return QStringLiteral("Permission denied");
    if (target.isDir())
        return QStringLiteral("Is a directory");
    return QString();
}

// Also a link whose target is gone.
bool summaryEntryPresent(const QString &path)
{
    // exists() follows a symbolic link and says false when its target is gone. isSymLink() still
    // sees such an entry, so a dangling link counts as an older page to keep and put back.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString summaryFileError(const QString &path, int error)
{
    // Gives "path: message" with native separators and the C library's text for the errno value,
    // e.g. the EEXIST text when no free second name was found.
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

void DLStudentSummary::readLabels(const QString &studentLabels)
{
    // The flags reset first, so columns chosen in an earlier run do not carry over. Only labels
    // named in this call switch a column on.
    showName = false;
    showStudentId = false;
    showRemoteId = false;
    // The known labels are compared upper-cased and trimmed, so " @NAME " matches. Unknown labels
    // are ignored, and a repeated label only sets its flag again.
    const QString name = QStringLiteral("@name").toUpper().trimmed();
    const QString studentId = QStringLiteral("@StudentId").toUpper().trimmed();
    const QString remoteId = QStringLiteral("@RemoteId").toUpper().trimmed();
    for (const QString &part : studentLabels.split(QLatin1Char(','))) {
        const QString label = part.toUpper().trimmed();
        if (label == name)
            showName = true;
        else if (label == studentId)
            showStudentId = true;
        else if (label == remoteId)
            showRemoteId = true;
    }
}

void DLStudentSummary::ensureLectures()
{
    // The window's own lectures are used when it has them. Otherwise a collection is built once
    // from the window's course path (an empty path without a window) and its sessions are loaded.
    // m_ownLectures owns it, and later runs reuse it without reloading.
    if (window && window->lectures) {
        lectures = window->lectures;
        return;
    }
    if (!m_ownLectures) {
        m_ownLectures = std::make_unique<clsLectures>(window ? window->getCurrentCoursePath() : QString());
        m_ownLectures->loadSessions(nullptr);
    }
    lectures = m_ownLectures.get();
}

void DLStudentSummary::refreshCopies(QMap<QString, QStringList> &runLoans)
{
    // Every copy taken from the window is cleared first, and so are the detail name tables and the
    // session facts cache, so no run sees names or facts of an earlier one. Without a window the
    // copies stay empty and gradebookModel stays null, so every cell then reads as empty text.
    studentClickerIds.clear();
    sessionTitles.clear();
    scoredRemoteIds.clear();
    courseScores.clear();
    unregisteredRemoteIds.clear();
    unregisteredCloudIds.clear();
    rosterEntries.clear();
    rosterByRow.clear();
    runLoans.clear();
    m_detailNamesTaken.clear();
    m_detailNameOf.clear();
    m_sessionFacts.clear();
    gradebookModel = nullptr;
    if (!window)
        return;
    // gradebookModel is the window's own table model, read cell by cell during the run. The ID
    // lists, roster and maps are taken as values.
    studentClickerIds = window->getStudentClickerIDList();
    gradebookModel = window->tableModel;
    unregisteredRemoteIds = window->unregisteredRemoteIDList;
    unregisteredCloudIds = window->unregisteredCloudIDList;
    rosterEntries = window->sortedRoster;
    rosterByRow = window->getStudentRoster();
    scoredRemoteIds = window->studentSessionClickerIDMap;
}

QString DLStudentSummary::cellText(int row, int column) const
{
    // A null model or a missing item gives an empty string. Display text is trimmed, so a cell
    // holding only spaces reads as empty too.
    const QStandardItem *item = gradebookModel ? gradebookModel->item(row, column) : nullptr;
    return item ? item->data(Qt::DisplayRole).toString().trimmed() : QString();
}

QString DLStudentSummary::cellNumberText(int row, int column) const
{
    return cellInUsForm(cellText(row, column));
}

// Reads the same cell as cellNumberText, but as a number for the course score table instead of as
// text for the file.
double DLStudentSummary::cellNumber(int row, int column) const
{
    return cellValue(cellText(row, column));
}

QDomElement DLStudentSummary::textElement(const QString &name, const QString &text)
{
    QDomElement element = document.createElement(name);
    // Element text goes through XmlSafeText::clean, as every text the file takes from the
    // gradebook or the course does.
    element.appendChild(document.createTextNode(XmlSafeText::clean(text)));
    return element;
}

void DLStudentSummary::fillCourseFigures(QDomElement &pp, QDomElement &cap, QDomElement &capPercent) const
{
    // Needs lectures set by ensureLectures. pp takes the points possible and cap the class
    // averages, both under the class-average attribute names.
    const double possible = lectures->getPointsPossible_forCourse();
    const double performance = lectures->getPerformanceTotal_forCourse();
    const double participation = lectures->getParticipationTotal_forCourse();
    const double average = lectures->getAveragePoints_forCourse();
    const double averagePerformance = lectures->getAveragePerformanceTotal_forCourse();
    const double averageParticipation = lectures->getAverageParticipationTotal_forCourse();
    pp.setAttribute(xmlDataOverallNodeClassAveragePointsAttributeNameTotal, points(possible));
    pp.setAttribute(xmlDataOverallNodeClassAveragePointsAttributeNamePerf, points(performance));
    pp.setAttribute(xmlDataOverallNodeClassAveragePointsAttributeNamePart, points(participation));
    cap.setAttribute(xmlDataOverallNodeClassAveragePointsAttributeNameTotal, points(average));
    cap.setAttribute(xmlDataOverallNodeClassAveragePointsAttributeNamePerf, points(averagePerformance));
    cap.setAttribute(xmlDataOverallNodeClassAveragePointsAttributeNamePart, points(averageParticipation));
    // A zero whole gives 0 percent instead of a division by zero. An average of 45 out of 60
    // possible gives 75, and 0 possible gives 0.
    auto ratio = [](double part, double whole) { return percentText(whole != 0 ? part / whole * 100.0 : 0.0); };
    capPercent.setAttribute(xmlDataOverallNodeClassAveragePercentAttributeNameTotal, ratio(average, possible));
    capPercent.setAttribute(xmlDataOverallNodeClassAveragePercentAttributeNamePerf,
                            ratio(averagePerformance, performance));
    capPercent.setAttribute(xmlDataOverallNodeClassAveragePercentAttributeNamePart,
                            ratio(averageParticipation, participation));
}

QDomElement DLStudentSummary::headerElement()
{
    // One column element for each label readLabels switched on, always in the order name, student
    // ID, clicker ID. With none switched on the element stays empty.
    QDomElement header = document.createElement(xmlDataReportNodeNameColumnHeaders);
    auto column = [&](const QString &heading, const QString &attribute) {
        QDomElement col = document.createElement(xmlDataReportNodeColumnHeaderNodeName);
        col.setAttribute(xmlDataReportNodeColumnHeaderAttributeName, heading);
        col.setAttribute(xmlDataReportNodeColumnHeaderAttributeValue, attribute);
        header.appendChild(col);
    };
    if (showName)
        column(QStringLiteral("Name"), QStringLiteral("@name"));
    if (showStudentId)
        column(QStringLiteral("Student ID"), QStringLiteral("@StudentId"));
    if (showRemoteId)
        column(QStringLiteral("Clicker ID"), QStringLiteral("@RemoteId"));
    return header;
}

QDomElement DLStudentSummary::sessionsElement(QMap<QString, QStringList> &runLoans)
{
    QDomElement sessions = document.createElement(xmlDataSessionGroupNodeName);
    // The session index is both the IDX attribute and the key into sessionTitles. studentElement
    // reads those titles for every row, so this must run before the rows are built.
    for (int i = 0; i < lectures->sessions.size(); ++i) {
        clsSession *session = lectures->sessions.at(i);
        // The title is the session name, " - " and the short date. It is trimmed both in the
        // element and in sessionTitles.
        const QString label = session->getSessionName() + QStringLiteral(" - ")
                              + clsSession::trMyShortDate(session->getSessionDateyyyymmdd(), QLocale::ShortFormat);
        QDomElement element = textElement(xmlDataSessionNodeName, label.trimmed());
        double performancePart = 0.0;
        double participationPart = 0.0;
        // The percentage first: the average scores the session again.
        const double percentage = session->getSessionPercentage(performancePart, participationPart);
        const double average = session->getSessionAverage(performancePart, participationPart);
        element.setAttribute(xmlDataSessionGroupNodeAvgPercent, percentText(percentage));
        element.setAttribute(xmlDataSessionGroupNodeAvgPoints, points(average));
        element.setAttribute(xmlDataSessionGroupNodePossiblePoints, points(session->getPointsPossible()));
        element.setAttribute(xmlDataSessionNodeAttributeIDX, QString::number(i));
        sessionTitles.insert(i, label.trimmed());
        // The loan map is inverted: each value, later looked up as a student key, collects its
        // keys, later read as remotes. A student lent remotes in several sessions collects all of
        // them, repeats included.
        const QHash<QString, QString> loans = session->getLoanClicker();
        for (auto loan = loans.cbegin(); loan != loans.cend(); ++loan)
            runLoans[loan.value()].append(loan.key());
        sessions.appendChild(element);
    }
    return sessions;
}

int DLStudentSummary::generateStudentSummaryReport(QStringList *names, const QString &xmlFolder,
                                                   const QString &courseName, const QString &studentLabels,
                                                   Progress *progress, int groups)
{
    readLabels(studentLabels);
    // A second run on the same builder would add a second root element.
    document = QDomDocument();
    // One clock reading stamps both the detail folder name (month, day, year, then hours, minutes,
    // seconds) and the generated text, so the two always agree.
    const QDateTime started = now();
    const QString stamp = started.toString(QStringLiteral("_MMddyyyy_hhmmss"));
    const QString path = xmlFolder + QLatin1Char('/') + StudentSummaryXmlFileName + QStringLiteral(".xml");
    ensureLectures();
    QMap<QString, QStringList> runLoans;
    // Must follow ensureLectures and come before any element is built: every later step reads
    // these copies.
    refreshCopies(runLoans);

    // The file is written whole at the end; a target that cannot take it is
    // reported before any detail file is made, as an open failure would be.
    const QString reason = unwritableReason(path);
    if (!reason.isEmpty()) {
        showWriteFailure(QStringLiteral("%1, Generate Student Summary Report = %2, %3\n")
                             .arg(path, reason)
                             .arg(int(QFileDevice::OpenError)));
        return -1;
    }
    m_detailFolder = xmlFolder + QLatin1Char('/') + StudentSummaryXmlFileName + QStringLiteral("_detail") + stamp;
    // The flag is true only when the folder did not exist and mkpath created it. A folder that was
    // already there is never removed by takeBackPages.
    m_detailFolderMade = !QFileInfo(m_detailFolder).isDir() && QDir().mkpath(m_detailFolder);
    // The failure record and the older-page table start empty. studentElement fills the one and
    // keepOlderPage the other.
    m_detailFailure = DetailResult();
    m_olderPages.clear();

    QDomElement root = document.createElement(xmlDataRootNodeName);
    QDomElement course = document.createElement(xmlDataCourseNodeName);
    QDomElement report = document.createElement(xmlDataReportNodeName);
    QDomElement overall = document.createElement(xmlDataOverallNodeName);
    QDomElement pp = document.createElement(xmlDataOverallNodePPNodeName);
    QDomElement cap = document.createElement(xmlDataOverallNodeClassAveragePointsNodeName);
    QDomElement capPercent = document.createElement(xmlDataOverallNodeClassAveragePercentNodeName);
    QDomElement students = document.createElement(xmlDataStudentGroupNodeName);
    addComments();

    course.setAttribute(xmlDataCourseNodeAttributeCourseName, XmlSafeText::clean(courseName.trimmed()));
    // The count is the roster size only; unregistered remote and cloud rows are not counted.
    course.setAttribute(xmlDataCourseNodeAttributeNumberOfStudentsInCourse, QString::number(rosterEntries.size()));
    report.appendChild(textElement(xmlDataReportNodeNameReportTitle, xmlDataReportNodeNameReportTitleDefaultValue));
    report.appendChild(textElement(xmlDataReportNodeNameReportGeneratedDateAndTime,
                                   ReportDateForms::generated(started)));
    fillCourseFigures(pp, cap, capPercent);
    overall.appendChild(pp);
    overall.appendChild(cap);
    overall.appendChild(capPercent);
    report.appendChild(headerElement());
    // Fills sessionTitles and runLoans, which every studentElement call reads, so it must stay
    // before the row loop.
    const QDomElement sessions = sessionsElement(runLoans);
    course.appendChild(report);
    course.appendChild(overall);
    course.appendChild(sessions);

    // Rows come in this order: fixed rows, unregistered remote rows, unregistered cloud rows,
    // roster rows. With F fixed rows, 1 remote, 1 cloud ID and 3 roster entries, rows F through
    // F+4 are read.
    const int rows = GradebookWindow::numOfFixedRows + unregisteredRemoteIds.size() + unregisteredCloudIds.size()
                     + rosterEntries.size();
    // Steps through unregisteredCloudIds in order, one entry for each cloud row met, so it must
    // start at 0 for each run.
    int cloudCounter = 0;
    for (int row = GradebookWindow::numOfFixedRows; row < rows; ++row) {
        // The first detail file that cannot be written stops the run at that row. failDetails then
        // takes back every page written so far.
        students.appendChild(studentElement(row, cloudCounter, runLoans, report, overall, courseName, progress, groups));
        // A summary without its detail pages is no report: the run fails as
        // a summary that cannot be written does.
        if (!m_detailFailure.path.isEmpty())
            return failDetails(m_detailFailure.path, m_detailFailure.errorString);
    }

    course.appendChild(students);
    root.appendChild(course);
    document.appendChild(root);

    // The detail files stay with the report: they reach the disk together,
    // before the course file that names them.
    const AtomicFileWriter::Result detailsSynced = AtomicFileWriter::syncFileSystemOf(m_detailFolder);
    // A failed sync ends the run the same way as a failed detail file, before the course file is
    // written.
    if (!detailsSynced)
        return failDetails(m_detailFolder, detailsSynced.errorString);

    // The bytes are built in memory with a UTF-8 stream and an indent of 4. EncodingFromTextStream
    // makes the XML declaration name the stream's codec.
    QByteArray bytes;
    {
        QTextStream stream(&bytes);
        stream.setCodec("UTF-8");
        document.save(stream, 4, QDomNode::EncodingFromTextStream);
    }
    // Until this write succeeds the older pages keep their second names, so a failure can still
    // put them back.
    const AtomicFileWriter::Result written = AtomicFileWriter::write(path, bytes);
    if (!written) {
        showWriteFailure(QStringLiteral("%1, Generate Student Summary Report = %2, %3\n")
                             .arg(path, written.errorString)
                             .arg(int(QFileDevice::OpenError)));
        // Pages without the course file that names them are no report.
        takeBackPages();
        return -1;
    }
    dropOlderPages();
    // names may be null; the run still succeeds.
    if (names)
        names->append(StudentSummaryXmlFileName);
    return 0;
}

QDomElement DLStudentSummary::studentElement(int row, int &cloudCounter, const QMap<QString, QStringList> &runLoans,
                                             const QDomElement &report, const QDomElement &overallTotals,
                                             const QString &courseName, Progress *progress, int groups)
{
    // With '#' removed, the first cell of an unregistered row is either the remote ID or the cloud
    // default text.
    const QString firstCell = cellText(row, gbGridFixedColumnStudentName).remove(QLatin1Char('#'));
    // Rows before this index are unregistered remotes and cloud IDs. From here on rosterByRow
    // gives the student.
    const int firstRosterRow = GradebookWindow::numOfFixedRows + unregisteredRemoteIds.size()
                               + unregisteredCloudIds.size();
    QString studentKey;
    QString name;
    QString idText;
    QString cidText;
    QString forCidText;
    if (row < firstRosterRow) {
        QString id;
        // A cloud row is known by its cell matching nimboDefaultText, ignoring case. It takes the
        // next cloud ID and shows the mask text as both IDs. Any other unregistered cell is its
        // own ID: "1A2B" gives the name "#1A2B, #1A2B" and the key "#1A2B".
        if (firstCell.toUpper() == GradebookWindow::nimboDefaultText.trimmed().toUpper()) {
            id = unregisteredCloudIds.value(cloudCounter++).trimmed().remove(QLatin1Char('#'));
            name = GradebookWindow::nimboDefaultText;
            idText = cidText = GradebookWindow::nimboMaskUuidText;
        } else {
            id = firstCell;
            name = QLatin1Char('#') + id + QStringLiteral(", #") + id;
            idText = cidText = QLatin1Char('#') + id;
        }
        // The '#' prefix keeps these keys apart from roster student IDs.
        studentKey = forCidText = QLatin1Char('#') + id;
    } else {
        // A row missing from rosterByRow gives default info and so an empty student key.
        const StudentDetails::StudentInfo info = rosterByRow.value(row);
        studentKey = info.studentID.trimmed();
        if (showName) {
            name = info.lastName.trimmed() + QStringLiteral(", ") + info.firstName.trimmed();
            TYO7_DEBUG() << name;
        }
        if (showStudentId)
            idText = info.studentID.toLower().trimmed();
        const QString lower = studentKey.toLower();
        // The remotes are looked up by the exact key first, then by the lower-case key. Loans from
        // runLoans are added in the same way.
        QStringList remotes = studentClickerIds.contains(studentKey) ? studentClickerIds.value(studentKey)
                                                                     : studentClickerIds.value(lower);
        remotes += runLoans.contains(studentKey) ? runLoans.value(studentKey) : runLoans.value(lower);
        for (const QString &remote : qAsConst(remotes)) {
            if (remote.trimmed().isEmpty())
                continue;
            const QString key = remoteKeyOf(remote);
            if (showRemoteId)
                addTo(cidText, key.size() >= 32 ? GradebookWindow::nimboMaskUuidText : key);
            addTo(forCidText, key);
        }
    }

    QDomElement student = document.createElement(xmlDataStudentNodeName);
    if (showName)
        student.setAttribute(xmlDataStudentNodeAttributeName, XmlSafeText::clean(name.trimmed()));
    if (showStudentId)
        student.setAttribute(xmlDataStudentNodeAttributeStudentID, XmlSafeText::clean(idText.trimmed()));
    if (showRemoteId)
        student.setAttribute(xmlDataStudentNodeAttributeClickerID, XmlSafeText::clean(cidText.trimmed()));
    // Unlike the visible columns, the "For" attributes are written whatever labels were chosen.
    student.setAttribute(xmlDataStudentNodeAttributeForStudentID, XmlSafeText::clean(studentKey.trimmed()));
    student.setAttribute(xmlDataStudentNodeAttributeForClickerID, XmlSafeText::clean(forCidText.trimmed()));

    // The cells follow the interface language; the file's numbers are in
    // English (United States) form like every other report number.
    student.setAttribute(xmlDataStudentNodeAttributePercentage,
                         XmlSafeText::clean(cellNumberText(row, gbGridFixedColumnStudentCoursePercentage)));
    student.setAttribute(xmlDataStudentNodeAttributeTotalScore,
                         XmlSafeText::clean(cellNumberText(row, gbGridFixedColumnStudentCourseTotal)));
    student.setAttribute(xmlDataStudentNodeAttributePerf,
                         XmlSafeText::clean(cellNumberText(row, gbGridFixedColumnStudentPerformanceTotal)));
    student.setAttribute(xmlDataStudentNodeAttributePartic,
                         XmlSafeText::clean(cellNumberText(row, gbGridFixedColumnStudentParticipationTotal)));
    studentScoreForCourse scores;
    scores.participation = cellNumber(row, gbGridFixedColumnStudentParticipationTotal);
    scores.performance = cellNumber(row, gbGridFixedColumnStudentPerformanceTotal);
    scores.total = cellNumber(row, gbGridFixedColumnStudentCourseTotal);
    // Keyed by the student key, so a later row with the same key replaces the earlier scores.
    courseScores.insert(studentKey, scores);

    QDomElement rowSessions = document.createElement(xmlDataSessionGroupNodeName);
    for (int i = 0; i < lectures->sessions.size(); ++i) {
        QDomElement session = textElement(xmlDataSessionNodeName, sessionTitles.value(i).trimmed());
        // Session i reads the cell at numOfFixedColumns + i. The per-session detail name stays
        // empty; the row's detail list goes on the student element.
        session.setAttribute(xmlDataSessionNodeAttributeStudentScore,
                             XmlSafeText::clean(cellNumberText(row, GradebookWindow::numOfFixedColumns + i)));
        session.setAttribute(xmlDataSessionNodeAttributeDetailFileName, QString());
        session.setAttribute(xmlDataSessionNodeAttributeIDX, QString::number(i));
        rowSessions.appendChild(session);
    }

    // Moves the bar by groups for each row and lets pending events run while the rows are built.
    if (groups > 0 && progress) {
        progress->updateProgressBar(groups);
        QCoreApplication::processEvents();
    }

    // The detail files follow the remotes the gradebook took the student's
    // scores from, when it recorded them.
    const auto scored = scoredRemoteIds.constFind(studentKey);
    // Recorded remotes replace forCidText as the source of detail files, so roster or loaned
    // remotes without a record get no detail file. A key with no record keeps the list built
    // above.
    if (scored != scoredRemoteIds.cend()) {
        forCidText.clear();
        for (const QString &remote : scored.value()) {
            if (!remote.trimmed().isEmpty())
                addTo(forCidText, remoteKeyOf(remote));
        }
    }
    QString detailList;
    // The '#' is stripped and blank parts are skipped. Each remote gets deep clones of report and
    // overall, so whatever writeDetail does with them leaves the course tree as it is.
    for (const QString &part : forCidText.split(QLatin1Char(','))) {
        const QString remote = QString(part).remove(QLatin1Char('#')).trimmed();
        if (remote.isEmpty())
            continue;
        const DetailResult detail = writeDetail(studentKey, remote, name, report.cloneNode(true).toElement(),
                                                overallTotals.cloneNode(true).toElement(), courseName,
                                                m_detailFolder, true);
        // Only the first failure is kept, and the loop stops there. generateStudentSummaryReport
        // checks the record right after this row.
        if (!detail.written) {
            m_detailFailure = detail;
            break;
        }
        // Paths are joined with '|': "a.xml" and then "b.xml" gives "a.xml|b.xml".
        detailList = detailList.trimmed().isEmpty() ? detail.relativePath
                                                    : detailList + QLatin1Char('|') + detail.relativePath;
    }
    student.setAttribute(xmlDataSessionNodeAttributeDetailFileName, XmlSafeText::clean(detailList));
    student.appendChild(rowSessions);
    return student;
}

int DLStudentSummary::failDetails(const QString &path, const QString &reason)
{
    // Detail failures carry WriteError in the message, while the course file checks carry
    // OpenError.
    showWriteFailure(QStringLiteral("%1, Generate Student Summary Report = %2, %3\n")
                         .arg(path, reason)
                         .arg(int(QFileDevice::WriteError)));
    takeBackPages();
    return -1;
}

QString DLStudentSummary::keepOlderPage(const QString &path)
{
    const QFileInfo older(path);
    // A folder in the way is left for the write to fail on.
    if (!summaryEntryPresent(path) || (older.isDir() && !older.isSymLink())) {
        m_olderPages.insert(path, QString());
        return QString();
    }
    const QByteArray from = QFile::encodeName(path);
    // Up to 100 second names of the form "path.pid.attempt.old" are tried. A name already taken
    // moves on to the next attempt, and when all 100 are taken the EEXIST message is returned.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString kept =
            QStringLiteral("%1.%2.%3.old").arg(path).arg(QCoreApplication::applicationPid()).arg(attempt);
        const QByteArray to = QFile::encodeName(kept);
        // The page never leaves its own name: a run cut off at any moment
        // leaves it there, older or new. A second link keeps it for a failed
        // run to put back; where none can be made (a file system without
        // links, another user's page), a copy does.
        const int linkError = m_linkPage(from, to);
        if (linkError != 0) {
            // Any other link error falls back to a copy. If the copy fails, its error text is
            // returned and the page is not written.
            if (linkError == EEXIST || summaryEntryPresent(kept))
                continue;
            // A link is put back as the link it was, also one whose target is gone.
            const CheckedFileCopy::Result copied = CheckedFileCopy::copyEntry(path, kept);
            if (!copied)
                return copied.errorString;
        }
        // From now on a failed run can rename this second name back over the page.
        m_olderPages.insert(path, kept);
        return QString();
    }
    return summaryFileError(path, EEXIST);
}

int DLStudentSummary::linkPage(const QByteArray &from, const QByteArray &to)
{
    // Relative paths resolve against the working directory (AT_FDCWD). Returns 0 on success,
    // otherwise errno.
    return ::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), 0) == 0 ? 0 : errno;
}

void DLStudentSummary::takeBackPages()
{
    for (auto page = m_olderPages.cbegin(); page != m_olderPages.cend(); ++page) {
        // An empty second name means no older page existed, so the run's page is simply removed.
        if (page.value().isEmpty()) {
            QFile::remove(page.key());
            continue;
        }
        // rename puts the older page back over the new one in one step. If it fails, the error is
        // logged and both names stay as they are.
        if (std::rename(QFile::encodeName(page.value()).constData(), QFile::encodeName(page.key()).constData()) != 0) {
            const QString why = summaryFileError(page.value(), errno);
            TYO7_DEBUG() << "older detail page not put back:" << why;
            continue;
        }
        // rename() does nothing when both names are the same file: the new
        // page was never written over it.
        if (summaryEntryPresent(page.value()))
            QFile::remove(page.value());
    }
    m_olderPages.clear();
    // Only a folder this run made holds nothing but its own files.
    if (m_detailFolderMade && !QDir(m_detailFolder).removeRecursively())
        TYO7_DEBUG() << "detail folder of a failed run not removed:" << m_detailFolder;
    m_detailFolderMade = false;
}

void DLStudentSummary::dropOlderPages()
{
    // Only the second names are removed; the pages themselves stay under their own names.
    for (const QString &kept : qAsConst(m_olderPages)) {
        if (!kept.isEmpty() && !QFile::remove(kept))
            TYO7_DEBUG() << "older detail page not removed:" << kept;
    }
    m_olderPages.clear();
}

void DLStudentSummary::showWriteFailure(const QString &message)
{
    // The message is logged even when a test shower replaces the box.
    TYO7_DEBUG() << message;
    if (m_showWarning) {
        m_showWarning(message);
        return;
    }
    QMessageBox::warning(nullptr, QString(), message, QMessageBox::Ok);
}
