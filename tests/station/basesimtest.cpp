// The base-station simulator tool, run as scripts/run.sh and the README run
// it: it tells which frames it exchanges only when asked to.
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// One limit in milliseconds for each poll of the link and for each wait on the simulator process.
constexpr int TimeoutMs = 20000;

// Asks the base for its state through the link and reads the whole answer.
bool exchangeFrame(const QString &link)
{
    // O_NOCTTY keeps the link from becoming the test's controlling terminal.
    const int fd = ::open(QFile::encodeName(link).constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return false;
    struct termios raw;
    // Raw mode passes every byte through unchanged, with no echo or line handling; if the settings
    // cannot be read, the link is used as it is.
    if (tcgetattr(fd, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(fd, TCSANOW, &raw);
    }
    const unsigned char request[] = {0x02, 0x11, 0x00, 0x0A};
    // A short write counts as no answer.
    bool answered = ::write(fd, request, sizeof request) == static_cast<ssize_t>(sizeof request);
    unsigned char reply[5] = {};
    size_t got = 0;
    while (answered && got < sizeof reply) {
        struct pollfd watch = {fd, POLLIN, 0};
        // Each read waits up to the timeout; a poll that times out or fails, a read error or end
        // of file all end the loop with answered false.
        const ssize_t n = poll(&watch, 1, TimeoutMs) > 0 ? ::read(fd, reply + got, sizeof reply - got) : -1;
        answered = n > 0;
        got += answered ? static_cast<size_t>(n) : 0;
    }
    ::close(fd);
    // The reply must start with the request's first two bytes and end with its last one; the two
    // bytes between are not checked.
    return answered && reply[0] == 0x02 && reply[1] == 0x11 && reply[4] == 0x0A;
}

} // namespace

TEST(BasesimTest, LogsFramesOnlyWhenAskedTo)
{
    struct Case
    {
        QStringList options;
        bool logs;
    };
    const QString program = QStringLiteral(TALLYO_BINARY_DIR "/tools/basesim/basesim");
    // The default run and --quiet must both leave standard error empty; only --verbose logs.
    for (const Case &c : {Case{{}, false}, Case{{QStringLiteral("--quiet")}, false},
                          Case{{QStringLiteral("--verbose")}, true}}) {
        // Each run gets a fresh folder, so the link path is new every time.
        TempWorkingFolder folder;
        const QString link = folder.filePath(QStringLiteral("base.tty"));
        QProcess sim;
        sim.start(program, QStringList{QStringLiteral("--link"), link, QStringLiteral("--class"), QStringLiteral("0")}
                               + c.options);
        // Once started it names the link on its output.
        ASSERT_TRUE(sim.waitForReadyRead(TimeoutMs)) << c.options.join(' ').toStdString();
        EXPECT_EQ(link, QString::fromLocal8Bit(sim.readLine()).trimmed());
        EXPECT_TRUE(exchangeFrame(link));
        // quit on standard input ends the simulator, which must then exit with status 0.
        sim.write("quit\n");
        ASSERT_TRUE(sim.waitForFinished(TimeoutMs));
        EXPECT_EQ(0, sim.exitCode());
        const QByteArray log = sim.readAllStandardError();
        // Standard error is read only after the exit, so it holds everything the run logged.
        if (c.logs)
            EXPECT_TRUE(log.contains("received 11 00")) << log.constData();
        else
            EXPECT_TRUE(log.isEmpty()) << log.constData();
    }
}
