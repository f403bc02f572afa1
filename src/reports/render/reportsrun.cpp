// The report run of the Report Settings dialog: what a click on "Next" does.
#include "reports/render/reports.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/listsessions.h"
#include "gradebook/window/progress.h"
#include "platform/checkedfilemove.h"
#include "platform/loghandlers.h"
#include "platform/urlopener.h"
#include "reports/data/dloverallsummary.h"
#include "reports/data/dlsessionsummary.h"
#include "reports/data/dlstudentsummary.h"
#include "reports/render/myexcelreport.h"
#include "reports/render/myhtmlreport.h"
#include "reports/render/reportsessionlist.h"
#include "settings/tallyosettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

const QString excelExtension = QStringLiteral(".xlsx");
const QString htmlExtension = QStringLiteral(".htm");
const QString xmlExtension = QStringLiteral(".xml");

} // namespace

QDateTime Reports::now() const
{
    // A valid time given to setCurrentDateTime replaces the clock; removeOldXmlFiles takes its
    // archive stamp from here.
    return m_fixedNow.isValid() ? m_fixedNow : QDateTime::currentDateTime();
}

bool Reports::stopped() const
{
    // Reads the progress window's stop flag; m_progress must point to a live Progress before any
    // step asks.
    return m_progress->stop;
}

bool Reports::choiceIncomplete() const
{
    const bool noReport = !m_overallSummary && !m_sessionSummary && !m_studentSummary;
    const bool noStudentInfo = !m_studentName && !m_studentId && !m_clickerId;
    // The overall and session reports need no student information; only the student summary does,
    // so checking it with none of name, student ID or clicker ID counts as incomplete, as does
    // checking no report at all.
    return noReport || (m_studentSummary && noStudentInfo);
}

QString Reports::helper_GetStudentLabels() const
{
    // Tokens come in a fixed order, each followed by ", "; for example name and clicker ID give
    // "@name, @RemoteId, ", and nothing checked gives an empty string.
    QString labels;
    if (m_studentName)
        labels += QStringLiteral("@name, ");
    if (m_studentId)
        labels += QStringLiteral("@StudentId, ");
    if (m_clickerId)
        labels += QStringLiteral("@RemoteId, ");
    return labels;
}

int Reports::studentGroups() const
{
    // No window or no student information gives 0 groups.
    if (!m_window || (!m_studentName && !m_studentId && !m_clickerId))
        return 0;
    const int rows = m_window->unregisteredRemoteIDList.size() + m_window->unregisteredCloudIDList.size()
                     + m_window->sortedRoster.size();
    // Integer division, so fewer rows than one group give 0; the row count adds roster entries and
    // both unregistered ID lists.
    return rows / Progress::NumberGroupOfStudents;
}

int Reports::progressMaximum(int groups)
{
    // sessions and questions start at 0 and are filled only by the builder calls below.
    int sessions = 0;
    int questions = 0;
    int maximum = 0;
    if (m_sessionSummary) {
        DLSessionSummary(m_window).getNumOfSessionsAndNumOfQuestions(sessions, questions);
        // Worked example: 3 sessions, 10 questions and 2 groups give 6*10 + 3*(2+8) = 90.
        maximum += 6 * questions + sessions * (groups + 8);
    }
    if (m_studentSummary) {
        DLSessionSummary(m_window).getNumOfSessionsAndNumOfQuestions(sessions, questions);
        maximum += 6;
    }
    // Uses the session count the earlier calls filled in; with only the overall report checked it
    // is still 0 and adds nothing.
    if (m_overallSummary)
        maximum += sessions;
    // Kept so lastProgressMaximum can report it after the run.
    m_lastProgressMaximum = maximum;
    return maximum;
}

int Reports::helper_GetSessionFromUser(QList<int> &sessions)
{
    // The picker lists sessions through this object, so the indices it returns are the ones the
    // data builders use.
    ReportSessionList list(m_window);
    {
        // The dialog holds a pointer to list, which outlives it.
        ListSessions dialog(m_settings, m_variables, m_window, &list);
        dialog.displayListSessionsWindow();
        dialog.accept();
        // Picks are kept only when the picker's last action was Next, compared case-insensitively;
        // sessions is appended to, never cleared.
        if (dialog.lastAction.compare(QLatin1String("nextButtonClicked"), Qt::CaseInsensitive) == 0)
            sessions.append(dialog.selectedSessions.keys());
    }
    // 0 means the picker was left another way or nothing was picked.
    return sessions.size();
}

