/*
 * Provides a temporary folder where writes run out of room. With the right to mount, a 2 MiB tmpfs
 * is mounted over the folder and filled by a filler file that is then cut back; otherwise the
 * process's file size limit is lowered. Mounts are kept in a process-wide set that an exit handler
 * detaches. release undoes the filler or the limit before every new setting and on destruction.
 */
#include "nearlyfullfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const char *const fillerName = ".filler";
constexpr qint64 pageSize = 4096;

bool fillUp(const QByteArray &path, qint64 leave)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const QByteArray chunk(64 * 1024, 'f');
    qint64 size = 0;
    // Writes 64 KiB chunks until a write fails or writes nothing, which on the filled tmpfs marks
    // its end.
    for (;;) {
        const ssize_t n = ::write(fd, chunk.constData(), size_t(chunk.size()));
        if (n <= 0)
            break;
        size += n;
    }
    // For example, leaving 5000 bytes rounds up to 8192, which is two pages, so a 2,000,000-byte
    // filler is cut to 1,991,808. When the rounded amount exceeds the file's size, the file is cut
    // to zero.
    const qint64 freed = (leave + pageSize - 1) / pageSize * pageSize;
    const bool ok = ::ftruncate(fd, qMax<qint64>(0, size - freed)) == 0;
    ::close(fd);
    return ok;
}

// Mounts still in place when the process ends through exit(), past every
// destructor, are taken down on the way out; a death test's child that ends
// through _Exit() leaves them to its parent (DeathTestChildFolder).
// Never destroyed: the exit handler may run after static destructors.
std::mutex &mountsMutex()
{
    static auto *mutex = new std::mutex;
    return *mutex;
}

std::set<std::string> &liveMounts()
{
    static auto *mounts = new std::set<std::string>;
    return *mounts;
}

void unmountLeftovers()
{
    std::lock_guard<std::mutex> lock(mountsMutex());
    for (const std::string &path : liveMounts()) {
        ::umount2(path.c_str(), MNT_DETACH);
        ::rmdir(path.c_str());
    }
    liveMounts().clear();
}

void remember(const QByteArray &path)
{
    // The static initialiser registers the exit handler exactly once, on the first mount.
    static const bool registered = std::atexit(unmountLeftovers) == 0;
    Q_UNUSED(registered)
    std::lock_guard<std::mutex> lock(mountsMutex());
    liveMounts().insert(path.toStdString());
}

void forget(const QByteArray &path)
{
    std::lock_guard<std::mutex> lock(mountsMutex());
    liveMounts().erase(path.toStdString());
}

} // namespace

NearlyFullFolder::NearlyFullFolder()
{
    if (!m_dir.isValid())
        return;
    m_valid = true;
    const QByteArray where = QFile::encodeName(m_dir.path());
    // Without the right to mount this fails, which leaves m_mounted false, and leaveFree then uses
    // the size limit instead.
    m_mounted = ::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=2m,mode=0700") == 0;
    if (m_mounted)
        remember(where);
    std::signal(SIGXFSZ, SIG_IGN);
}

NearlyFullFolder::~NearlyFullFolder()
{
    release();
    if (!m_mounted)
        return;
    // The tmpfs is detached before m_dir, which is destroyed after this body, removes the mount
    // point that remains underneath.
    const QByteArray where = QFile::encodeName(m_dir.path());
    ::umount2(where.constData(), MNT_DETACH);
    forget(where);
}

QString NearlyFullFolder::filePath(const QString &relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}

QString NearlyFullFolder::writeFile(const QString &relative, const QByteArray &content) const
{
    const QString path = filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

QByteArray NearlyFullFolder::readFile(const QString &relative) const
{
    QFile file(filePath(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void NearlyFullFolder::leaveFree(qint64 bytes)
{
    release();
    if (m_mounted) {
        fillUp(QFile::encodeName(filePath(QLatin1String(fillerName))), bytes);
        return;
    }
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // The soft limit is saved for release() and then replaced. If setting it fails, for example
    // above the hard limit, m_limited stays false and nothing is restored later.
    m_previousLimit = limit.rlim_cur;
    limit.rlim_cur = rlim_t(bytes);
    m_limited = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

void NearlyFullFolder::release()
{
    if (m_mounted)
        QFile::remove(filePath(QLatin1String(fillerName)));
    if (m_limited) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(m_previousLimit);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        m_limited = false;
    }
}
