// The gradebook table load: roster and registrations, the sessions loaded on
// a worker thread behind a progress dialog, then the rows.
#include "gradebook/window/gradebookwindow.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/window/freezetablewidget.h"
#include "gradebook/window/gradebooktablewidgetitem.h"
#include "gradebook/window/loadsessionsthread.h"
#include "gradebook/window/myqprogressdialog.h"
#include "platform/loghandlers.h"
#include "roster/lmsmanagement.h"
#include "roster/remoteidfilehandler.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QThread>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>
#include <memory>

namespace {
// Rows built between two progress updates in fillIdAndStudentRows; the update lambda fires only
// once more than this many rows have been built since the last one, so every 11th row.
constexpr int RowsBetweenUpdates = 10;
} // namespace

// Maps the session phase onto the first half of the progress range. With 8 live files and 3
// reached, the step is 6.25 and the result is int(18.75) = 18. With no live files the step is 0,
// so the result stays 0.
int GradebookWindow::sessionLoadProgress(int filesReached, int liveFiles)
{
    const float step = liveFiles > 0 ? 50.0f / float(liveFiles) : 0.0f;
    return int(float(filesReached) * step);
}

// Progress added per table row. With session files the rows share the second half of the range;
// with none they take the whole range. For example, 25 rows give 2.0 with files and 4.0 without.
// Zero or fewer rows give 0, which also avoids a division by zero.
float GradebookWindow::rowStepFor(int liveFiles, int rows)
{
    if (rows <= 0)
        return 0.0f;
    return liveFiles > 0 ? 50.0f / float(rows) : 100.0f / float(rows);
}

