#pragma once

#include <QString>
#include <QStringList>

// Which network links of this computer are active now, read from the
// kernel's interface folders (/sys/class/net/<name>/) without starting any
// program. A name counts when it is not loopback or point-to-point, is
// backed by a device (Ethernet, Wi-Fi, USB; not a bridge, tunnel or veth
// pair), its carrier reads 1 and its operstate "up".
class LinkStatusProvider
{
public:
    // An empty root means the process-wide default root.
    explicit LinkStatusProvider(const QString &root = QString());

    // The folder every provider built without a root reads; tests point it
    // at a tree of their own.
    static QString defaultRoot();
    static void setDefaultRoot(const QString &root);

    QString root() const { return m_root; }
    // Names of the active links, sorted.
    QStringList activeLinks() const;
    // One line per interface folder: its name and why it is or is not an
    // active link, for the diagnostic file.
    QStringList reportLines() const;

private:
    bool isActive(const QString &name, QString *reason) const;
    QString readValue(const QString &name, const QString &file) const;

    QString m_root;
};
