/*
 * Runs roll call as a state. Entry starts roll call on the Controller, switches the toolbar layout
 * and shows the roll-call dialog if its data loads; if the data fails to load, it ends at once
 * through the window's close path. Exit clears the window's data, accepts the dialog, finalizes
 * roll call in the vote session stack, reinitiates the Controller and resets the toolbar.
 */
#include "app/states/staterollcall.h"

#include "core/controller.h"
#include "platform/loghandlers.h"
#include "rollcall/irollcallwindow.h"
#include "toolbar/tallyolite.h"
#include "votemodel/ivotesessionstack.h"

#include <QDialog>

StateRollCall::StateRollCall(IRollCallWindow *rollCallWindow, Controller *controller,
                             IVoteSessionStack *voteSessionStack, TallyoLite *toolbar, QState *parent)
    : QState(parent)
    , m_rollCallWindow(rollCallWindow)
    , m_controller(controller)
    , m_voteSessionStack(voteSessionStack)
    , m_toolbar(toolbar)
{
}

void StateRollCall::onEntry(QEvent *event)
{
    QState::onEntry(event);
    if (m_controller)
        m_controller->startRollCall();
    if (m_toolbar)
        m_toolbar->setWidgetLayout(6);
    TYO7_DEBUG() << "Enter rollCall State";
    if (!m_rollCallWindow) {
        // Without a window nobody could end the roll call: end it at once.
        if (m_controller)
            m_controller->stopRollCall();
        return;
    }
    if (m_rollCallWindow->loadData()) {
        if (QDialog *window = m_rollCallWindow->dialog())
            window->show();
        return;
    }
    // Stops roll call on the bases; the state is left when the stop completes.
    m_rollCallWindow->closeClicked();
}

void StateRollCall::onExit(QEvent *event)
{
    QState::onExit(event);
    TYO7_DEBUG() << "Exit rollCall State";
    if (m_rollCallWindow) {
        m_rollCallWindow->cleanData();
        // accept() hides the dialog and sets its result to Accepted, also when the window's close
        // path has already ended it.
        if (QDialog *window = m_rollCallWindow->dialog())
            window->accept();
    }
    if (m_voteSessionStack)
        m_voteSessionStack->finalizeRollCall();
    if (m_controller)
        m_controller->reInitiate();
    if (m_toolbar) {
        m_toolbar->setWidgetLayout(0);
        m_toolbar->setProperty("polling", false);
    }
}
