/*
 * Holds the process's logging: a named category, a debug-log file whose on/off state setUpDebugLog
 * decides once, and three Qt message handlers that each write formatted lines to their own file.
 * setUpDebugLog must run first, because it fixes the path and the flag that myMessageOutputHandler
 * reads, and it installs that handler. The debug-log file is opened on the first message and then
 * shared under a mutex, so lines from several threads do not interleave. The other two handlers
 * open their file afresh for each message.
 */
#include "loghandlers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>
#include <QThread>

#include <cstdlib>

const QString TYO7_LOGFILE_NAME = QStringLiteral("tyo7debuglog.txt");

namespace {

// 1 GiB; a log at or above this size is emptied at start-up.
constexpr qint64 kDebugLogSizeLimit = Q_INT64_C(1073741824);

QString s_logFileName;
// Written only by setUpDebugLog and then read by the handler without locking.
bool s_logFileOn = false;
QMutex s_logFileMutex;
// Opened on the first logged message and kept open for the rest of the process.
QFile *s_debugLogFile = nullptr;

QString levelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return QStringLiteral("Debug:");
    case QtWarningMsg: return QStringLiteral("Warning:");
    case QtCriticalMsg: return QStringLiteral("Critical:");
    case QtFatalMsg: return QStringLiteral("Fatal:");
    // Info messages and any other level get an empty word, and shortLine then returns an empty
    // entry.
    default: return QString();
    }
}

// Dump-log and error-log entries: the level word, a blank, the text.
QString shortLine(QtMsgType type, const QString &message)
{
    const QString word = levelWord(type);
    if (word.isEmpty())
        return QString();
    return word + QLatin1Char(' ') + message;
}

} // namespace

const QLoggingCategory &tyo7Category()
{
    static const QLoggingCategory category("tyo7Category");
    return category;
}

QString tyo7LogFilePath()
{
    return s_logFileName;
}

bool isLogFileOn()
{
    return s_logFileOn;
}

QString formatDebugLogLine(QtMsgType type, const QMessageLogContext &context,
                           const QString &message, const QString &timeStamp,
                           quintptr threadId)
{
    // A null file or function pointer becomes empty text instead of being read.
    const QString file = context.file ? QString::fromLocal8Bit(context.file) : QString();
    const QString function = context.function ? QString::fromLocal8Bit(context.function) : QString();
    const QString thread = QString::number(threadId, 16);
    const QString line = QString::number(context.line);
    switch (type) {
    case QtDebugMsg:
        // Debug and fatal lines put the hexadecimal thread id after the parentheses, e.g. "Debug:
        // <stamp> ready (main.cpp:40, <function>) 7f3a"; warning and critical lines put it inside
        // them, after the function.
        return QStringLiteral("Debug: %1 %2 (%3:%4, %5) %6")
            .arg(timeStamp, message, file, line, function, thread);
    case QtWarningMsg:
        return QStringLiteral("Warning: %1 %2 (%3:%4, %5 %6)")
            .arg(timeStamp, message, file, line, function, thread);
    case QtCriticalMsg:
        return QStringLiteral("Critical: %1 %2 (%3:%4, %5 %6)")
            .arg(timeStamp, message, file, line, function, thread);
    case QtFatalMsg:
        return QStringLiteral("Fatal: %1 %2 (%3:%4, %5) %6")
            .arg(timeStamp, message, file, line, function, thread);
    default:
        return QString();
    }
}

bool setUpDebugLog(const QString &folder)
{
    // The path is stored even when the file is missing, so tyo7LogFilePath still names where the
    // log would be.
    s_logFileName = QDir(folder).absolutePath() + QLatin1Char('/') + TYO7_LOGFILE_NAME;
    QFile log(s_logFileName);
    // The log is on only when the file already exists and can be read; it is never created here.
    if (log.open(QIODevice::ReadOnly)) {
        const bool tooLarge = log.size() >= kDebugLogSizeLimit;
        log.close();
        // Opening write-only without Append truncates the file, so a log of 1 GiB or more starts
        // empty.
        if (tooLarge && log.open(QIODevice::WriteOnly))
            log.close();
        s_logFileOn = true;
    } else {
        s_logFileOn = false;
    }
    // The handler is installed whether the log is on or not; while it is off, the handler returns
    // at once and every message is dropped.
    qInstallMessageHandler(myMessageOutputHandler);
    return s_logFileOn;
}

void disableAllLogging()
{
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
}

void myMessageOutputHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!s_logFileOn)
        return;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss.z"));
    const auto threadId = reinterpret_cast<quintptr>(QThread::currentThreadId());
    const QString line = formatDebugLogLine(type, context, QString::fromLocal8Bit(message.toLocal8Bit()),
                                            stamp, threadId);
    {
        QMutexLocker lock(&s_logFileMutex);
        if (!s_debugLogFile) {
            s_debugLogFile = new QFile(s_logFileName);
            s_debugLogFile->open(QIODevice::WriteOnly | QIODevice::Append);
        }
        // If the open failed, the message is dropped; the open is not tried again, because the
        // pointer stays set.
        if (s_debugLogFile->isOpen()) {
            QTextStream out(s_debugLogFile);
            out.setCodec("UTF-8");
            out << line << '\n';
            out.flush();
        }
    }
    // A fatal message ends the process only after its line has been flushed to the file.
    if (type == QtFatalMsg)
        std::abort();
}

void myMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // A relative name resolves against the current working folder, so this dump is only written
    // after someone creates the file there.
    QFile dump(QStringLiteral("logdump.txt"));
    if (!dump.exists())
        return;
    if (dump.open(QIODevice::WriteOnly | QIODevice::Append)) {
        QTextStream out(&dump);
        out.setCodec("UTF-8");
        // An info message gives an empty entry, which leaves just an empty line.
        out << shortLine(type, message) << '\n';
        out.flush();
        dump.close();
    }
    if (type == QtFatalMsg)
        std::abort();
}

void errorMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    QFile errors(QStringLiteral("errorlog.txt"));
    if (!errors.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QTextStream out(&errors);
    out.setCodec("UTF-8");
    // No explicit close: the QFile closes when it goes out of scope at the end of the function.
    out << shortLine(type, message) << "\r\n" << '\n';
    out.flush();
}
