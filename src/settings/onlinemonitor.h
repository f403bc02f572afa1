#pragma once

#include <QNetworkConfigurationManager>
#include <QObject>

#include <atomic>

// Remembers whether the machine is on line, as the network configuration
// manager last reported; on line until told otherwise. isOnline() may be
// called from any thread.
class OnlineMonitor : public QObject
{
    Q_OBJECT
public:
    explicit OnlineMonitor(QObject *parent = nullptr);
    bool isOnline() const { return m_online.load(); }

public slots:
    void onlineStateChanged(bool isOnline);

private:
    QNetworkConfigurationManager m_manager;
    std::atomic<bool> m_online{true};
};
