/*
 * Switches the toolbar to layout 2 on entry and does nothing on exit; a null toolbar is skipped.
 */
#include "app/states/statesearchingbase.h"

#include "toolbar/tallyolite.h"

StateSearchingBase::StateSearchingBase(TallyoLite *toolbar, QState *parent)
    : QState(parent)
    , m_toolbar(toolbar)
{
}

void StateSearchingBase::onEntry(QEvent *event)
{
    QState::onEntry(event);
    if (m_toolbar)
        m_toolbar->setWidgetLayout(2);
}
