#include "instructorreg/operatingsysinfolinux.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Stand-in "uname" and "lsb_release" first on PATH for one test.
class FakeCommands
{
public:
    FakeCommands() : m_oldPath(qgetenv("PATH")) { qputenv("PATH", m_dir.path().toUtf8() + ':' + m_oldPath); }
    ~FakeCommands() { qputenv("PATH", m_oldPath); }

    // The program prints `output` (printf form) for the given argument.
    void add(const QString &name, const QString &script)
    {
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
        commands.add("uname", QStringLiteral("if [ \"$1\" = -v ]; then printf '%1\\n'; else printf '%2'; fi")
                                  .arg(QString::fromUtf8(c.unameV), QString::fromUtf8(c.unameR)));
        if (c.lsb)
            commands.add("lsb_release", QStringLiteral("[ \"$1\" = -r ] && printf '%1'").arg(QString::fromUtf8(c.lsb)));
        else
            commands.add("lsb_release", QStringLiteral("kill -SEGV $$"));
        OperatingSysInfoLinux info;
        info.setWaitMilliseconds(5000);
        EXPECT_EQ(info.platform(), "LINUX") << c.name;
        EXPECT_EQ(info.platformVersion(), QString::fromUtf8(c.version)) << c.name;
    }
}

TEST(OperatingSysInfoLinux, ReleaseOutputTable)
{
    EXPECT_EQ(OperatingSysInfoLinux::releaseFromLsbOutput("Release:\t22.04\n"), "22.04");
    EXPECT_EQ(OperatingSysInfoLinux::releaseFromLsbOutput("22.04\n"), "22.04");
    EXPECT_EQ(OperatingSysInfoLinux::releaseFromLsbOutput("A:\tB:\t9\n"), "9");
    EXPECT_EQ(OperatingSysInfoLinux::releaseFromLsbOutput(""), "");
}
