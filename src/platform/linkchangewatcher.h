#pragma once

#include <QObject>

#include <atomic>

class QSocketNotifier;

// Tells when the computer's network links or addresses may have changed, from
// the kernel's route messages (a netlink socket subscribed to link and
// address changes), so that readers of the interface folders need not read
// them again and again while nothing happens. Lives on a thread that runs an
// event loop; changeCount() may be read from any thread.
class LinkChangeWatcher final : public QObject
{
    Q_OBJECT

public:
    // Opens the kernel's route-message socket; watching() tells whether that
    // worked and the calling thread can be notified.
    explicit LinkChangeWatcher(QObject *parent = nullptr);
    // Takes over `descriptor`, an open socket that delivers route messages (a
    // negative one watches nothing).
    explicit LinkChangeWatcher(int descriptor, QObject *parent = nullptr);
    ~LinkChangeWatcher() override;

    // False when there is nothing to wait on: the reader must look itself.
    bool watching() const { return m_watching.load(); }
    // Grows at each batch of messages; a reader that saw a value before it
    // read the folders reads them again once the value has moved.
    quint64 changeCount() const { return m_changes.load(); }

signals:
    void changed();

private:
    void watch(int descriptor);
    void drain();
    void stopWatching();

    int m_descriptor = -1;
    QSocketNotifier *m_notifier = nullptr;
    std::atomic<bool> m_watching{false};
    std::atomic<quint64> m_changes{0};
};
