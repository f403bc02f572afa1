#pragma once

#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

class TallyoSettings;

// A course for the gradebook: session files written by the real session
// writer (one multiple-choice question each), a roster and RemoteID.csv.
// Scoring: 2 points for the correct answer, 1 for taking part.
class GradebookCourse
{
public:
    struct Vote
    {
        QString remote;
        QString answer;
    };

    GradebookCourse(TallyoSettings *settings, const QString &coursePath);

    // Writes L<stamp>.xml with one question whose correct answer is B; loans
    // map a remote to the student it is lent to in this session.
    QString writeSession(const QString &stamp, const QList<Vote> &votes,
                         const QMap<QString, QString> &loans = {}, bool selfPaced = false);
    // Writes L<stamp>.xml with one vote and stores `name` as the session's
    // name; false when the name could not be stored.
    bool writeNamedSession(const QString &stamp, const QString &name);
    void writeGeneralRoster(const QStringList &lines);
    void writeRemoteIds(const QList<QPair<QString, QString>> &registrations);
    QString sessionData() const { return m_coursePath + QStringLiteral("/SessionData"); }
    QString coursePath() const { return m_coursePath; }

    // The course the gradebook tests share: roster Adams (s1, two remotes),
    // Baker (s2), Clark (s3, borrows 12345678), Dunn (s4, nothing); an
    // unregistered remote 77777777 and a cloud user; three sessions, the
    // middle one self-paced.
    void writeStandardCourse();
    // The course the synchronize tests share: five roster students (two
    // named Ann Lee), remote 1A2B3C4D registered to s1 and one session in
    // which six unregistered remotes, the web voter and the cloud user vote.
    void writeSynchronizeCourse(const QString &webId, const QString &cloudId);
    static QString cloudId();

private:
    TallyoSettings *m_settings;
    QString m_coursePath;
};