// Returns false when the load is deferred, when the user chooses to import a roster instead, or
// when the load is stopped. It returns true only when loadTableDataWork builds the whole table.
bool GradebookWindow::loadTableData(bool noRosterAlert)
{
    // A load asked for while one runs (from its own event processing) is
    // made once the running one has ended, so the collection and the item
    // blocks in use stay.
    if (m_loadRunning) {
        m_reloadAfterLoad = true;
        return false;
    }
    // Without settings the type falls back to 1. Type 1 never raises the roster alert, here or in
    // checkRosterFile.
    const unsigned type = m_settings ? m_settings->getLMSType() : 1;
    const bool alertPossible = !QFileInfo::exists(LMSManagement::LMSWizardXmlFileName) && type != 1;
    if (alertPossible && !noRosterAlert && LMSManagement::isInfoNeeded(type, getCurrentCoursePath())
        && clsGlobalSettingsXml::getShowGBRosterNotFoundAlert()) {
        QMessageBox box(this);
        box.setIcon(QMessageBox::Information);
        box.setWindowFlags(box.windowFlags() | Qt::Sheet);
        box.setWindowFlags(box.windowFlags() & ~Qt::WindowCloseButtonHint);
        box.setWindowModality(Qt::WindowModal);
        box.setText(tr(qPrintable(LMS_Roster_Not_Found_Message)));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("OK"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Import Roster"));
        box.setDefaultButton(QMessageBox::No);
        // The Yes and No buttons carry the OK and Import Roster labels. No is the default, and
        // choosing it starts the import and skips the table load entirely.
        if (box.exec() == QMessageBox::No) {
            handleRosterImport_Action();
            return false;
        }
    }
    // No load is running at this point, since that case returned above. The clear therefore frees
    // the previous collection and row blocks at once instead of being deferred.
    clearLoadTableDataWork();
    progressDialog->setWindowModality(Qt::WindowModal);
    return loadTableDataWork();
}

void GradebookWindow::emptyModel()
{
    // The window owns the items; they leave the model before it is emptied.
    freeRowBlocks();
    tableModel->clear();
}

void GradebookWindow::freeRowBlocks()
{
    const QList<GradebookTableWidgetItem *> blocks = tableRowItems.values();
    tableRowItems.clear();
    for (GradebookTableWidgetItem *block : blocks)
        delete[] block;
}

bool GradebookWindow::loadTableDataWork()
{
    if (m_loadRunning) {
        m_reloadAfterLoad = true;
        return false;
    }
    // Set before emptyModel and before any event processing. A re-entrant loadTableData or
    // clearLoadTableDataWork is then only recorded, to be carried out by finishLoad.
    m_loadRunning = true;
    m_clearAfterLoad = false;
    emptyModel();
    m_keepLoading = true;
    progressDialog->stepValue = 0;
    progressDialog->setValue(0);
    progressDialog->show();
    // Lets the dialog paint before the synchronous roster work. Any load or clear asked for from
    // within these events is deferred by the flags set above.
    QCoreApplication::processEvents();

    const unsigned type = m_settings ? m_settings->getLMSType() : 1;
    const QString coursePath = getCurrentCoursePath();
    remoteIDFileHandler->clearAllData();
    m_studentCards.clear();
    TYO7_DEBUG() << "GradebookWindow::loadTableDataWork" << coursePath << (m_settings ? m_settings->getCourseName() : QString());
    remoteIDFileHandler->loadRegisteredStudents(coursePath);

    LMSManagement::updateLoanClickerStudentList(coursePath, type);
    sortedRoster = LMSManagement::getLoanClickerStudentsList();
    std::sort(sortedRoster.begin(), sortedRoster.end(), LMSEntry::sortBySurname);
    studentClickerIDList.clear();
    studentLoanClickerIDMap.clear();
    studentOfficialIDToInternalIDMap.clear();
    studentInternalIDToOfficialIDMap.clear();
    studentSessionClickerIDMap.clear();
    QStringList registered;
    for (const LMSEntry &student : qAsConst(sortedRoster))
        rosterFirstPass(student, &registered);
    // Removes duplicate remote IDs through a QSet; the order of the list does not matter to
    // findUnregisteredIDs.
    registered = QSet<QString>(registered.begin(), registered.end()).values();

    m_loanMaps.clear();
    // The old collection must go before the new one is made. freeRowBlocks finds nothing here,
    // because emptyModel has already freed the blocks.
    delete lectures;
    lectures = nullptr;
    freeRowBlocks();
    unregisteredCloudIDList.clear();
    unregisteredRemoteIDList.clear();
    lectures = new clsLectures(coursePath);

    // Read before the loader starts; it is the denominator for every session-phase progress value.
    const int liveFiles = lectures->numOfSessionFiles();
    // The unique_ptr destroys the thread object on both the cancel path and the success path, but
    // only after the waits below.
    std::unique_ptr<LoadSessionsThread> loader(new LoadSessionsThread(this, lectures));
    loader->start(QThread::InheritPriority);
    progressDialog->setValue(0);
    progressDialog->show();
    // The loader wakes the window at every file it reaches; the interval only
    // bounds how long the window goes without processing events.
    int seenFiles = 0;
    // Once a cancel or a deferred clear has turned m_keepLoading off, the loop stops updating the
    // dialog and processing events. From then on it only waits for the loader to report that it is
    // done.
    while (!lectures->isLoadSessionsDone.load()) {
        lectures->waitForLoadProgress(seenFiles, m_loadPollIntervalMs);
        seenFiles = lectures->filesReached.load();
        if (!m_keepLoading)
            continue;
        progressDialog->setValue(sessionLoadProgress(seenFiles, liveFiles));
        QCoreApplication::processEvents();
        if (progressDialog->wasCanceled())
            m_keepLoading = false;
    }
    // The loader has let go of the collection; it only returns now.
    loader->wait();
    while (!loader->hasReturned())
        QThread::yieldCurrentThread();
    loader.reset();
    // A cancelled session phase never builds rows; stopLoad frees the collection that was just
    // loaded.
    if (!m_keepLoading)
        return stopLoad();

    QElapsedTimer rowPhase;
    rowPhase.start();
    // Rows continue from where the session phase ended; for example, all 8 of 8 files reached
    // gives 50.
    const int base = sessionLoadProgress(lectures->filesReached.load(), liveFiles);
    progressDialog->setValue(base);
    findUnregisteredIDs(registered);
    const QHash<QString, QString> loans = lectures->getLoanClicker();
    // Groups the loaned remote IDs by their student. A key with '#' characters is stored without
    // them in that student's list.
    for (auto loan = loans.constBegin(); loan != loans.constEnd(); ++loan) {
        QString remote = loan.key();
        remote.remove(QLatin1Char('#'));
        studentLoanClickerIDMap[loan.value()].append(remote);
    }
    updateHorizontalHeader();
    const int columns = lectures->sessions.size() + numOfFixedColumns;
    fillFixedRows(columns);
    // Only the remote IDs are sorted; the cloud IDs keep the order in which findUnregisteredIDs
    // met them.
    std::sort(unregisteredRemoteIDList.begin(), unregisteredRemoteIDList.end());
    // The total drives rowStepFor, so the three families together fill the remaining progress
    // range.
    const int rows = sortedRoster.size() + unregisteredCloudIDList.size() + unregisteredRemoteIDList.size();
    if (!fillIdAndStudentRows(columns, rowStepFor(liveFiles, rows), base))
        return stopLoad();
    // The count matches the order fillIdAndStudentRows used: fixed rows, then cloud IDs, remote
    // IDs and the roster.
    tableModel->setRowCount(numOfFixedRows + unregisteredCloudIDList.size() + unregisteredRemoteIDList.size()
                            + sortedRoster.size());
    // Names show whole; the frozen column follows and never passes width - 100.
    gradebookTable->resizeColumnToContents(0);
    m_lastRowPhaseMs = rowPhase.elapsed();
    progressDialog->reset();
    progressDialog->setValue(progressDialog->maximum());
    finishLoad();
    return true;
}

// m_loadRunning is cleared first so that clearLoadTableDataWork frees the collection now instead
// of deferring it. finishLoad then handles any reload that was asked for.
bool GradebookWindow::stopLoad()
{
    progressDialog->reset();
    progressDialog->setValue(progressDialog->maximum());
    m_loadRunning = false;
    clearLoadTableDataWork();
    finishLoad();
    return false;
}

// What was asked for while the load ran happens now.
void GradebookWindow::finishLoad()
{
    // The zero-interval timer runs the deferred reload from the event loop after this call stack
    // has unwound. It runs only while the window is visible, and without the roster alert.
    m_loadRunning = false;
    m_loanMaps.clear();
    if (m_clearAfterLoad) {
        m_clearAfterLoad = false;
        clearLoadTableDataWork();
    }
    if (m_reloadAfterLoad) {
        m_reloadAfterLoad = false;
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                loadTableData(true);
        });
    }
}

