/*
 * Lets a separate QShortcut trigger the action only while the action is enabled. setHiddenShortcut
 * subscribes to the action's changed signal, and each change then connects or disconnects the
 * shortcut's activated signal according to the enabled state. A flag records whether the
 * connection exists, so repeated changes never add a second trigger.
 */
#include "qactionhideshortcut.h"

#include <QShortcut>

QActionHideShortcut::QActionHideShortcut(const QString &text, QObject *parent)
    : QAction(text, parent)
{
}

QActionHideShortcut::~QActionHideShortcut() = default;

void QActionHideShortcut::setHiddenShortcut(const QShortcut *shortcut)
{
    m_hiddenShortcut = shortcut;
    // UniqueConnection keeps repeated calls from adding a second handler.
    connect(this, &QAction::changed, this, &QActionHideShortcut::changedReceiverSlot, Qt::UniqueConnection);
}

void QActionHideShortcut::changedReceiverSlot()
{
    if (isEnabled())
        connectHiddenShortcut();
    else
        disconnectHiddenShortcut();
}

void QActionHideShortcut::connectHiddenShortcut()
{
    if (m_hiddenShortcutConnected || !m_hiddenShortcut)
        return;
    connect(m_hiddenShortcut, &QShortcut::activated, this, &QAction::trigger);
    m_hiddenShortcutConnected = true;
}

void QActionHideShortcut::disconnectHiddenShortcut()
{
    if (!m_hiddenShortcutConnected || !m_hiddenShortcut)
        return;
    disconnect(m_hiddenShortcut, &QShortcut::activated, this, &QAction::trigger);
    m_hiddenShortcutConnected = false;
}
