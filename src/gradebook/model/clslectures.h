#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>

class IGradebookLoadControl;
class clsSession;

// Every stored class session of one course, scored, newest first, and the
// course-wide figures made from them. A load may run on a worker thread
// while another thread watches filesReached and isLoadSessionsDone; nothing
// else may touch the collection until the load is done.
class clsLectures : public QObject
{
    Q_OBJECT
public:
    explicit clsLectures(QString classFolder, QObject *parent = nullptr);
    ~clsLectures() override;

    void setClassFolderPath(QString classFolder);
    // Live session files in SessionData; also prepares a watched load.
    int numOfSessionFiles();
    // Loads every live session file, newest first. False when the folder is
    // missing or the window's keep-loading flag stopped it (the collection
    // is then empty). window may be null for a load that cannot be stopped.
    bool loadSessions(const IGradebookLoadControl *window);
    void loadSessionsDone();
    void blockUntilLoadSessinsDone();
    // Waits until the load has reached another file or is done, or until
    // the time is up; true when the load is done.
    bool waitForLoadProgress(int lastSeenFiles, int timeoutMs);

    double getParticipant_CourseTotal(QString id) const;
    double getParticipant_PartipationTotal(QString id) const;
    double getParticipant_PerformanceTotal(QString id) const;
    double getParticipant_CourseAverageTotal(QString id) const;
    double getPointsPossible_forCourse() const;
    double getPerformanceTotal_forCourse() const;
    double getParticipationTotal_forCourse() const;
    double getAveragePerformanceTotal_forCourse() const;
    double getAverageParticipationTotal_forCourse() const;
    double getAveragePoints_forCourse() const;
    double getPerformanceToalPercentage_forCourse() const;
    double getParticipationTotalPercentage_forCourse() const;
    double getCourseTotalPercentage_forCourse() const;
    static double doSanityCheck(double value);

    QHash<QString, QString> getLoanClicker() const { return loanClickerMap; }
    bool isClickerNotLoaned(QString id) const;
    bool removeStudentLoan(QString studentId);
    // Clears the student's loan marks of that one remote in every session.
    bool removeStudentLoan(QString studentId, QString remoteId);
    // Stops at the first session that fails; its name goes to failedSession.
    bool removeClickerID(QString id, QString *failedSession = nullptr);
    // Marks the session's file deleted and takes it out of `sessions`; the
    // collection keeps owning it until the collection goes.
    bool deleteSession(int index);
    QStringList getCorrectAnswer(int session, int question) const;

    QList<clsSession *> sessions;
    QString sessionDataPath;
    QString classFolderPath;
    QStringList participantIDs;
    double performanceTotal = 0.0;
    double participationTotal = 0.0;
    QHash<QString, QString> loanClickerMap;
    std::atomic<int> filesReached{0};
    std::atomic<bool> isLoadSessionsDone{false};
    std::mutex loadSessionsMutex;
    std::condition_variable loadSessionsCondition;

private:
    void reportProgress();
    double sumOver(const QString &id, const QString &key) const;
    void clearSessions();

    QList<clsSession *> m_removedSessions;
};
