#pragma once

#include <QObject>

// Keystrokes for the presentation program in front. The defaults only log
// which key was asked for; platform senders override them.
class ISendKeys : public QObject
{
    Q_OBJECT
public:
    explicit ISendKeys(QObject *parent = nullptr);

public slots:
    virtual void sendLeft();
    virtual void sendRight();
    virtual void sendPageUp();
    virtual void sendPageDown();
};
