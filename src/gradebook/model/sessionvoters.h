#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class SessionFileStamp;

// The remote IDs that voted in each live session file of a course, newest
// first, with each session's name, as a scored session (clsSession) gives
// them. Every scoring leaves its file's voters here, so files unchanged since
// they were last scored in this run are not read again.
class SessionVoters final
{
public:
    struct Session
    {
        QString path;
        QString coursePath;
        int number = 0;         // for the default name "Session <number>"
        QString storedName;     // the file's ssnn as stored
        QSet<QString> voters;   // normalised remote IDs

        // The IDs of the list that voted here; true when there are two or more.
        bool votedWithSeveral(const QStringList &ids, QStringList &voted) const;
        // The session's name as clsSession::getSessionName gives it (a blank
        // stored name is then replaced in the file by the default).
        QString name() const;
    };

    static QList<Session> forCourse(const QString &coursePath);

    // Called by the scoring with the file's stamp as it was read.
    static void remember(const QString &path, const SessionFileStamp &stamp, const QSet<QString> &voters);

private:
    SessionVoters() = default;
};
