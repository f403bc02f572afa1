/*
 * Loads a course's session files into clsSession objects and derives course totals and averages
 * from their per-student scores. loadSessions lists SessionData and skips files whose names start
 * with x. It hands the rest to a SessionFilePrefetch and takes them back one by one, adding up
 * point totals, participant IDs and loan entries. Another thread can follow the load through
 * filesReached, isLoadSessionsDone and waitForLoadProgress. Loan removal, clicker removal and
 * deletion are passed on to each session in turn.
 */
#include "clslectures.h"

#include "gradebook/model/clssession.h"
#include "gradebook/model/igradebookloadcontrol.h"
#include "gradebook/model/sessionfileprefetch.h"
#include "platform/loghandlers.h"

#include <QDir>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

bool stopped(const IGradebookLoadControl *window)
{
    // A null window never stops a load.
    return window && !window->keepLoading();
}

} // namespace

clsLectures::clsLectures(QString classFolder, QObject *parent)
    : QObject(parent)
{
    // Also derives sessionDataPath from the folder.
    setClassFolderPath(std::move(classFolder));
}

clsLectures::~clsLectures()
{
    clearSessions();
    // Sessions taken out by deleteSession are freed only here.
    qDeleteAll(m_removedSessions);
}

void clsLectures::setClassFolderPath(QString classFolder)
{
    classFolderPath = classFolder;
    sessionDataPath = classFolder + QStringLiteral("/SessionData/");
}

void clsLectures::clearSessions()
{
    qDeleteAll(sessions);
    sessions.clear();
}

int clsLectures::numOfSessionFiles()
{
    // Progress and the done flag are reset first, so a watcher started after this call cannot see
    // a finished earlier load.
    filesReached = 0;
    isLoadSessionsDone = false;
    const QDir folder(sessionDataPath);
    if (!folder.exists())
        return 0;
    // The "L*.xml" pattern picks the same files loadSessions keeps, since none of them starts with
    // x.
    return folder.entryList({QStringLiteral("L*.xml")}, QDir::Files).size();
}

bool clsLectures::loadSessions(const IGradebookLoadControl *window)
{
    // State is reset up front, so a failed or repeated load never mixes with an earlier one.
    loanClickerMap.clear();
    participantIDs.clear();
    clearSessions();
    performanceTotal = 0.0;
    participationTotal = 0.0;
    isLoadSessionsDone = false;

    bool result = true;
    const QDir folder(sessionDataPath);
    if (!folder.exists()) {
        result = false;
    } else {
        QStringList names = folder.entryList({QStringLiteral("L*.xml"), QStringLiteral("xL*.xml")}, QDir::Files);
        // Names are sorted in descending order. Example: xL5.xml, L4.xml, L2.xml (x sorts above
        // L). The live files get numbers 3 and 2, since number starts at the full listing size,
        // and places 1 and 2.
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a > b; });
        // Live files with their place in the listing and their default number.
        std::vector<SessionFilePrefetch::File> files;
        std::vector<int> places;
        int number = names.size();
        for (int i = 0; i < names.size(); ++i) {
            const QString &name = names.at(i);
            if (name.trimmed().startsWith(QLatin1Char('x'), Qt::CaseInsensitive))
                continue;
            files.push_back({sessionDataPath + name, name, number--});
            places.push_back(i);
        }
        SessionFilePrefetch prefetch(std::move(files), classFolderPath, QThread::currentThread());
        QSet<QString> known;
        for (size_t j = 0; j < places.size() && result; ++j) {
            // Progress counts the position in the whole listing, skipped files included. In the
            // example above, filesReached goes 2, then 3.
            filesReached = places.at(j) + 1;
            // Wakes any thread in waitForLoadProgress.
            reportProgress();
            if (stopped(window)) {
                result = false;
                break;
            }
            // The index is the live-file index, matching the order given to the prefetcher.
            clsSession *session = prefetch.take(j);
            performanceTotal += session->getPerformancePoints();
            participationTotal += session->getParticipationPoints();
            for (auto it = session->studentScores.cbegin(); it != session->studentScores.cend() && result; ++it) {
                // The known set keeps participantIDs in first-seen order with no duplicates.
                if (!known.contains(it.key())) {
                    known.insert(it.key());
                    participantIDs.append(it.key());
                }
                if (stopped(window))
                    result = false;
            }
            if (result) {
                const QHash<QString, QString> loans = session->getLoanClicker();
                for (auto it = loans.cbegin(); it != loans.cend() && result; ++it) {
                    // QHash insert overwrites, so for a key found in several sessions the value
                    // from the file latest in the listing wins.
                    loanClickerMap.insert(it.key(), it.value());
                    if (stopped(window))
                        result = false;
                }
            }
            TYO7_DEBUG() << "loaded" << session->sessionName << j;
            // The session is appended even when stopping set result false during its loops; the
            // cleanup below then frees it.
            sessions.append(session);
        }
    }
    // A failed or stopped load leaves no partial collection behind.
    if (!result) {
        loanClickerMap.clear();
        participantIDs.clear();
        clearSessions();
    }
    // With a window, the flag is set under the mutex and waiters are notified; otherwise the flag
    // is only set.
    if (window)
        loadSessionsDone();
    else
        isLoadSessionsDone = true;
    return result;
}

