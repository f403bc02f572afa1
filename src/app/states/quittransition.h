#pragma once

#include <QSignalTransition>

#include <functional>

// The Quit action ends the application only when `mayQuit` agrees: while a
// poll runs, the state machine stops and stores it first and quits after.
class QuitTransition final : public QSignalTransition
{
    Q_OBJECT
public:
    QuitTransition(const QObject *sender, const char *signal, std::function<bool()> mayQuit,
                   QState *source = nullptr);

protected:
    bool eventTest(QEvent *event) override;

private:
    std::function<bool()> m_mayQuit;
};