QString Reports::createAndSetReportPath()
{
    m_courseFolder = m_window ? m_window->getCurrentCoursePath() : QString();
    const QString reports = m_courseFolder + QStringLiteral("/Reports");
    // The Reports folder is made first so the folder dialog can start in it.
    if (!QFileInfo(reports).isDir())
        QDir().mkpath(reports);
    // An empty string comes back when the user cancels the folder dialog, which ends the run.
    m_destinationFolder = QFileDialog::getExistingDirectory(this, tr("Select Destination Folder for Report File(s)"),
                                                            reports, QFileDialog::ShowDirsOnly);
    TYO7_DEBUG() << "destFolder(" + m_destinationFolder + ")";
    return m_destinationFolder;
}

void Reports::okButtonClicked()
{
    TYO7_DEBUG() << "okButtonClicked() started...";
    // The previous run's logs are cleared here because the accessors expose them after a run.
    m_sessionReportFiles.clear();
    m_madeReports.clear();
    m_failedReports.clear();
    m_overallFailed = false;
    saveChoices();
    const int format = m_ui->formatButtonGroup->checkedId();
    // Button id 1 means HTML; any other id means Excel.
    const bool html = format == 1;

    // Checked before any picker or folder dialog, and the settings dialog stays open so the user
    // can fix the choices.
    if (choiceIncomplete()) {
        QMessageBox box(this);
        box.setWindowFlags(box.windowFlags() | Qt::Sheet);
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(tr("Report Settings"));
        box.setText(tr("Please select student information, report type, and try again."));
        box.exec();
        return;
    }
    QList<int> sessions;
    // Only the session summary asks for sessions; an empty pick ends the run before a folder is
    // chosen.
    if (m_sessionSummary && helper_GetSessionFromUser(sessions) == 0)
        return;
    const QString labels = helper_GetStudentLabels();
    if (createAndSetReportPath().isEmpty())
        return;
    // The settings dialog closes before the long work starts.
    accept();

    // Pictures reach a report only from the course's own "Images" folder.
    MyReport::App.insert(QStringLiteral("ImagesPath"), m_courseFolder + QStringLiteral("/Images"));
    // Computed once and passed to every step so they all share one progress scale.
    const int groups = studentGroups();
    const int maximum = progressMaximum(groups);
    // Starts non-zero; each step overwrites it with its last result.
    int result = 1;
    bool started = false;
    // A stop during the session step returns at once, so archiving, hiding the progress window and
    // every closing message are skipped.
    if (m_sessionSummary && !sessions.isEmpty()) {
        bool ended = false;
        runSessionStep(sessions, html, maximum, groups, result, ended);
        if (ended)
            return;
        // Tells the later steps that the progress window is already shown.
        started = true;
    }
    if (m_studentSummary)
        runStudentStep(html, maximum, groups, started, result);
    if (m_overallSummary)
        runOverallStep(html, maximum, started, result);

    TYO7_DEBUG() << "okButtonClicked() - removeOldXmlFiles() started...";
    // Runs after every step, when all this run's data files are written.
    removeOldXmlFiles();
    TYO7_DEBUG() << "okButtonClicked() - removeOldXmlFiles() done";
    m_progress->hideProgressWindow();

    // Only reports that exist are offered, and never after the overall
    // report failed (its box has been shown).
    showFailedReports(html);
    // Offers a report only when the run was not stopped, the overall report did not fail and at
    // least one report file was made.
    if (!stopped() && !m_overallFailed && !m_madeReports.isEmpty())
        offerReport(format);
    TYO7_DEBUG() << "okButtonClicked() last result" << result;
    TYO7_DEBUG() << "okButtonClicked() done";
}

