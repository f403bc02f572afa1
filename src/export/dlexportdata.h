#pragma once

#include "roster/lmsentry.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class clsLectures;
class clsSession;
class DLPointsData;
class IGradebookExportSource;
class RemoteIDFileHandler;
class TallyoSettings;
class TallyoVariables;

// The export table builder: collects the gradebook's scored sessions, roster
// and unregistered remote IDs and fills export tables (row number to cells)
// in the general layout, in the grade-import layout of the course's LMS, or
// as the score and session tables of an LMS grade upload. Chosen sessions are
// keyed by their index in the session list (newest first) and walked in
// ascending index. Every number is written as DLPointsData::numberText does.
class DLExportData final : public QObject
{
    Q_OBJECT
public:
    DLExportData(TallyoSettings *settings, TallyoVariables *variables, IGradebookExportSource *window,
                 QObject *parent = nullptr);
    ~DLExportData() override;

    // Takes the window's current session list, registry, roster and
    // unregistered IDs; without a session list of the window, loads the
    // current course's sessions itself and keeps them until the next load.
    void loadLectures();
    int getNumOfSessions() const;
    clsSession *getSession(int index) const;

    // --- general layout ---
    bool feedOutputData(QMap<int, QStringList> &table, const QMap<int, QStringList> &chosenSessions,
                        bool lastName, bool firstName, bool studentId, bool remoteId, int grouping,
                        int pointsChoice);
    void feedHeader(QMap<int, QStringList> &table);
    void feedRows(QMap<int, QStringList> &table);

    // Points possible, name, performance points possible, participation
    // points possible, short date.
    void getSessionData(clsSession *session, QStringList &cells) const;
    bool getAllSessions(QMap<int, QStringList> &table) const;
    static QString getPointOnUIForNoVoteLmsSpecific(unsigned int lmsType, bool absentAsZero);

    // --- LMS grade-import layouts ---
    bool feedOutputDataForLMSExport(QMap<int, QStringList> &table, QMap<int, QStringList> &sessionTable,
                                    const QMap<int, QStringList> &chosenSessions, bool lastName, bool firstName,
                                    bool studentId, bool remoteId, int grouping, int pointsChoice);
    void feedHeaderForLMSExport(unsigned int type, QMap<int, QStringList> &table,
                                QMap<int, QStringList> &sessionTable);
    void feedRowsForLMSExport(unsigned int type, QMap<int, QStringList> &table, QMap<int, QStringList> &);

    static QStringList getLmsSpecificHeader(unsigned int type);
    static QStringList getLmsSpecificNameSequence(unsigned int type, const QString &first, const QString &last,
                                                  const QString &studentId, const QString &secondId,
                                                  const QString &thirdId);
    static QString getLmsSpecificHeaderPostFix(unsigned int type, QString points);
    static QString getLmsSpecificHeaderDate(unsigned int type, QString date);
    static QString getLmsSpecificEndOfLineHeaderIndicator(unsigned int type);
    static QString getLmsSpecificEndOfLineIndicator(unsigned int type);

    // --- score upload tables ---
    bool feedUploadScores(QMap<int, QStringList> &scores, QMap<int, QStringList> &sessions,
                          const QMap<int, QStringList> &chosenSessions, bool lastName, bool firstName,
                          bool studentId, bool remoteId, int grouping, int pointsChoice);
    void feedUploadScoresHeader(QMap<int, QStringList> &scores, QMap<int, QStringList> &sessions);
    void feedUploadScoresRows(QMap<int, QStringList> &scores);

    // What the builders last took from the window (the report builders read them too).
    DLPointsData *pointsData() const { return m_pointsData; }
    const QList<QString> &unregisteredIds() const { return m_unregisteredIds; }
    const QList<LMSEntry> &rosterRecords() const { return m_rosterRecords; }
    RemoteIDFileHandler *remoteIdRegistry() const { return m_registry; }

    static const QString pointOnUIForNoVote;
    static const QString pointOnUIForNoVote_ANGEL;
    static const QString pointOnUIForNoVote_Blackboard;
    static const QString pointOnUIForNoVote_Canvas;
    static const QString pointOnUIForNoVote_D2L;
    static const QString pointOnUIForNoVote_Moodle;
    static const QString pointOnUIForNoVote_Sakai;

    static const QString headerPostFix_D2L;
    static const QString headerPostFix_Sakai;
    static const QString headerPostFix_Blackboard_Other;
    static const QString headerPostFix_Canvas;
    static const QString headerPostFix_Moodle;
    static const QString headerPostFix_Default;
    static const QString endOfLineHeaderIndicator_D2L;
    static const QString endOfLineHeaderIndicator_Canvas;
    static const QString endOfLineHeaderIndicator_Blackboard;
    static const QString endOfLineHeaderIndicator_Moodle;
    static const QString endOfLineHeaderIndicator_Sakai;
    static const QString endOfLineHeaderIndicator_Default;
    static const QString endOfLineIndicator_D2L;
    static const QString endOfLineIndicator_Blackboard;
    static const QString endOfLineIndicator_Canvas;
    static const QString endOfLineIndicator_Moodle;
    static const QString endOfLineIndicator_Sakai;
    static const QString endOfLineIndicator_Default;

    enum LmsType : unsigned int { General = 1, Angel = 2, Blackboard = 3, Canvas = 4, Desire2Learn = 5,
                                  Moodle = 6, Sakai = 7 };

private:
    // One voter's score cells over the chosen sessions, in the order of the
    // score titles. Roster students are given by name and key, IDs without a
    // student by remoteId.
    struct Voter
    {
        QString name;
        QString studentKey;
        QString remoteId;
        QString usedRemoteId;
    };
    void appendScoreCells(QStringList &row, Voter &voter, const QString &noVote) const;
    void appendByChoice(QStringList &row, const QString &total, const QString &performance,
                        const QString &participation) const;
    void storeChoices(const QMap<int, QStringList> &chosenSessions, bool lastName, bool firstName,
                      bool studentId, bool remoteId, int grouping, int pointsChoice);
    QStringList identityTitles() const;
    void sortUnregisteredIds();
    void sortRosterRecords();
    unsigned int lmsType() const;
    bool absentAsZero() const;
    static QString rosterName(const LMSEntry &entry);
    static QString pointsKindTitle(int pointsChoice);
    QString firstRegisteredRemote(const QString &studentKey) const;

    TallyoSettings *m_settings = nullptr;
    TallyoVariables *m_variables = nullptr;
    IGradebookExportSource *m_window = nullptr;
    QList<QString> m_unregisteredIds;
    RemoteIDFileHandler *m_registry = nullptr;
    QList<LMSEntry> m_rosterRecords;
    DLPointsData *m_pointsData = nullptr;
    clsLectures *m_lectures = nullptr;
    std::unique_ptr<clsLectures> m_ownLectures;
    QMap<int, QStringList> m_chosenSessions;
    bool m_includeLastName = true;
    bool m_includeFirstName = true;
    bool m_includeStudentId = true;
    bool m_includeRemoteId = true;
    int m_grouping = 0;
    int m_pointsChoice = 0;
};
