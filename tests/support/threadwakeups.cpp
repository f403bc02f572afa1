/*
 * Reads Linux per-thread statistics under /proc/self/task to count the voluntary context switches
 * of the threads with a given name. duringIdle takes that count before and after a sleep and
 * returns the difference, or -1 when either reading finds no such thread.
 */
#include "threadwakeups.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

QByteArray readTaskFile(const QString &task, const char *file)
{
    QFile source(QStringLiteral("/proc/self/task/%1/%2").arg(task, QLatin1String(file)));
    if (!source.open(QIODevice::ReadOnly))
        return QByteArray();
    return source.readAll();
}

} // namespace

long ThreadWakeups::voluntarySwitches(const std::string &name)
{
    long total = -1;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        if (readTaskFile(task, "comm").trimmed().toStdString() != name)
            continue;
        const QList<QByteArray> lines = readTaskFile(task, "status").split('\n');
        for (const QByteArray &line : lines) {
            if (!line.startsWith("voluntary_ctxt_switches:"))
                continue;
            // The counts of every thread with that name are summed. total leaves -1 at the first
            // match, so two threads at 3 and 4 give 7.
            total = (total < 0 ? 0 : total) + line.mid(line.indexOf(':') + 1).trimmed().toLong();
        }
    }
    return total;
}

bool ThreadWakeups::exists(const std::string &name)
{
    return voluntarySwitches(name) >= 0;
}

long ThreadWakeups::duringIdle(const std::string &name, int milliseconds)
{
    const long before = voluntarySwitches(name);
    // Idle on purpose: the stretch over which nothing may wake the thread.
    QTest::qSleep(milliseconds);
    const long after = voluntarySwitches(name);
    return before < 0 || after < 0 ? -1 : after - before;
}
