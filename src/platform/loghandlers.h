#pragma once

#include <QLoggingCategory>
#include <QString>

// The one logging category every function of the application logs through.
const QLoggingCategory &tyo7Category();

// Logs a debug line through tyo7Category with the caller's file, line and
// function; the text is only formatted while the category is enabled.
#define TYO7_DEBUG() \
    for (bool tyo7Once = tyo7Category().isDebugEnabled(); tyo7Once; tyo7Once = false) \
        QMessageLogger(__FILE__, __LINE__, Q_FUNC_INFO, tyo7Category().categoryName()).debug()

extern const QString TYO7_LOGFILE_NAME;

// Debug-log state, decided once at start-up.
QString tyo7LogFilePath();
bool isLogFileOn();

// Opens the debug log "tyo7debuglog.txt" in the given folder when it exists
// (emptying it first at 1 GiB or more) and installs myMessageOutputHandler.
// Returns whether the debug log is on.
bool setUpDebugLog(const QString &folder);

// Switches every logging category off; start-up calls it when the debug log is off.
void disableAllLogging();

// The process's Qt message handler: writes to the debug log.
void myMessageOutputHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

// Appends to "logdump.txt" in the current folder, only when that file exists.
void myMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

// Appends an entry to "errorlog.txt" in the current folder (created when
// missing), ended by CR LF LF. Never ends the process, whatever the level.
void errorMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

// Formats one debug-log line as myMessageOutputHandler writes it.
QString formatDebugLogLine(QtMsgType type, const QMessageLogContext &context,
                           const QString &message, const QString &timeStamp,
                           quintptr threadId);