void Reports::runSessionStep(const QList<int> &sessions, bool html, int maximum, int groups, int &result,
                             bool &ended)
{
    TYO7_DEBUG() << "okButtonClicked() - generating session summary report started...";
    // Opens the progress window scaled to the whole run, since this is always the first step.
    m_progress->displayProgressWindow(maximum);
    DLSessionSummary builder(m_window);
    // The builder keeps its own clock unless a valid fixed time was given.
    if (m_fixedNow.isValid())
        builder.setCurrentDateTime(m_fixedNow);
    QStringList entries;
    const QString labels = helper_GetStudentLabels();
    TYO7_DEBUG() << labels;
    TYO7_DEBUG() << "okButtonClicked() - generating session xml files started...";
    // The destination is passed with a trailing slash, and the course name trimmed, or empty
    // without settings; entries receives one "base|index" entry per data file written.
    result = builder.generateSessionSummaryXMLsForCourse(&entries, m_destinationFolder + QLatin1Char('/'),
                                                         m_settings ? m_settings->getCourseName().trimmed() : QString(),
                                                         sessions, labels, m_progress, groups);
    TYO7_DEBUG() << "okButtonClicked() - generating session xml files done";
    // A stop during data building ends the run before any report is made.
    if (stopped()) {
        TYO7_DEBUG() << "okButtonClicked() - generating session report has been canceled";
        ended = true;
        return;
    }
    TYO7_DEBUG() << "okButtonClicked() - generating session excel/html files started...";
    // The builder's result is replaced by the makers' result.
    result = html ? createSessionSummaryHtmlReport(entries, m_destinationFolder)
                  : createSessionSummaryExcelReport(entries, m_destinationFolder);
    TYO7_DEBUG() << "okButtonClicked() - generating session excel/html files done";
    TYO7_DEBUG() << "okButtonClicked() - generating session summary report done";
    // A stop while reports were being made also ends the run.
    if (stopped()) {
        TYO7_DEBUG() << "okButtonClicked() - generating session report has been canceled";
        ended = true;
    }
}

void Reports::runStudentStep(bool html, int maximum, int groups, bool &started, int &result)
{
    // The progress window is opened only if the session step did not open it.
    if (!started)
        m_progress->displayProgressWindow(maximum);
    started = true;
    DLStudentSummary builder(m_settings, m_variables, m_window, this);
    if (m_fixedNow.isValid())
        builder.setCurrentDateTime(m_fixedNow);
    QStringList names;
    const QString labels = helper_GetStudentLabels();
    TYO7_DEBUG() << labels;
    // names receives the base names of the data files the builder wrote; the builder's result is
    // overwritten just below.
    result = builder.generateStudentSummaryReport(&names, m_destinationFolder + QLatin1Char('/'),
                                                  m_settings ? m_settings->getCourseName().trimmed() : QString(),
                                                  labels, m_progress, groups);
    // One report is made per name the builder returned.
    result = html ? createStudentSummaryHtmlReport(names, m_destinationFolder)
                  : createStudentSummaryExcelReport(names, m_destinationFolder);
}

void Reports::runOverallStep(bool html, int maximum, bool &started, int &result)
{
    // Without a session step the overall data lists every session of the
    // window's loaded list, without report names.
    if (m_sessionReportFiles.isEmpty() && m_window && m_window->lectures) {
        for (int i = 0; i < m_window->lectures->sessions.size(); ++i)
            m_sessionReportFiles.append(ExportedReportFileNames{i, QString(), QString()});
    }
    // Opens the progress window only when no earlier step did.
    if (!started)
        m_progress->displayProgressWindow(maximum);
    started = true;
    DLOverallSummary builder(m_settings, m_variables, m_window, this);
    if (m_fixedNow.isValid())
        builder.setCurrentDateTime(m_fixedNow);
    // The overall data file sits in the destination as the overall base name plus ".xml".
    const QString dataFile = m_destinationFolder + QLatin1Char('/') + DLOverallSummary::xmlReportFileName + xmlExtension;
    // The logs carry each session's index and, after a session step, its report and data file
    // names.
    builder.setSessionReportFileLogs(m_sessionReportFiles);
    // The builder's own result is not kept; the run's result comes from the maker below.
    builder.generateXMLForCourse(dataFile, m_settings ? m_settings->getCourseName().trimmed() : QString(), m_progress);
    result = html ? createOverallSummaryHtmlReport(m_destinationFolder, dataFile)
                  : createOverallSummaryExcelReport(m_destinationFolder, dataFile);
}

int Reports::createSessionSummaryReports(MyReport *maker, const QString &reportName, const QString &extension,
                                         const QStringList &entries, const QString &destination)
{
    int result = 0;
    for (const QString &entry : entries) {
        // KeepEmptyParts keeps the positions, so an entry without "|" gives an empty index, which
        // toInt reads as 0; for example "Week 2|1" gives base "Week 2", data file
        // "<destination>/Week 2.xml" and, for Excel, output "Week 2.xlsx".
        const QStringList parts = entry.split(QLatin1Char('|'), Qt::KeepEmptyParts);
        // The builder already keeps the base name short enough for every
        // name made from it.
        const QString base = parts.value(0).trimmed();
        const int index = parts.value(1).toInt();
        const QString dataFile = destination + QLatin1Char('/') + base + xmlExtension;
        TYO7_DEBUG() << "output file:" << base + extension;
        const int made = maker->createReport(reportName, destination, dataFile, base + extension, base, m_progress);
        noteResult(maker, base + extension, made);
        // Only the first non-zero code is kept; later results do not replace it.
        if (result == 0)
            result = made;
        // Logged even when the report failed, so the overall data still lists the session.
        m_sessionReportFiles.append(ExportedReportFileNames{index, base + extension, base + xmlExtension});
    }
    return result;
}