void clsLectures::reportProgress()
{
    {
        // Taking and releasing the mutex before notifying keeps a waiter that has just checked
        // filesReached, but not yet gone to sleep, from missing the wake-up.
        std::lock_guard<std::mutex> lock(loadSessionsMutex);
    }
    loadSessionsCondition.notify_all();
}

void clsLectures::loadSessionsDone()
{
    {
        std::lock_guard<std::mutex> lock(loadSessionsMutex);
        isLoadSessionsDone = true;
    }
    loadSessionsCondition.notify_all();
}

bool clsLectures::waitForLoadProgress(int lastSeenFiles, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(loadSessionsMutex);
    // Wakes on completion or when filesReached differs from lastSeenFiles. A false return means
    // progress or a timeout, not the end of the load.
    loadSessionsCondition.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this, lastSeenFiles] {
        return isLoadSessionsDone.load() || filesReached.load() != lastSeenFiles;
    });
    return isLoadSessionsDone.load();
}

void clsLectures::blockUntilLoadSessinsDone()
{
    std::unique_lock<std::mutex> lock(loadSessionsMutex);
    // Waits with no time limit, so something must set the done flag or this never returns.
    loadSessionsCondition.wait(lock, [this] { return isLoadSessionsDone.load(); });
}

double clsLectures::sumOver(const QString &id, const QString &key) const
{
    // A blank or whitespace-only id sums over every student. Example: session 1 has A 3 and B 5,
    // session 2 has A 4. Blank gives 12, "A" gives 7.
    const bool everyone = id.trimmed().isEmpty();
    double sum = 0.0;
    for (const clsSession *session : sessions) {
        if (everyone) {
            for (auto it = session->studentScores.cbegin(); it != session->studentScores.cend(); ++it)
                sum += it->value(key);
            continue;
        }
        const auto found = session->studentScores.constFind(id);
        if (found != session->studentScores.cend())
            sum += found->value(key);
    }
    return sum;
}

double clsLectures::getParticipant_CourseTotal(QString id) const
{
    return sumOver(id, clsSession::student_Score);
}

double clsLectures::getParticipant_PartipationTotal(QString id) const
{
    return sumOver(id, clsSession::student_PartPoints);
}

double clsLectures::getParticipant_PerformanceTotal(QString id) const
{
    return sumOver(id, clsSession::student_PerfPoints);
}