// A session ID counts as unregistered only if it is not in the removed list, is not registered
// once its '#' characters are stripped, and is not loaned. IDs of length 36 or more go to the
// cloud list, shorter ones to the remote list.
void GradebookWindow::findUnregisteredIDs(const QStringList &registered)
{
    QMap<QString, QString> removed;
    // Without the service, nothing counts as removed.
    if (m_services.removedClickerIDs)
        removed = m_services.removedClickerIDs->loadRemovedClickerID(getCurrentCoursePath());
    const QSet<QString> registeredSet(registered.begin(), registered.end());
    for (const QString &id : getUniqueStudentRemoteIDs()) {
        // The removed list is matched against the ID as stored, while registration is matched
        // against the ID without '#'.
        if (removed.contains(id))
            continue;
        QString bare = id;
        bare.remove(QLatin1Char('#'));
        if (registeredSet.contains(bare))
            continue;
        if (!lectures->isClickerNotLoaned(id))
            continue;
        TYO7_DEBUG() << "GradebookWindow unregistered ID" << id;
        if (id.size() < 36)
            unregisteredRemoteIDList.append(id);
        else
            unregisteredCloudIDList.append(id);
    }
}

// Every session is scored again for the "Average Points" row. The sessions
// are independent of each other, so this runs on a few threads at once
// while the main thread waits; the row then reads the fresh figures.
void GradebookWindow::rescoreSessions()
{
    m_sessionAverages.clear();
    const QList<clsSession *> sessions = lectures->sessions;
    QVector<double> averages(sessions.size(), 0.0);
    // Shared claim counter: each thread takes the next index by post-increment, so each session is
    // scored by exactly one thread and each slot of averages has a single writer.
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int i = next++; i < sessions.size(); i = next++) {
            double performance = 0.0;
            double participation = 0.0;
            averages[i] = sessions.at(i)->getSessionAverage(performance, participation);
        }
    };
    // The main thread works too, so at most sessions - 1 helpers are started. For example, 8 ideal
    // threads and 3 sessions give qBound(0, 7, 2) = 2 helpers; with no sessions the bounds give 0.
    const int helpers = qBound(0, QThread::idealThreadCount() - 1, sessions.size() - 1);
    std::vector<std::thread> threads;
    for (int i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread &thread : threads)
        thread.join();
    // The hash is filled only after every join, on the calling thread, so no thread writes to the
    // hash.
    for (int i = 0; i < sessions.size(); ++i)
        m_sessionAverages.insert(sessions.at(i), averages.at(i));
}

