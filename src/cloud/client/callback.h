#pragma once

#include <QObject>

// Carried through every cloud request for its caller; nothing calls through it.
class Callback final : public QObject
{
    Q_OBJECT
public:
    explicit Callback(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};

// The session and question requests name their callback parameter this way.
using EmptyCallback = Callback;
