/*
 * Lets the close-toolbar signal through only when there is no controller or the controller reports
 * no poll, on top of QSignalTransition's own sender-and-signal match.
 */
#include "app/states/closetoolbartransition.h"

#include "core/controller.h"

CloseToolbarTransition::CloseToolbarTransition(const QObject *sender, const char *signal, Controller *controller,
                                               QState *source)
    : QSignalTransition(sender, signal, source)
    , m_controller(controller)
{
}

bool CloseToolbarTransition::eventTest(QEvent *event)
{
    if (!QSignalTransition::eventTest(event))
        return false;
    return !m_controller || !m_controller->getPolling();
}
