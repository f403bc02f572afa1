#include "sessionvoters.h"

#include "gradebook/model/clssession.h"
#include "gradebook/model/sessionfilecontent.h"
#include "gradebook/model/sessionfileprefetch.h"
#include "gradebook/model/sessionfilestamp.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <mutex>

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
    const SessionFileStamp stamp = SessionFileStamp::of(path);
    std::lock_guard<std::mutex> lock(cacheMutex());
    const auto it = cache().constFind(path);
    if (!stamp.isValid() || it == cache().constEnd() || it->stamp != stamp)
        return false;
    voters = it->voters;
    return true;
}

} // namespace

bool SessionVoters::Session::votedWithSeveral(const QStringList &ids, QStringList &voted) const
{
    voted.clear();
    for (const QString &id : ids) {
        if (voters.contains(clsSession::normalizeClicker(id)))
            voted.append(id);
    }
    return voted.size() > 1;
}

QString SessionVoters::Session::name() const
{
    if (!storedName.trimmed().isEmpty())
        return storedName;
    clsSession session(number, path, coursePath, QFileInfo(path).fileName(), clsSession::VoteTables::Dropped);
    return session.getSessionName();
}

void SessionVoters::remember(const QString &path, const SessionFileStamp &stamp, const QSet<QString> &voters)
{
    if (!stamp.isValid())
        return;
    std::lock_guard<std::mutex> lock(cacheMutex());
    cache().insert(path, Remembered{stamp, voters});
}

QList<SessionVoters::Session> SessionVoters::forCourse(const QString &coursePath)
{
    const QString folderPath = coursePath + QStringLiteral("/SessionData/");
    QStringList names = QDir(folderPath).entryList({QStringLiteral("L*.xml"), QStringLiteral("xL*.xml")}, QDir::Files);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a > b; });
    QList<Session> sessions;
    // Files not remembered since their last change are scored again.
    std::vector<SessionFilePrefetch::File> unknown;
    std::vector<int> unknownPlaces;
    int number = names.size();
    for (const QString &name : qAsConst(names)) {
        if (name.trimmed().startsWith(QLatin1Char('x'), Qt::CaseInsensitive))
            continue;
        const QString path = folderPath + name;
        Session session;
        session.path = path;
        session.coursePath = coursePath;
        session.number = number;
        session.storedName = SessionFileContent::readRootAttributes(path).value(QStringLiteral("ssnn"));
        if (!lookUp(path, session.voters)) {
            unknown.push_back({path, name, number});
            unknownPlaces.push_back(sessions.size());
        }
        sessions.append(session);
        --number;
    }
    SessionFilePrefetch prefetch(std::move(unknown), coursePath, QThread::currentThread());
    for (size_t i = 0; i < unknownPlaces.size(); ++i) {
        std::unique_ptr<clsSession> scored(prefetch.take(i));
        Session &session = sessions[unknownPlaces.at(i)];
        session.voters.clear();
        for (auto it = scored->sessionClickers.cbegin(); it != scored->sessionClickers.cend(); ++it)
            session.voters.insert(it.key());
    }
    return sessions;
}
