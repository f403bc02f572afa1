/*
 * Checks the key-sending interface. The base class only logs each operation, and the factory falls
 * back to that base when no X display is set. The X11 sender, run against a private Xvfb server,
 * posts a press and a release for each key.
 */
#include "platform/isendkeys.h"
#include "platform/sendkeyscrossplatform.h"
#include "platform/sendkeysx11.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <functional>

TEST(ISendKeys, DefaultsOnlyLogTheOperation)
{
    ISendKeys keys;
    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] { keys.sendLeft(); }, QStringLiteral("ISendKeys::sendLeft()")},
        {[&] { keys.sendRight(); }, QStringLiteral("ISendKeys::sendRight()")},
        {[&] { keys.sendPageUp(); }, QStringLiteral("ISendKeys::sendPageUp()")},
        {[&] { keys.sendPageDown(); }, QStringLiteral("ISendKeys::sendPageDown()")},
    };
    for (const auto &c : cases) {
        LogCapture log;
        c.first();
        EXPECT_EQ(log.messages(), QStringList{c.second});
    }
}

TEST(SendKeysCrossPlatform, WithoutADisplayTheFactoryGivesTheLoggingDefaults)
{
    // DISPLAY is put back right after the factory call and before any assertion, so a failure
    // cannot leave it unset for later tests.
    const QByteArray saved = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    std::unique_ptr<ISendKeys> keys(SendKeysCrossPlatform().factory());
    if (!saved.isEmpty())
        qputenv("DISPLAY", saved);
    ASSERT_NE(keys, nullptr);
    // A null result from the cast shows the factory did not hand back the X11 sender.
    EXPECT_EQ(dynamic_cast<SendKeysX11 *>(keys.get()), nullptr);
    LogCapture log;
    keys->sendPageDown();
    EXPECT_TRUE(log.contains(QStringLiteral("ISendKeys::sendPageDown()")));
}

TEST(SendKeysX11, PostsOnePressAndReleasePerKeyOnARealDisplay)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    QProcess server;
    // With -displayfd 1, Xvfb picks a free display and writes its number to standard output, ended
    // by a newline.
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted(5000));
    QByteArray number;
    // Reads until the newline arrives or a 10-second wait passes with no output.
    while (!number.contains('\n') && server.waitForReadyRead(10000))
        number += server.readAllStandardOutput();
    ASSERT_FALSE(number.trimmed().isEmpty());

    {
        auto keys = SendKeysX11::open(":" + number.trimmed());
        ASSERT_NE(keys, nullptr);
        keys->sendPageUp();
        keys->sendPageUp();
        keys->sendPageDown();
        keys->sendLeft();
        keys->sendRight();
        // Five keys, each a press and a release, give 10 events; a key the call fails on adds
        // none.
        EXPECT_EQ(keys->postedEvents(), 10);
        EXPECT_FALSE(keys->pressAndRealease(0xFFFFFFUL));
        EXPECT_EQ(keys->postedEvents(), 10);
    }
    server.terminate();
    server.waitForFinished(5000);
}
