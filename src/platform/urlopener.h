#pragma once

#include <QUrl>

#include <functional>

class QWidget;

// Opens web pages and local documents with the desktop's default handler.
// Tests install a handler that records the addresses instead.
class UrlOpener final
{
public:
    using Handler = std::function<bool(const QUrl &)>;

    static bool open(const QUrl &url);
    // Opens the address or file; when nothing on this computer can open it
    // (no desktop opener installed), says so in a message box naming it.
    static bool openOrTell(const QUrl &url, QWidget *parent);

    // An empty handler restores the desktop's own.
    static void setHandler(Handler handler);

private:
    UrlOpener() = default;
};
