/*
 * Keeps the four waits in atomics that start at the class defaults, so getters and set need no
 * lock. The clock override is a std::function, which cannot be atomic, so it sits behind a mutex.
 * nowUtc uses the override when it is non-empty and converts its time to UTC. restoreDefaults
 * resets both the waits and the clock.
 */
#include "cloud/client/cloudtimeouts.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace {
std::atomic<int> g_requestMs{CloudTimeouts::DefaultRequestMs};
std::atomic<int> g_deleteMs{CloudTimeouts::DefaultDeleteMs};
std::atomic<int> g_retryHoldMs{CloudTimeouts::DefaultRetryHoldMs};
std::atomic<int> g_webSocketMs{CloudTimeouts::DefaultWebSocketMs};

// Function-local statics are built on first use, so they exist whenever nowUtc or setClock first
// runs.
QMutex &clockMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<QDateTime()> &fixedClock()
{
    static std::function<QDateTime()> function;
    return function;
}
} // namespace

int CloudTimeouts::requestMs()
{
    return g_requestMs.load();
}

int CloudTimeouts::deleteMs()
{
    return g_deleteMs.load();
}

int CloudTimeouts::retryHoldMs()
{
    return g_retryHoldMs.load();
}

int CloudTimeouts::webSocketMs()
{
    return g_webSocketMs.load();
}

// Each store is atomic on its own, but the four are not set as one step. A concurrent reader may
// see some new values and some old ones.
void CloudTimeouts::set(int requestMs, int deleteMs, int retryHoldMs, int webSocketMs)
{
    g_requestMs = requestMs;
    g_deleteMs = deleteMs;
    g_retryHoldMs = retryHoldMs;
    g_webSocketMs = webSocketMs;
}

void CloudTimeouts::restoreDefaults()
{
    set(DefaultRequestMs, DefaultDeleteMs, DefaultRetryHoldMs, DefaultWebSocketMs);
    setClock({});
}

QDateTime CloudTimeouts::nowUtc()
{
    QMutexLocker lock(&clockMutex());
    if (fixedClock())
        return fixedClock()().toUTC();
    return QDateTime::currentDateTimeUtc();
}

void CloudTimeouts::setClock(std::function<QDateTime()> clock_)
{
    QMutexLocker lock(&clockMutex());
    fixedClock() = std::move(clock_);
}
