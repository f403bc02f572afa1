/*
 * Resets the toolbar layout and then leaves at once by emitting one of two signals, chosen by the
 * mode property: 1 gives autoTransition, any other value gives normalTransition.
 */
#include "app/states/statestandby.h"

#include "toolbar/tallyolite.h"

StateStandby::StateStandby(TallyoLite *toolbar, QState *parent)
    : QState(parent)
    , m_toolbar(toolbar)
{
}

void StateStandby::onEntry(QEvent *)
{
    if (m_toolbar)
        m_toolbar->setWidgetLayout(0);
    if (m_mode == 1)
        emit autoTransition();
    else
        emit normalTransition();
}