double clsLectures::getParticipant_CourseAverageTotal(QString id) const
{
    const double total = getParticipant_CourseTotal(id);
    const double possible = performanceTotal + participationTotal;
    // Example: 45 points of 45 + 15 possible gives 75. A zero or negative total gives 0.
    return total > 0 && possible > 0 ? total / possible * 100.0 : 0.0;
}

double clsLectures::getPointsPossible_forCourse() const
{
    return performanceTotal + participationTotal;
}

double clsLectures::getPerformanceTotal_forCourse() const
{
    return performanceTotal;
}

double clsLectures::getParticipationTotal_forCourse() const
{
    return participationTotal;
}

double clsLectures::getAveragePerformanceTotal_forCourse() const
{
    const double sum = getParticipant_PerformanceTotal(QString());
    // Divides by everyone seen in any session. Example: 90 points over 3 participants gives 30.
    return sum > 0 && !participantIDs.isEmpty() ? sum / participantIDs.size() : 0.0;
}

double clsLectures::getAverageParticipationTotal_forCourse() const
{
    const double sum = getParticipant_PartipationTotal(QString());
    return sum > 0 && !participantIDs.isEmpty() ? sum / participantIDs.size() : 0.0;
}

double clsLectures::getAveragePoints_forCourse() const
{
    return getAveragePerformanceTotal_forCourse() + getAverageParticipationTotal_forCourse();
}

double clsLectures::getPerformanceToalPercentage_forCourse() const
{
    // Example: an average of 30 against 40 possible performance points gives 75.
    return performanceTotal > 0 ? getAveragePerformanceTotal_forCourse() / performanceTotal * 100.0 : 0.0;
}

double clsLectures::getParticipationTotalPercentage_forCourse() const
{
    return participationTotal > 0 ? getAverageParticipationTotal_forCourse() / participationTotal * 100.0 : 0.0;
}

double clsLectures::getCourseTotalPercentage_forCourse() const
{
    const double average = getAveragePoints_forCourse();
    const double possible = performanceTotal + participationTotal;
    return average > 0 && possible > 0 ? average / possible * 100.0 : 0.0;
}

double clsLectures::doSanityCheck(double value)
{
    // NaN, infinities and negative values all become 0.
    return std::isfinite(value) && value >= 0 ? value : 0.0;
}

bool clsLectures::isClickerNotLoaned(QString id) const
{
    for (const clsSession *session : sessions) {
        // Returns true as soon as any single session reports it.
        if (session->isClickerNotLoaned(id))
            return true;
    }
    return false;
}

bool clsLectures::removeStudentLoan(QString studentId)
{
    for (clsSession *session : qAsConst(sessions)) {
        // Stops at the first failure; sessions before it keep the change.
        if (!session->removeStudentLoanInfo(studentId))
            return false;
    }
    return true;
}

bool clsLectures::removeStudentLoan(QString studentId, QString remoteId)
{
    bool written = true;
    for (clsSession *session : qAsConst(sessions))
        written = session->removeStudentLoanInfo(studentId, remoteId) && written;
    return written;
}

bool clsLectures::removeClickerID(QString id, QString *failedSession)
{
    for (clsSession *session : qAsConst(sessions)) {
        if (!session->removeClicker(id)) {
            if (failedSession)
                *failedSession = session->getSessionName();
            return false;
        }
    }
    return true;
}

bool clsLectures::deleteSession(int index)
{
    // An out-of-range index changes nothing.
    if (index < 0 || index >= sessions.size())
        return false;
    clsSession *session = sessions.at(index);
    // A file that kept its name is still a live session: keep it listed.
    if (!session->deleteSession())
        return false;
    sessions.removeAt(index);
    // The session object is kept alive here and freed by the destructor.
    m_removedSessions.append(session);
    return true;
}

QStringList clsLectures::getCorrectAnswer(int session, int question) const
{
    // An out-of-range session index gives an empty list.
    if (session < 0 || session >= sessions.size())
        return {};
    return sessions.at(session)->getCorrectAnswer(question);
}
