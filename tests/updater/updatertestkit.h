#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

// Helpers shared by the updater's tests: descriptors, packages made with tar
// from stand-in bundles, the dump log and an answerer for modal dialogs that
// leaves the (itself modal) update dialog alone.
namespace UpdaterTestKit {

struct Descriptor {
    QString url;
    QString available = QStringLiteral("1");
    QString os = QStringLiteral("mac");
    QString sizeKb = QStringLiteral("500");
    QString packageSizeKb = QStringLiteral("400");
    QString version = QStringLiteral("7.14.0");
    QString date = QStringLiteral("2017-06-20");
    bool noUpdate = false;
};

inline QByteArray descriptorXml(const Descriptor &d)
{
    QString update;
    if (d.noUpdate)
        update = QStringLiteral("  <noUpdate/>\n");
    else
        update = QStringLiteral("  <update>\n    <url available=\"%1\" os=\"%2\" sizekB=\"%3\" packageSizekB=\"%4\">%5</url>\n"
                                "  </update>\n")
                     .arg(d.available, d.os, d.sizeKb, d.packageSizeKb, d.url.toHtmlEscaped());
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<build>\n"
                          "  <mergedHistory>\n    <description>\n      <framework>Tallyo Classic</framework>\n"
                          "      <version>%1</version>\n      <date>%2</date>\n"
                          "      <preamble>This release improves polling.</preamble>\n    </description>\n"
                          "    <changes app=\"Tallyo\">\n      <list kind=\"Fixes\">\n"
                          "        <li weight=\"1\"><desc>Minor fix</desc><longDesc>A small thing.</longDesc></li>\n"
                          "        <li weight=\"10\"><desc>Major fix</desc><longDesc>Sessions are kept.</longDesc></li>\n"
                          "      </list>\n    </changes>\n  </mergedHistory>\n%3</build>\n")
        .arg(d.version, d.date, update)
        .toUtf8();
}

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(content) == content.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The stand-in executable: records where it started, as what and with how
// many arguments, in "launched.txt" of its current folder.
inline QByteArray standInScript(const QString &version)
{
    return QStringLiteral("#!/bin/sh\n# tallyo %1\nprintf '%s\\n%s\\n%s\\n' \"$PWD\" \"$0\" \"$#\" > launched.tmp\n"
                          "mv launched.tmp launched.txt\n")
        .arg(version)
        .toUtf8();
}

// Lays out a bundle and the two guides in a folder, as a package holds them.
inline void makeBundle(const QString &folder, const QString &version, bool executable = true, bool userGuide = true,
                       bool quickStart = true)
{
    const QString exe = folder + QStringLiteral("/tallyo.app/Contents/MacOS/tallyo");
    writeFile(exe, standInScript(version));
    QFile::setPermissions(exe, executable ? QFile::Permissions(0x7755) : QFile::Permissions(0x6644));
    writeFile(folder + QStringLiteral("/tallyo.app/Contents/Resources/version.txt"), version.toUtf8());
    writeFile(folder + QStringLiteral("/tallyo.app/Contents/Frameworks/libtallyocore.so"), "library " + version.toUtf8());
    if (userGuide)
        writeFile(folder + QStringLiteral("/UserGuide.pdf"), "%PDF user guide " + version.toUtf8());
    if (quickStart)
        writeFile(folder + QStringLiteral("/QuickStartGuide.pdf"), "%PDF quick start " + version.toUtf8());
}

inline bool runTool(const QString &program, const QStringList &arguments, const QString &folder = QString())
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Packs the entries of a staging folder into a gzip-compressed tar file.
inline bool makePackage(const QString &stage, const QString &packagePath, const QStringList &entries)
{
    return runTool(QStringLiteral("tar"), QStringList{QStringLiteral("-czf"), packagePath, QStringLiteral("-C"), stage,
                                                      QStringLiteral("--")}
                                              + entries);
}

inline QStringList bundleEntries(bool userGuide = true, bool quickStart = true)
{
    QStringList entries{QStringLiteral("tallyo.app")};
    if (userGuide)
        entries << QStringLiteral("UserGuide.pdf");
    if (quickStart)
        entries << QStringLiteral("QuickStartGuide.pdf");
    return entries;
}

// Lines of "logdump.txt" in a folder, without the "Debug: " prefix.
inline QStringList dumpLines(const QString &folder)
{
    const QByteArray data = readFile(folder + QStringLiteral("/logdump.txt"));
    QStringList lines;
    for (const QString &line : QString::fromUtf8(data.constData(), data.size()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << (line.startsWith(QLatin1String("Debug: ")) ? line.mid(7) : line);
    return lines;
}

// Answers modal dialogs by window title; other modal windows are left alone.
class TitledAnswerer : public QObject
{
public:
    TitledAnswerer()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    // Queues one answer: the button whose text is given, or closing the
    // window when the text is empty.
    void answer(const QString &title, const QString &buttonText) { m_pending.append({title, buttonText}); }
    // Called for the modal window before it is answered (to take a picture).
    void onShown(std::function<void(QWidget *)> callback) { m_onShown = std::move(callback); }
    QStringList seenTitles() const { return m_seen; }
    int pendingCount() const { return m_pending.size(); }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || m_pending.isEmpty() || modal->windowTitle() != m_pending.first().first || !modal->isVisible())
            return;
        const auto next = m_pending.takeFirst();
        m_seen << modal->windowTitle();
        if (m_onShown)
            m_onShown(modal);
        if (next.second.isEmpty()) {
            modal->close();
            return;
        }
        for (QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
            if (button->text().remove(QLatin1Char('&')) == next.second && button->isVisible()) {
                button->click();
                return;
            }
        }
        modal->close();
    }

    QList<QPair<QString, QString>> m_pending;
    QStringList m_seen;
    std::function<void(QWidget *)> m_onShown;
    QTimer m_timer;
};

} // namespace UpdaterTestKit
