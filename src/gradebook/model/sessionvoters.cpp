/*
 * Gathers, for every live session file of a course, the set of normalised clicker ids that voted,
 * using a process-wide cache keyed by path and guarded by one mutex. A cached entry is used only
 * while the file's current stamp equals the one it was stored with. The rest are read in parallel
 * and stored when their stamp held across the read, and scoring elsewhere feeds the same cache
 * through remember.
 */
#include "sessionvoters.h"

#include "gradebook/model/clssession.h"
#include "gradebook/model/sessionfilecontent.h"
#include "gradebook/model/sessionfilestamp.h"
#include "votemodel/sessionfilenames.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace Names = SessionFileNames;

namespace {

struct Remembered
{
    SessionFileStamp stamp;
    QSet<QString> voters;
};

std::mutex &cacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

QHash<QString, Remembered> &cache()
{
    static QHash<QString, Remembered> remembered;
    return remembered;
}

bool lookUp(const QString &path, QSet<QString> &voters)
{
    // The stamp is taken before locking so the stat call does not hold the mutex; an invalid
    // stamp, no entry or a changed stamp all miss.
    const SessionFileStamp stamp = SessionFileStamp::of(path);
    std::lock_guard<std::mutex> lock(cacheMutex());
    const auto it = cache().constFind(path);
    if (!stamp.isValid() || it == cache().constEnd() || it->stamp != stamp)
        return false;
    voters = it->voters;
    return true;
}

// The voters as the scoring records them, from a pass that reads only them.
QSet<QString> readVoters(const QString &path)
{
    QSet<QString> voters;
    for (const QString &id : SessionFileContent::readVoteIds(path))
        voters.insert(clsSession::normalizeClicker(id));
    return voters;
}

// Reads the voters of each file on as many threads as the machine offers
// and remembers those of files that did not change while they were read.
std::vector<QSet<QString>> readAllVoters(const std::vector<QString> &paths)
{
    // Each index is taken from next by exactly one thread, so each element of found is written
    // once and needs no lock.
    std::vector<QSet<QString>> found(paths.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < paths.size(); i = next++) {
            const SessionFileStamp stamp = SessionFileStamp::of(paths.at(i));
            found[i] = readVoters(paths.at(i));
            // The stamp is checked again after reading; a file rewritten meanwhile is still
            // returned but not stored, so the next call reads it again.
            if (stamp.isValid() && SessionFileStamp::of(paths.at(i)) == stamp)
                SessionVoters::remember(paths.at(i), stamp, found[i]);
        }
    };
    // The calling thread works too, so helpers are one fewer than idealThreadCount and at most
    // paths.size() - 1; with no paths none start and work returns at once.
    const int helpers = qBound(0, QThread::idealThreadCount() - 1, int(paths.size()) - 1);
    std::vector<std::thread> threads;
    threads.reserve(size_t(helpers));
    for (int i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread &thread : threads)
        thread.join();
    return found;
}

} // namespace

bool SessionVoters::Session::votedWithSeveral(const QStringList &ids, QStringList &voted) const
{
    voted.clear();
    for (const QString &id : ids) {
        // The ids keep the form they were given in; only the lookup is normalised.
        if (voters.contains(clsSession::normalizeClicker(id)))
            voted.append(id);
    }
    // Example: with ids A, B and C where only A and C voted, voted becomes A, C and the result is
    // true.
    return voted.size() > 1;
}

QString SessionVoters::Session::name() const
{
    // A name of only blanks counts as unset, and the name is then worked out from the file by a
    // clsSession built without vote tables.
    if (!storedName.trimmed().isEmpty())
        return storedName;
    clsSession session(number, path, coursePath, QFileInfo(path).fileName(), clsSession::VoteTables::Dropped);
    return session.getSessionName();
}

void SessionVoters::remember(const QString &path, const SessionFileStamp &stamp, const QSet<QString> &voters)
{
    // Invalid stamps are never stored.
    if (!stamp.isValid())
        return;
    std::lock_guard<std::mutex> lock(cacheMutex());
    cache().insert(path, Remembered{stamp, voters});
}

QList<SessionVoters::Session> SessionVoters::forCourse(const QString &coursePath)
{
    const QString folderPath = coursePath + QStringLiteral("/SessionData/");
    QStringList names = QDir(folderPath).entryList({QStringLiteral("L*.xml"), QStringLiteral("xL*.xml")}, QDir::Files);
    // Names are taken in descending order, and number counts down from names.size().
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a > b; });
    QList<Session> sessions;
    // Files not remembered since their last change are read again.
    std::vector<QString> unknown;
    std::vector<int> unknownPlaces;
    int number = names.size();
    for (const QString &name : qAsConst(names)) {
        // Names beginning with x, in either case after trimming, are skipped, and number drops
        // only for files that are kept.
        if (name.trimmed().startsWith(QLatin1Char('x'), Qt::CaseInsensitive))
            continue;
        const QString path = folderPath + name;
        Session session;
        session.path = path;
        session.coursePath = coursePath;
        session.number = number;
        // The stored name is read from every live file, whether its voters are cached or not.
        session.storedName = SessionFileContent::readRootAttributes(path).value(Names::qSessionName_TG);
        if (!lookUp(path, session.voters)) {
            unknown.push_back(path);
            // unknownPlaces records where each unread file sits in sessions, so the results, which
            // come back in the order of unknown, land in the right entry.
            unknownPlaces.push_back(sessions.size());
        }
        sessions.append(session);
        --number;
    }
    std::vector<QSet<QString>> read = readAllVoters(unknown);
    for (size_t i = 0; i < unknownPlaces.size(); ++i)
        sessions[unknownPlaces.at(i)].voters = std::move(read[i]);
    return sessions;
}
