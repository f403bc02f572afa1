/*
 * Accepts the quit signal only when the base signal test matches and mayQuit is either empty or
 * returns true.
 */
#include "app/states/quittransition.h"

QuitTransition::QuitTransition(const QObject *sender, const char *signal, std::function<bool()> mayQuit,
                               QState *source)
    : QSignalTransition(sender, signal, source)
    , m_mayQuit(std::move(mayQuit))
{
}

bool QuitTransition::eventTest(QEvent *event)
{
    return QSignalTransition::eventTest(event) && (!m_mayQuit || m_mayQuit());
}
