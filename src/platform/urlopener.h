#pragma once

#include <QUrl>

#include <functional>

class QObject;
class QWidget;

// Opens web pages and local documents with the desktop's default handler.
// Tests install a handler that records the addresses instead.
class UrlOpener final
{
public:
    using Handler = std::function<bool(const QUrl &)>;

    static bool open(const QUrl &url);
    // As open(), for callers that tell the user when nothing could show the
    // address. The desktop's opener (xdg-open) may find that out only after
    // it started, when no program takes the file; `failed` then runs later,
    // in `context`'s thread, unless `context` is gone by then. Returns false
    // when no opener could be started at all; `failed` does not run then.
    static bool open(const QUrl &url, QObject *context, std::function<void()> failed);
    // Opens the address or file; when nothing on this computer can open it
    // (no desktop opener installed, or none that takes it), says so in a
    // message box naming it.
    static bool openOrTell(const QUrl &url, QWidget *parent);

    // An empty handler restores the desktop's own.
    static void setHandler(Handler handler);

private:
    UrlOpener() = default;
};
