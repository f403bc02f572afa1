/*
 * Keeps an atomic on-line flag in step with the network configuration manager's onlineStateChanged
 * signal and logs each change.
 */
#include "onlinemonitor.h"

#include "platform/loghandlers.h"

OnlineMonitor::OnlineMonitor(QObject *parent)
    : QObject(parent)
{
    connect(&m_manager, &QNetworkConfigurationManager::onlineStateChanged, this, &OnlineMonitor::onlineStateChanged);
}

void OnlineMonitor::onlineStateChanged(bool isOnline)
{
    m_online.store(isOnline);
    TYO7_DEBUG() << (isOnline ? "Online" : "Offline");
}
