#pragma once

#include "ioperatingsysinfo.h"

#include <QStringList>

// "LINUX" and the kernel release, or on Ubuntu the distribution's release
// number. The version never ends in a line end: the service would store it.
class OperatingSysInfoLinux final : public IOperatingSysInfo
{
    Q_OBJECT
public:
    explicit OperatingSysInfoLinux(QObject *parent = nullptr);

    QString platform() override;
    QString platformVersion() override;

    // What "uname -v" and "uname -r" print, line end included.
    QString unameV();
    QString unameR();
    // Where the kernel's texts are read; /proc/sys/kernel unless a test moves it.
    void setKernelFolder(const QString &folder) { m_kernelFolder = folder; }

    // Each wait for a command to start and to finish; 30000 ms unless a test shortens it.
    void setWaitMilliseconds(int milliseconds) { m_waitMs = milliseconds; }

    // The release number out of "lsb_release -r" output.
    static QString releaseFromLsbOutput(const QString &output);
    static QString withoutTrailingLineEnd(QString text);

private:
    // Standard output after a normal exit, else empty; ok tells which.
    QString run(const QString &program, const QStringList &arguments, bool *ok = nullptr) const;
    QString kernelText(const QString &name) const;

    int m_waitMs = 30000;
    QString m_kernelFolder = QStringLiteral("/proc/sys/kernel");
};
