#pragma once

#include <QHash>
#include <QSet>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class clsLectures;
class clsSession;
class IGradebookExportSource;
class RemoteIDFileHandler;
class TallyoSettings;
class TallyoVariables;

// The points calculator of the score exports: for a roster student (or a
// remote ID that belongs to no student) and one session it gives the total,
// performance and participation points as texts and adds the session's points
// to running sums the caller keeps. "Ab" marks a student without a score.
class DLPointsData final : public QObject
{
    Q_OBJECT
public:
    DLPointsData(TallyoSettings *settings, TallyoVariables *variables, IGradebookExportSource *window,
                 QObject *parent = nullptr);
    ~DLPointsData() override;

    void setMemberVariables(clsLectures *lectures, RemoteIDFileHandler *registry,
                            const QMap<QString, QStringList> &studentClickerMap);

    // A roster student is given by name ("Last, First") and student key (the
    // student ID in lower case); an ID without a student by remoteId alone, in
    // the sessions' own form with its "#". usedRemoteId is set, when empty, to
    // the first remote that scores for a roster student, without "#".
    QString getStudentSessionPoints(QString name, QString studentKey, QString remoteId, QString fourth,
                                    int sessionIndex, double &performanceSum, double &participationSum,
                                    QString &performanceText, QString &participationText,
                                    QString &usedRemoteId) const;
    QString getStudentContent(int contentKind, QString name, QString studentKey, QString remoteId, QString fourth,
                              int sessionIndex, double &performanceSum, double &participationSum,
                              QString &performanceText, QString &participationText) const;
    QString getStudentName(QString name, QString studentKey, QString remoteId, QString fourth, int) const;
    // Whole percentage with "%", e.g. "80%".
    QString getStudentCourseAverage(QString name, QString studentKey, QString remoteId, QString fourth, int) const;
    QString getStudentCourseTotal(QString, QString, QString, QString, int) const;
    QString getStudentPerformanceTotal(QString, QString, QString, QString, int) const;
    QString getStudentParticipationTotal(QString, QString, QString, QString, int) const;

    int getNumOfSessions() const;
    clsSession *getSession(int index) const;

    // The one form of every number in the export and upload tables: a point
    // as decimal separator, two decimals, no group separator ("1234.50").
    // Cells stay whole in the unquoted comma-separated files.
    static QString numberText(double value);

    static const QString absenceText;

private:
    void fillScores(const clsSession *session, const QString &id, double &performanceSum,
                    double &participationSum, QString &total, QString &performanceText,
                    QString &participationText) const;
    QString chosenRosterRemote(clsSession *session, const QString &studentKey, bool &found) const;
    const QHash<QString, QStringList> &loansOf(clsSession *session) const;
    const QStringList *registeredRemotesOf(const QString &studentKey) const;

    TallyoSettings *m_settings = nullptr;
    TallyoVariables *m_variables = nullptr;
    IGradebookExportSource *m_window = nullptr;
    RemoteIDFileHandler *m_registry = nullptr;
    QMap<QString, QStringList> m_studentClickerMap;
    clsLectures *m_lectures = nullptr;
    mutable QHash<const clsSession *, QHash<QString, QStringList>> m_loanMaps;
    mutable QHash<QString, QStringList> m_registeredRemotes;
    mutable QSet<QString> m_studentsWithoutRemotes;
};
