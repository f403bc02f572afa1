#include "platform/urlopener.h"

#include "support/waitfor.h"

#include <QFile>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A desktop opener that records the address it was handed and ends with the
// given code, first on PATH while the object lives.
class OpenerOnPath
{
public:
    explicit OpenerOnPath(int exitCode) : m_path(qgetenv("PATH"))
    {
        QFile program(m_folder.filePath(QStringLiteral("xdg-open")));
        program.open(QIODevice::WriteOnly);
        program.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + QFile::encodeName(handedPath()) + "'\nexit "
                      + QByteArray::number(exitCode) + "\n");
        program.close();
        program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_folder.path()) + ':' + m_path);
    }
    ~OpenerOnPath() { qputenv("PATH", m_path); }

    QString handedPath() const { return m_folder.filePath(QStringLiteral("handed")); }
    QByteArray handed() const
    {
        QFile file(handedPath());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_path;
};

} // namespace

TEST(UrlOpener, TellsOfAnOpenerThatGivesUpOnlyWhenItFails)
{
    const struct
    {
        int exitCode;
        bool failed;
    } cases[] = {{0, false}, {3, true}, {4, true}};
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/reports #2/Overall 100%.htm"));
    for (const auto &c : cases) {
        OpenerOnPath opener(c.exitCode);
        QObject context;
        bool failed = false;
        ASSERT_TRUE(UrlOpener::open(url, &context, [&failed] { failed = true; }));
        // The opener runs as a child of the context until it has ended.
        ASSERT_TRUE(waitFor([&context] { return context.findChildren<QProcess *>().isEmpty(); }));
        EXPECT_EQ(c.failed, failed) << c.exitCode;
        EXPECT_EQ(url, QUrl::fromEncoded(opener.handed())) << opener.handed().constData();
    }
}
