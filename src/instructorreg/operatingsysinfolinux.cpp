/*
 * Reports the platform as LINUX and finds its version. The kernel's version text, read from a file
 * under m_kernelFolder, decides the source. If it mentions ubuntu in any case, lsb_release -r is
 * run and its release field is used; otherwise the kernel release file is used. Every call
 * rewrites m_platformVersion, so one instance must not serve two threads.
 */
#include "operatingsysinfolinux.h"

#include "platform/loghandlers.h"

#include <QFile>
#include <QProcess>

OperatingSysInfoLinux::OperatingSysInfoLinux(QObject *parent) : IOperatingSysInfo(parent) {}

QString OperatingSysInfoLinux::platform()
{
    return QStringLiteral("LINUX");
}

QString OperatingSysInfoLinux::platformVersion()
{
    // Cleared first, so a failed lsb_release run returns an empty version rather than an earlier
    // one.
    m_platformVersion.clear();
    const QString kernel = unameV().toLower();
    if (!kernel.contains(QLatin1String("ubuntu"))) {
        m_platformVersion = withoutTrailingLineEnd(unameR());
        return m_platformVersion;
    }
    bool ok = false;
    const QString output = run(QStringLiteral("lsb_release"), {QStringLiteral("-r")}, &ok);
    if (!ok) {
        TYO7_DEBUG() << "lsb_release -r did not run to a normal end";
        return m_platformVersion;
    }
    m_platformVersion = releaseFromLsbOutput(output);
    return m_platformVersion;
}

// The kernel keeps the texts "uname -v" and "uname -r" print in two small
// files: reading them costs no child process.
QString OperatingSysInfoLinux::unameV()
{
    return kernelText(QStringLiteral("version"));
}

QString OperatingSysInfoLinux::unameR()
{
    return kernelText(QStringLiteral("osrelease"));
}

// A file that cannot be opened gives an empty text, which never contains ubuntu.
QString OperatingSysInfoLinux::kernelText(const QString &name) const
{
    QFile file(m_kernelFolder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

QString OperatingSysInfoLinux::releaseFromLsbOutput(const QString &output)
{
    // Output such as "Release:\tX\n" gives X: the text after the last colon-tab, cut at its last
    // line end. Output without a colon-tab is returned whole, minus trailing line ends.
    const int colon = output.lastIndexOf(QLatin1String(":\t"));
    if (colon < 0)
        return withoutTrailingLineEnd(output);
    QString release = output.mid(colon + 2);
    const int lineEnd = release.lastIndexOf(QLatin1Char('\n'));
    if (lineEnd >= 0)
        release.truncate(lineEnd);
    return withoutTrailingLineEnd(release);
}

QString OperatingSysInfoLinux::withoutTrailingLineEnd(QString text)
{
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

QString OperatingSysInfoLinux::run(const QString &program, const QStringList &arguments, bool *ok) const
{
    if (ok)
        *ok = false;
    QProcess process;
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(m_waitMs))
        return QString();
    // After a timeout, the process is killed and reaped for up to a second; ok then stays false.
    if (!process.waitForFinished(m_waitMs)) {
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    // A normal exit counts as success whatever its exit code.
    if (process.exitStatus() != QProcess::NormalExit)
        return QString();
    if (ok)
        *ok = true;
    const QByteArray out = process.readAllStandardOutput();
    return QString::fromUtf8(out.constData(), out.size());
}