// Row 0 holds the view cells from the first session column onward, and rows 1 to 3 hold the three
// content functions. Each row is one heap array registered in tableRowItems, for freeRowBlocks to
// delete[]. The averages are computed first and cleared at the end, so they live only while these
// rows are built.
void GradebookWindow::fillFixedRows(int columns)
{
    rescoreSessions();
    const QBrush blue(QColor(0, 0, 255, 255));
    auto *viewRow = new GradebookTableWidgetItem[size_t(columns)];
    tableRowItems.insert(QStringLiteral("ViewRow"), viewRow);
    for (int k = numOfFixedColumns; k < columns; ++k) {
        GradebookTableWidgetItem *item = &viewRow[k];
        item->setText(viewText);
        item->setForeground(blue);
        item->setTextAlignment(Qt::AlignCenter);
        item->setEditable(false);
        tableModel->setItem(0, k, item);
    }
    using Content = QString (GradebookWindow::*)(int, QString, int);
    const Content contents[] = {&GradebookWindow::getPossiblePointsContent, &GradebookWindow::getAveragePointsContent,
                                &GradebookWindow::getAveragePercentContent};
    for (int row = 1; row <= 3; ++row) {
        auto *block = new GradebookTableWidgetItem[size_t(columns)];
        for (int k = 0; k < columns; ++k) {
            // Fixed columns pass session index 0; session columns pass their index counted from
            // numOfFixedColumns, so the first session column passes 0.
            const QString text = (this->*contents[row - 1])(k, QString(), k < numOfFixedColumns ? 0 : k - numOfFixedColumns);
            if (k == 0)
                tableRowItems.insert(text, block);
            GradebookTableWidgetItem *item = &block[k];
            item->setText(text);
            if (k != 0)
                item->setTextAlignment(Qt::AlignCenter);
            item->setEditable(false);
            tableModel->setItem(row, k, item);
        }
        // Logs columns 2 and 3 of the possible-points row.
        if (row == 1)
            TYO7_DEBUG() << "Possible Points for course total:" << block[2].text()
                         << "Possible Points for performance total: " << block[3].text();
    }
    m_sessionAverages.clear();
}

