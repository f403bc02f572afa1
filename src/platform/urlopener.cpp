#include "urlopener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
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

bool UrlOpener::openOrTell(const QUrl &url, QWidget *parent)
{
    if (open(url))
        return true;
    const QString text = url.isLocalFile()
        ? QCoreApplication::translate("UrlOpener", "The file could not be opened:\n%1\n\n"
                                                   "No program to open it was found on this computer.")
              .arg(url.toLocalFile())
        : QCoreApplication::translate("UrlOpener", "The address could not be opened:\n%1\n\n"
                                                   "No web browser was found on this computer; "
                                                   "please open the address in one yourself.")
              .arg(url.toString());
    QMessageBox::warning(parent, QGuiApplication::applicationDisplayName(), text);
    return false;
}
