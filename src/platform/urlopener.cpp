#include "urlopener.h"

#include <QDesktopServices>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex s_mutex;
UrlOpener::Handler s_handler;
}

bool UrlOpener::open(const QUrl &url)
{
    Handler handler;
    {
        QMutexLocker lock(&s_mutex);
        handler = s_handler;
    }
    if (handler)
        return handler(url);
    return QDesktopServices::openUrl(url);
}

void UrlOpener::setHandler(Handler handler)
{
    QMutexLocker lock(&s_mutex);
    s_handler = std::move(handler);
}
