#pragma once

#include <QDateTime>

#include <functional>

// The fixed waits and the clock of the cloud client in one place, so tests
// can shorten the waits and fix the signature's date. The application never
// changes them: the defaults are the times the service is used with.
class CloudTimeouts final
{
public:
    static constexpr int DefaultRequestMs = 10000;
    static constexpr int DefaultDeleteMs = 6000;
    static constexpr int DefaultRetryHoldMs = 2000;
    static constexpr int DefaultWebSocketMs = 180000;

    // The wait of an ordinary request (10000 ms).
    static int requestMs();
    // The wait of the session and question deletions (6000 ms).
    static int deleteMs();
    // How long a request that found its wait already running holds the thread (2000 ms).
    static int retryHoldMs();
    // The wait of a WebSocket request (180000 ms).
    static int webSocketMs();
    static void set(int requestMs, int deleteMs, int retryHoldMs, int webSocketMs);
    static void restoreDefaults();

    // The current time in UTC; tests may put a fixed clock in its place
    // (an empty function brings the real clock back).
    static QDateTime nowUtc();
    static void setClock(std::function<QDateTime()> clock);
};
