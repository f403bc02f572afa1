/*
 * Switches the toolbar to its base-connecting layout on entry; nothing is undone on exit.
 */
#include "app/states/stateconnectingbase.h"

#include "toolbar/tallyolite.h"

StateConnectingBase::StateConnectingBase(TallyoLite *toolbar, QState *parent)
    : QState(parent)
    , m_toolbar(toolbar)
{
}

void StateConnectingBase::onEntry(QEvent *event)
{
    QState::onEntry(event);
    if (m_toolbar)
        m_toolbar->setWidgetLayout(3);
}
