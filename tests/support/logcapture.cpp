/*
 * Keeps every Qt message in one process-wide list guarded by a standard mutex. A handler fills the
 * list for as long as a capture lives, and readers copy it under the lock.
 */
#include "support/logcapture.h"

#include <QLoggingCategory>

#include <mutex>

namespace {
// A standard mutex: ThreadSanitizer sees it, so test runs under it stay quiet.
std::mutex s_mutex;
QStringList s_messages;

void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_messages << message;
}
} // namespace

LogCapture::LogCapture()
{
    // The list is shared by all captures, so messages left over from an earlier capture are
    // dropped first.
    clear();
    QLoggingCategory::setFilterRules(QStringLiteral("tyo7Category.debug=true"));
    m_previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
}

QStringList LogCapture::messages() const
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_messages;
}

bool LogCapture::contains(const QString &text) const
{
    // The search runs on a copy taken under the lock.
    const QStringList all = messages();
    for (const QString &m : all) {
        if (m.contains(text))
            return true;
    }
    return false;
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_messages.clear();
}
