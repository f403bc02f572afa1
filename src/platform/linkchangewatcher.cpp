#include "platform/linkchangewatcher.h"

#include "platform/loghandlers.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

#include <cerrno>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int openRouteSocket()
{
    const int descriptor = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (descriptor < 0)
        return -1;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}
} // namespace

LinkChangeWatcher::LinkChangeWatcher(QObject *parent)
    : QObject(parent)
{
    watch(openRouteSocket());
}

LinkChangeWatcher::LinkChangeWatcher(int descriptor, QObject *parent)
    : QObject(parent)
{
    watch(descriptor);
}

LinkChangeWatcher::~LinkChangeWatcher()
{
    stopWatching();
}

void LinkChangeWatcher::watch(int descriptor)
{
    m_descriptor = descriptor;
    if (m_descriptor < 0) {
        TYO7_DEBUG() << "network links: no route messages, the links are read at every check";
        return;
    }
    // Without an event loop on this thread nothing would ever be noticed.
    if (!QAbstractEventDispatcher::instance()) {
        stopWatching();
        return;
    }
    m_notifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LinkChangeWatcher::drain);
    m_watching = true;
}

void LinkChangeWatcher::drain()
{
    // The content does not matter, only that something changed: every
    // waiting message is read so the notifier rests until the next one.
    char buffer[8192];
    bool received = false;
    while (true) {
        const ssize_t size = ::recv(m_descriptor, buffer, sizeof buffer, 0);
        if (size > 0) {
            received = true;
            continue;
        }
        if (size < 0 && errno == EINTR)
            continue;
        // Messages lost to a full queue are changes too.
        if (size < 0 && errno == ENOBUFS) {
            received = true;
            continue;
        }
        if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // Closed or broken: from now on the reader looks for itself, once
        // more after whatever may have changed meanwhile.
        TYO7_DEBUG() << "network links: route messages ended, the links are read at every check";
        stopWatching();
        received = true;
        break;
    }
    if (!received)
        return;
    ++m_changes;
    emit changed();
}

void LinkChangeWatcher::stopWatching()
{
    m_watching = false;
    delete m_notifier;
    m_notifier = nullptr;
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}