// Progress for both unregistered families starts from base; offset keeps the last value shown, and
// the roster continues from it. With rowStep 2 and base 50, 30 cloud IDs update at i = 11 to 72
// and at i = 22 to 94.
bool GradebookWindow::fillIdAndStudentRows(int columns, float rowStep, int base)
{
    int row = numOfFixedRows;
    int offset = base;
    // sinceUpdate counts the rows built since the family began or since its
    // last update, so the updates come before rows 11, 22, 33, ...
    // Returns false when the user stopped the load at this update.
    const auto update = [&](int i, int &sinceUpdate, int familyOffset) {
        if (sinceUpdate <= RowsBetweenUpdates)
            return true;
        const int value = int(float(i) * rowStep + float(familyOffset));
        progressDialog->setValue(value);
        offset = value;
        QCoreApplication::processEvents();
        sinceUpdate = 0;
        if (!progressDialog->wasCanceled())
            return true;
        m_keepLoading = false;
        return false;
    };
    for (const QStringList *family : {&unregisteredCloudIDList, &unregisteredRemoteIDList}) {
        int sinceUpdate = 0;
        for (int i = 0; i < family->size(); ++i, ++row) {
            if (!update(i, sinceUpdate, base))
                return false;
            ++sinceUpdate;
            fillRow(row, columns, QString(), QString(), family->at(i), false, false);
        }
    }
    const int familyCOffset = offset;
    // The rows follow surname order, and studentRoster is keyed by the same table rows.
    std::sort(sortedRoster.begin(), sortedRoster.end(), LMSEntry::sortBySurname);
    studentRoster.clear();
    // Emptied here because rosterSecondPass only appends and would otherwise repeat each student.
    clearSecondPassMembers();
    int sinceUpdate = 0;
    for (int i = 0; i < sortedRoster.size(); ++i, ++row) {
        if (!update(i, sinceUpdate, familyCOffset))
            return false;
        ++sinceUpdate;
        const LMSEntry &student = sortedRoster.at(i);
        rosterSecondPass(student);
        studentRoster.insert(row, StudentDetails::StudentInfo{student.nickname, student.name, student.surname,
                                                              QString(), QString()});
        const QString key = student.nickname.toLower();
        // Roster rows pass the display name and the lowercased nickname, and are marked registered
        // when that key has remote IDs. Unregistered rows pass only the ID, as third.
        fillRow(row, columns, student.surname + QStringLiteral(", ") + student.name, key, QString(), true,
                studentClickerIDList.contains(key));
    }
    return true;
}

// getStudentContent builds each cell in turn and accumulates performance and participation through
// the references. The totals then overwrite columns 2 to 4 and the percent overwrites column 1.
// Column 0 is blue only for a registered roster student and red otherwise.
void GradebookWindow::fillRow(int row, int columns, const QString &first, const QString &second,
                              const QString &third, bool familyC, bool registered)
{
    static const QBrush blue(QColor(0, 0, 255, 255));
    static const QBrush red(Qt::red);
    auto *block = new GradebookTableWidgetItem[size_t(columns)];
    double performance = 0.0;
    double participation = 0.0;
    bool flag = false;
    for (int k = 0; k < columns; ++k) {
        const QString text = getStudentContent(k, first, second, third, QString(),
                                               k < numOfFixedColumns ? -1 : k - numOfFixedColumns, performance,
                                               participation, flag);
        if (k == 0)
            tableRowItems.insert(text, block);
        GradebookTableWidgetItem *item = &block[k];
        item->setText(text);
        if (k == 0)
            item->setForeground(familyC && registered ? blue : red);
        else if (text == absenceText)
            item->setForeground(red);
        if (k > 0)
            item->setTextAlignment(Qt::AlignCenter);
        item->setEditable(false);
        tableModel->setItem(row, k, item);
    }
    // With four columns or fewer, block[4] does not exist, so no totals are written.
    if (columns <= 4)
        return;
    const QLocale locale;
    block[3].setText(locale.toString(performance, 'f', 2));
    block[4].setText(locale.toString(participation, 'f', 2));
    block[2].setText(locale.toString(performance + participation, 'f', 2));
    // Cloud-family rows keep the column 1 text that getStudentContent gave them.
    const bool familyA = !familyC && third.size() >= 36;
    if (familyA)
        return;
    const double possible = lectures->getPointsPossible_forCourse();
    // For example, 30 performance plus 10 participation out of 50 possible gives 80%. Zero
    // possible points gives 0% instead of a division by zero.
    const double percent = possible != 0.0 ? (performance + participation) / possible * 100.0 : 0.0;
    block[1].setText(locale.toString(percent, 'f', 0) + QLatin1Char('%'));
}

// While a load runs, this also stops it by turning m_keepLoading off; the load's loops see the
// flag, and finishLoad does the clear.
void GradebookWindow::clearLoadTableDataWork()
{
    if (m_loadRunning) {
        // The running load still uses both; it clears when it ends.
        m_clearAfterLoad = true;
        m_keepLoading = false;
        return;
    }
    m_loanMaps.clear();
    delete lectures;
    lectures = nullptr;
    freeRowBlocks();
    unregisteredCloudIDList.clear();
    unregisteredRemoteIDList.clear();
}