int Reports::createSessionSummaryExcelReport(const QStringList &entries, const QString &destination)
{
    return createSessionSummaryReports(m_excelReport, QStringLiteral("sessionSummary.xlsx"), excelExtension,
                                       entries, destination);
}

int Reports::createSessionSummaryHtmlReport(const QStringList &entries, const QString &destination)
{
    return createSessionSummaryReports(m_htmlReport, QStringLiteral("sessionSummary.htm"), htmlExtension,
                                       entries, destination);
}

int Reports::createStudentSummaryReports(MyReport *maker, const QString &reportName, const QString &extension,
                                         const QStringList &names, const QString &destination)
{
    int result = 0;
    for (const QString &name : names) {
        TYO7_DEBUG() << "output file:" << name + extension;
        // Each name maps to the data file "<destination>/<name>.xml" and the output file "<name>"
        // plus the extension.
        const int made = maker->createReport(reportName, destination,
                                             destination + QLatin1Char('/') + name + xmlExtension, name + extension,
                                             name, m_progress);
        noteResult(maker, name + extension, made);
        if (result == 0)
            result = made;
    }
    return result;
}

int Reports::createStudentSummaryExcelReport(const QStringList &names, const QString &destination)
{
    return createStudentSummaryReports(m_excelReport, QStringLiteral("studentSummary.xlsx"), excelExtension,
                                       names, destination);
}

int Reports::createStudentSummaryHtmlReport(const QStringList &names, const QString &destination)
{
    return createStudentSummaryReports(m_htmlReport, QStringLiteral("studentSummary.htm"), htmlExtension,
                                       names, destination);
}

int Reports::createOverallSummaryExcelReport(const QString &destination, const QString &dataFile)
{
    const QString name = DLOverallSummary::xmlReportFileName;
    // The report name and output file are both the overall base name with the format's extension.
    return callCreateExcelReport(name + excelExtension, destination, dataFile, name + excelExtension, name);
}

int Reports::createOverallSummaryHtmlReport(const QString &destination, const QString &dataFile)
{
    const QString name = DLOverallSummary::xmlReportFileName;
    return callCreateHtmlReport(name + htmlExtension, destination, dataFile, name + htmlExtension, name);
}

int Reports::callCreateExcelReport(QString reportName, QString destination, QString dataFile, QString outputFile,
                                   QString baseName)
{
    return callCreateReport(m_excelReport, QStringLiteral("createExcelReport"), QStringLiteral("Excel Report Error"), reportName,
                            destination, dataFile, outputFile, baseName);
}

int Reports::callCreateHtmlReport(QString reportName, QString destination, QString dataFile, QString outputFile,
                                  QString baseName)
{
    return callCreateReport(m_htmlReport, QStringLiteral("createHtmlReport"), QStringLiteral("Html Report Error"), reportName,
                            destination, dataFile, outputFile, baseName);
}

int Reports::callCreateReport(MyReport *maker, const QString &makerCall, const QString &errorTitle,
                              const QString &reportName, const QString &destination, const QString &dataFile,
                              const QString &outputFile, const QString &baseName)
{
    // Unlike the session and student reports, this path records only successes itself and reports
    // a failure at once in its own box.
    const int result = maker->createReport(reportName, destination, dataFile, outputFile, baseName, m_progress);
    if (result == 0)
        m_madeReports << outputFile;
    // A failure seen after a stop returns quietly, with no error box and without marking the
    // overall report as failed.
    if (result == 0 || stopped())
        return result;
    // Setting this keeps okButtonClicked from offering a report to open.
    m_overallFailed = true;
    int number = 0;
    const QString text = maker->getLastError(&number);
    const QString detail =
        QStringLiteral("Error: %1(%2)\nerror(%3)\n%4\n").arg(makerCall).arg(result).arg(number).arg(text);
    TYO7_DEBUG() << detail;
    showMakerError(errorTitle, detail);
    return result;
}

