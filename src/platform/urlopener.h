#pragma once

#include <QUrl>

#include <functional>

// Opens web pages and local documents with the desktop's default handler.
// Tests install a handler that records the addresses instead.
class UrlOpener final
{
public:
    using Handler = std::function<bool(const QUrl &)>;

    static bool open(const QUrl &url);

    // An empty handler restores the desktop's own.
    static void setHandler(Handler handler);

private:
    UrlOpener() = default;
};
