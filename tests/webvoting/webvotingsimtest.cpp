// The web-voting service simulator tool, driven on its standard input as a
// person or a script drives it.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

namespace {

constexpr int TimeoutMs = 20000;

// The simulator's output lines, joined by "|", once `count` of them have
// come, or what came before the time ran out.
std::string readLines(QProcess &sim, int count)
{
    QStringList lines;
    QDeadlineTimer deadline(TimeoutMs);
    while (lines.size() < count && !deadline.hasExpired()) {
        if (!sim.canReadLine() && !sim.waitForReadyRead(int(deadline.remainingTime())))
            break;
        while (sim.canReadLine() && lines.size() < count)
            lines << QString::fromUtf8(sim.readLine()).trimmed();
    }
    return lines.join(QLatin1Char('|')).toStdString();
}

} // namespace

// Commands written together run together: none waits for input that comes
// after it, and a last line without its line end runs when the input ends.
TEST(WebvotingsimTest, RunsEveryLineOnArrival)
{
    QProcess sim;
    sim.start(QStringLiteral(TALLYO_BINARY_DIR "/tools/webvotingsim/webvotingsim"), QStringList());
    ASSERT_TRUE(sim.waitForStarted(TimeoutMs));
    const std::string greeting = readLines(sim, 1);
    ASSERT_EQ(greeting.rfind("wsHost: http://127.0.0.1:", 0), 0u) << greeting;

    sim.write("student dev-1 A,B\nstudent dev-2 C\n\nchange dev-1 1 D\n");
    EXPECT_EQ(readLines(sim, 3), "student dev-1 answers A,B|student dev-2 answers C|no such poll");

    sim.write("student dev-3 E\nqu");
    EXPECT_EQ(readLines(sim, 1), "student dev-3 answers E");
    sim.write("it");
    sim.closeWriteChannel();
    ASSERT_TRUE(sim.waitForFinished(TimeoutMs));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
}
