#pragma once

#include <QObject>

// Carried through the cloud requests for a busy indicator that no caller shows.
class IDelayAnimation final : public QObject
{
    Q_OBJECT
public:
    explicit IDelayAnimation(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};