void Reports::showMakerError(const QString &title, const QString &detail)
{
    // The box has no parent and no icon; the title is its main text and the detail its informative
    // text.
    QMessageBox box;
    box.setIcon(QMessageBox::NoIcon);
    box.setText(title);
    box.setInformativeText(detail);
    box.exec();
}

void Reports::noteResult(MyReport *maker, const QString &reportFile, int result)
{
    // A made report is listed for the final offer.
    if (result == 0) {
        m_madeReports << reportFile;
        return;
    }
    // A stopped run is not a failure; nothing is said about it.
    if (stopped())
        return;
    int number = 0;
    const QString reason = maker->getLastError(&number).trimmed();
    TYO7_DEBUG() << "report not made:" << reportFile << result << number << reason;
    // Stored as file name, line feed, trimmed reason, so showFailedReports can list every failure
    // in one box after the run.
    m_failedReports << reportFile + QLatin1Char('\n') + reason;
}

void Reports::showFailedReports(bool html)
{
    // Nothing is shown when every report was made or failures were skipped because of a stop.
    if (m_failedReports.isEmpty())
        return;
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    // The title follows the run's format, not the maker that failed.
    box.setText(html ? QStringLiteral("Html Report Error") : QStringLiteral("Excel Report Error"));
    box.setInformativeText(tr("These reports could not be made:") + QStringLiteral("\n\n")
                           + m_failedReports.join(QStringLiteral("\n\n")));
    box.exec();
}

void Reports::removeOldXmlFiles()
{
    // Each pattern is a prefix plus ".xml", matched against file names in the destination only.
    const QStringList patterns{xmlFileNamePfxOverallSumary + xmlExtension, xmlFileNamePfxSessionSummary + xmlExtension,
                               xmlFileNamePfxStudentSummary + xmlExtension};
    QDir destination(m_destinationFolder);
    const QString archive = m_destinationFolder + QLatin1Char('/') + xmlFileArchiveFolderName;
    // Names are listed in reverse name order.
    const QStringList files = destination.entryList(patterns, QDir::Files | QDir::NoDotAndDotDot,
                                                    QDir::Name | QDir::Reversed);
    // The archive folder is made under the destination if missing.
    if (!QFileInfo(archive).isDir())
        destination.mkdir(xmlFileArchiveFolderName);
    // One stamp is taken for all files so a run's archived names share it; with a fixed clock the
    // names are reproducible.
    const QString stamp = now().toString(QStringLiteral("_MM_dd_yyyy_hh_mm_ss"));
    for (const QString &name : files) {
        // Every ".xml" in the name is removed before the stamp and one ".xml" are appended, so
        // "X.xml" becomes "X" + stamp + ".xml".
        const QString newName = QString(name).remove(xmlExtension, Qt::CaseSensitive) + stamp + xmlExtension;
        const QString from = m_destinationFolder + QLatin1Char('/') + name;
        const QString to = archive + QLatin1Char('/') + newName;
        TYO7_DEBUG() << from << to;
        const CheckedFileMove::Result moved = CheckedFileMove::move(from, to);
        // A failed move is only logged; the loop goes on with the next file.
        if (!moved)
            TYO7_DEBUG() << "earlier report data not archived:" << moved.errorString;
    }
}

QString Reports::SelectFiles(QString folder, int format)
{
    // Format 1 lists .htm files; any other format lists .xlsx files.
    const QString filter = format == 1 ? tr("Report Files (*.htm)") : tr("Report Files (*.xlsx)");
    // Returns an empty string when the user cancels.
    return QFileDialog::getOpenFileName(this, tr("Report File(s)"), folder, filter);
}

void Reports::offerReport(int format)
{
    const QString path = SelectFiles(m_destinationFolder, format);
    // Cancelling the picker ends the offer with nothing opened.
    if (path.isEmpty())
        return;
    // Made from the path, so that a "#", "?" or "%" in a folder or file name
    // stays part of the name instead of ending it or being decoded.
    const QUrl url = QUrl::fromLocalFile(path);
    const QString text = tr("Error openUrl") + url.toString();
    // text is captured by value, so the lambda can still show it after this method returns.
    auto tell = [text] { QMessageBox::warning(nullptr, QString(), text); };
    // tell is both handed to the opener and called here when open returns false.
    if (!UrlOpener::open(url, this, tell))
        tell();
}
