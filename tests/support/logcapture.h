#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects every Qt message while it lives, with debug output of the
// application's logging category switched on; restores the previous handler.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList messages() const;
    bool contains(const QString &text) const;
    void clear();

private:
    QtMessageHandler m_previous;
};
