/*
 * On entry, stops the cloud connect loop, closes the controller's base activities, then tells the
 * toolbar its window is closing.
 */
#include "app/states/statefinal.h"

#include "cloud/base/nimboconnectloop.h"
#include "core/controller.h"
#include "toolbar/tallyolite.h"

StateFinal::StateFinal(Controller *controller, TallyoLite *toolbar, QState *parent)
    : QFinalState(parent)
    , m_controller(controller)
    , m_toolbar(toolbar)
{
}

void StateFinal::onEntry(QEvent *)
{
    stopNimboConnectLoop();
    m_controller->closeBaseActivities();
    if (m_toolbar)
        m_toolbar->windowClosing();
}
