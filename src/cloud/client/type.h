#pragma once

#include <QObject>

// A marker each sent request makes and hands to the exchange, which never reads it.
class Type final : public QObject
{
    Q_OBJECT
public:
    explicit Type(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};
