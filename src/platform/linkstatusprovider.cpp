/*
 * Decides for each folder under a root (by default /sys/class/net) whether it is an active network
 * link, by reading small text files inside it. activeLinks and reportLines both list the folders
 * by name and run the same isActive test; the first keeps the names that pass, the second keeps
 * every folder's reason. The default root is one process-wide value guarded by a mutex, and each
 * provider copies it once at construction, so setDefaultRoot only affects providers built
 * afterwards.
 */
#include "platform/linkstatusprovider.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {
constexpr unsigned int LoopbackType = 772; // ARPHRD_LOOPBACK
constexpr unsigned int PppType = 512;      // ARPHRD_PPP
constexpr unsigned int PointToPointFlag = 0x10;
constexpr unsigned int LoopbackFlag = 0x8;

// Function-local statics are built on first use, so the mutex and the root exist before any caller
// reaches them, whatever the order of static initialization.
QMutex &rootMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &rootValue()
{
    static QString root = QStringLiteral("/sys/class/net");
    return root;
}
} // namespace

LinkStatusProvider::LinkStatusProvider(const QString &root)
    : m_root(root.isEmpty() ? defaultRoot() : root)
{
}

QString LinkStatusProvider::defaultRoot()
{
    QMutexLocker lock(&rootMutex());
    return rootValue();
}

void LinkStatusProvider::setDefaultRoot(const QString &root)
{
    QMutexLocker lock(&rootMutex());
    // An empty root puts back the kernel's folder rather than leaving later providers reading
    // nothing.
    rootValue() = root.isEmpty() ? QStringLiteral("/sys/class/net") : root;
}

QString LinkStatusProvider::readValue(const QString &name, const QString &file) const
{
    QFile source(m_root + QLatin1Char('/') + name + QLatin1Char('/') + file);
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    // Reading carrier of a link that is down fails with EINVAL: no value.
    const QByteArray data = source.read(256);
    // At most 256 bytes are read, and trimming drops a trailing newline, so a value such as "1\n"
    // compares equal to "1".
    return QString::fromUtf8(data.constData(), data.size()).trimmed();
}

bool LinkStatusProvider::isActive(const QString &name, QString *reason) const
{
    bool ok = false;
    const unsigned int type = readValue(name, QStringLiteral("type")).toUInt(&ok);
    // A missing or unreadable flags file parses as 0, which sets neither flag.
    const unsigned int flags = readValue(name, QStringLiteral("flags")).toUInt(nullptr, 16);
    // The type only counts when it parsed, so an absent type file cannot pass for loopback or PPP;
    // either the type or the flags alone is enough to exclude the link.
    if ((ok && (type == LoopbackType || type == PppType)) || (flags & (LoopbackFlag | PointToPointFlag))) {
        *reason = QStringLiteral("loopback or point-to-point");
        return false;
    }
    if (!QFileInfo::exists(m_root + QLatin1Char('/') + name + QStringLiteral("/device"))) {
        *reason = QStringLiteral("no device (virtual interface)");
        return false;
    }
    // An empty read, as for a link that is down, fails this test too.
    if (readValue(name, QStringLiteral("carrier")) != QLatin1String("1")) {
        *reason = QStringLiteral("no carrier");
        return false;
    }
    const QString operstate = readValue(name, QStringLiteral("operstate"));
    if (operstate != QLatin1String("up")) {
        *reason = QStringLiteral("operstate ") + (operstate.isEmpty() ? QStringLiteral("unknown") : operstate);
        return false;
    }
    *reason = QStringLiteral("active");
    return true;
}

QStringList LinkStatusProvider::activeLinks() const
{
    QStringList links;
    // Sorting by name keeps the result in name order; a root that does not exist gives an empty
    // list.
    const QStringList names = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        QString reason;
        if (isActive(name, &reason))
            links << name;
    }
    return links;
}

QStringList LinkStatusProvider::reportLines() const
{
    QStringList lines;
    const QStringList names = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        QString reason;
        // The verdict is ignored here: only the reason is reported, and it reads "active" for a
        // link that passes.
        isActive(name, &reason);
        lines << name + QStringLiteral(": ") + reason;
    }
    return lines;
}
