/*
 * Checks how OperatingSysInfoLinux finds the platform version. A temporary folder put first on
 * PATH holds shell scripts named like the real commands, and a temporary folder of kernel files
 * takes the place of the real one. The table covers kernel text with and without an Ubuntu mark,
 * several forms of lsb_release output and a crashing lsb_release. A last test compares the real
 * kernel file with what uname prints.
 */
#include "instructorreg/operatingsysinfolinux.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Stand-in "uname" and "lsb_release" first on PATH for one test.
class FakeCommands
{
public:
    // PATH is restored in the destructor, so each FakeCommands lives only for one test case.
    FakeCommands() : m_oldPath(qgetenv("PATH")) { qputenv("PATH", m_dir.path().toUtf8() + ':' + m_oldPath); }
    ~FakeCommands() { qputenv("PATH", m_oldPath); }

    // The program prints `output` (printf form) for the given argument.
    void add(const QString &name, const QString &script)
    {
        // The script body follows a shebang line and is made executable for its owner only; a
        // failed open ends add without writing.
        QFile file(QDir(m_dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script.toUtf8() + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

} // namespace

TEST(OperatingSysInfoLinux, VersionFromTheCommands)
{
    struct Case
    {
        const char *name;
        const char *unameV;
        const char *unameR;
        const char *lsb; // nullptr: lsb_release fails
        const char *version;
    };
    const Case cases[] = {
        {"not ubuntu: uname -r without its line end", "#1 SMP Debian 6.1.0", "6.1.0-13-amd64\\n", "", "6.1.0-13-amd64"},
        {"ubuntu in any case", "#35-UbUnTu SMP", "5.15.0\\n", "Release:\\t22.04\\n", "22.04"},
        {"release without a tab", "#1 Ubuntu", "x", "22.04\\n", "22.04"},
        {"release output of several lines", "#1 ubuntu", "x", "No LSB modules\\nRelease:\\t20.04\\n", "20.04"},
        {"lsb_release crashes", "#1 ubuntu", "x", nullptr, ""},
    };
    for (const Case &c : cases) {
        FakeCommands commands;
        // "uname" itself would fail: the texts come from the kernel's files.
        commands.add("uname", QStringLiteral("exit 1"));
        QTemporaryDir kernel;
        writeText(kernel.filePath(QStringLiteral("version")), QString::fromUtf8(c.unameV) + QStringLiteral("\n"));
        // Backslash-n in the table becomes a real line end here, while the lsb text keeps it for
        // printf to turn into one.
        writeText(kernel.filePath(QStringLiteral("osrelease")), QString::fromUtf8(c.unameR).replace("\\n", "\n"));
        if (c.lsb)
            commands.add("lsb_release", QStringLiteral("[ \"$1\" = -r ] && printf '%1'").arg(QString::fromUtf8(c.lsb)));
        else
            commands.add("lsb_release", QStringLiteral("kill -SEGV $$"));
        OperatingSysInfoLinux info;
        info.setWaitMilliseconds(5000);
        info.setKernelFolder(kernel.path());
        EXPECT_EQ(info.platform(), "LINUX") << c.name;
        // For a kernel without the Ubuntu mark the version is the release text without its line
        // end, so 6.1.0-13-amd64 plus a newline gives 6.1.0-13-amd64; with the mark, in any letter
        // case, it is lsb_release's release.
        EXPECT_EQ(info.platformVersion(), QString::fromUtf8(c.version)) << c.name;
    }
}

TEST(OperatingSysInfoLinux, ReleaseOutputTable)
{
    EXPECT_EQ(OperatingSysInfoLinux::releaseFromLsbOutput("Release:\t22.04\n"), "22.04");
    EXPECT_EQ(OperatingSysInfoLinux::releaseFromLsbOutput("22.04\n"), "22.04");
    // The release is the text after the last tab, as A:, B: and 9 give 9.
    EXPECT_EQ(OperatingSysInfoLinux::releaseFromLsbOutput("A:\tB:\t9\n"), "9");
    EXPECT_EQ(OperatingSysInfoLinux::releaseFromLsbOutput(""), "");
}

// The real kernel files hold what uname prints.
TEST(OperatingSysInfoLinux, TheKernelFilesHoldWhatUnamePrints)
{
    QProcess uname;
    uname.start(QStringLiteral("uname"), {QStringLiteral("-r")});
    ASSERT_TRUE(uname.waitForFinished(10000));
    OperatingSysInfoLinux info;
    // The raw output with its line end is compared, so unameR keeps the line end that
    // platformVersion drops.
    EXPECT_EQ(info.unameR(), QString::fromUtf8(uname.readAllStandardOutput()));
}
