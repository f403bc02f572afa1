#pragma once

#include <QObject>

// Argument of the session's WebSocket error handler, which does nothing.
class TEventArgs final : public QObject
{
    Q_OBJECT
public:
    explicit TEventArgs(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};
