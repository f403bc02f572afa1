/*
 * Checks the message handlers and helpers of the log module. It covers how debug-log lines are
 * laid out and the error and dump files, which are added to rather than replaced. It also covers
 * the switch that turns the debug log on only when its file already exists in a folder, the
 * emptying of that file at its size limit, and that lines logged before the handler is installed
 * still reach standard error. Tests that install a handler put Qt's default back at the end, so
 * later tests do not write into a folder that is gone.
 */
#include "platform/loghandlers.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Builds a log context with the category every case here uses, so only the file, line and function
// differ.
QMessageLogContext context(const char *file, int line, const char *function)
{
    return QMessageLogContext(file, line, function, "tyo7Category");
}

} // namespace

TEST(LogHandlers, DebugLogLineFormatsPlaceTheParenthesisByLevel)
{
    const auto ctx = context("src/a.cpp", 42, "void f()");
    const QString stamp = QStringLiteral("01/02/2026 13:04:05.7");
    // Debug and fatal lines close the parenthesis after the function and put the trailing value
    // outside it; warning and critical lines put that value inside.
    struct Case { QtMsgType type; const char *expected; } cases[] = {
        {QtDebugMsg, "Debug: 01/02/2026 13:04:05.7 hello (src/a.cpp:42, void f()) 1f"},
        {QtWarningMsg, "Warning: 01/02/2026 13:04:05.7 hello (src/a.cpp:42, void f() 1f)"},
        {QtCriticalMsg, "Critical: 01/02/2026 13:04:05.7 hello (src/a.cpp:42, void f() 1f)"},
        {QtFatalMsg, "Fatal: 01/02/2026 13:04:05.7 hello (src/a.cpp:42, void f()) 1f"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatDebugLogLine(c.type, ctx, QStringLiteral("hello"), stamp, 0x1f), QString::fromLatin1(c.expected));
}

TEST(LogHandlers, ErrorLogEntriesEndWithCrLfLfAndFatalReturns)
{
    TempWorkingFolder folder;
    errorMessageHandler(QtWarningMsg, QMessageLogContext(), QStringLiteral("first"));
    // Each entry ends with a CRLF followed by a blank LF. Calling the handler with a fatal type
    // returns instead of ending the process, since the next line still runs.
    errorMessageHandler(QtFatalMsg, QMessageLogContext(), QStringLiteral("second"));
    EXPECT_EQ(folder.readFile(QStringLiteral("errorlog.txt")), QByteArray("Warning: first\r\n\nFatal: second\r\n\n"));
}

TEST(LogHandlers, DumpLogWritesOnlyWhenTheFileExists)
{
    TempWorkingFolder folder;
    // With no logdump.txt in the folder the handler drops the line instead of creating the file.
    myMessageHandler(QtDebugMsg, QMessageLogContext(), QStringLiteral("dropped"));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("logdump.txt"))));
    folder.writeFile(QStringLiteral("logdump.txt"), QByteArray());
    myMessageHandler(QtDebugMsg, QMessageLogContext(), QStringLiteral("kept"));
    EXPECT_EQ(folder.readFile(QStringLiteral("logdump.txt")), QByteArray("Debug: kept\n"));
}

TEST(LogHandlers, DebugLogIsOnOnlyWhenTheFileExists)
{
    TempWorkingFolder folder;
    EXPECT_FALSE(setUpDebugLog(folder.path()));
    folder.writeFile(QStringLiteral("tyo7debuglog.txt"), QByteArray());
    EXPECT_TRUE(setUpDebugLog(folder.path()));
    EXPECT_EQ(tyo7LogFilePath(), folder.filePath(QStringLiteral("tyo7debuglog.txt")));
    // Passing null restores Qt's default handler, undoing the one setUpDebugLog installed.
    qInstallMessageHandler(nullptr);
}

TEST(LogHandlers, DebugLogIsEmptiedAtOneGibibyte)
{
    TempWorkingFolder folder;
    for (const qint64 size : {Q_INT64_C(1073741823), Q_INT64_C(1073741824)}) {
        QFile log(folder.filePath(QStringLiteral("tyo7debuglog.txt")));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(log.resize(size)); // sparse: costs no disk
        log.close();
        EXPECT_TRUE(setUpDebugLog(folder.path()));
        // The two sizes are one byte apart: 1073741823 bytes is kept as it is, while 1073741824
        // (2^30) is emptied to zero on set-up.
        EXPECT_EQ(QFileInfo(log).size(), size == Q_INT64_C(1073741824) ? 0 : size);
    }
    qInstallMessageHandler(nullptr);
}

namespace {

// Standard error, sent to a file for the life of the object.
class StandardErrorCapture
{
public:
    explicit StandardErrorCapture(const QString &path)
    {
        // Flushing first sends text already buffered for the terminal there, rather than into the
        // capture file.
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // After dup2, descriptor 2 points at the file, so the separate descriptor can be closed
        // without ending the redirection.
        dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StandardErrorCapture()
    {
        // Flushing before restoring sends what was written during the capture into the file and
        // not to the terminal.
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }

private:
    // Copy of the original standard-error descriptor, restored and closed by the destructor.
    int m_saved = -1;
};

} // namespace

// Start-up logs its first lines before any handler is installed: they go to
// Qt's own output on the terminal, not into the debug log; once the handler
// is in place nothing reaches the terminal.
TEST(LogHandlers, EarlyLinesReachTheTerminalNotTheDebugLog)
{
    for (const bool logOn : {false, true}) {
        TempWorkingFolder folder;
        if (logOn)
            folder.writeFile(QStringLiteral("tyo7debuglog.txt"), QByteArray());
        {
            StandardErrorCapture capture(folder.filePath(QStringLiteral("stderr.txt")));
            // Starts from Qt's default handler, so the first line is printed to the captured
            // standard error.
            qInstallMessageHandler(nullptr);
            TYO7_DEBUG() << "before the log is set up";
            EXPECT_EQ(setUpDebugLog(folder.path()), logOn);
            TYO7_DEBUG() << "after the log is set up";
            // Restored while the capture is still active, so nothing later goes through the
            // handler installed here.
            qInstallMessageHandler(nullptr);
        }
        const QByteArray terminal = folder.readFile(QStringLiteral("stderr.txt"));
        EXPECT_TRUE(terminal.contains("before the log is set up")) << logOn;
        EXPECT_FALSE(terminal.contains("after the log is set up")) << logOn;
        const QByteArray log = folder.readFile(QStringLiteral("tyo7debuglog.txt"));
        EXPECT_FALSE(log.contains("before the log is set up")) << logOn;
    }
}
