#pragma once

#include "sessionlog/iresumesessionparser.h"

#include <QMap>
#include <QObject>
#include <QString>

class IVoteSessionStack;
class TallyoSettings;
class VoteSessionStackProcess;
class clsSession;

// Continues the course's newest class session: reads its session file back
// through the gradebook's reader, refills the stored data and the stack's
// tallies, has the stack rebuilt and names the class session after the
// file, so that the next write adds new questions to the same file.
// Main thread only, between class sessions.
class ResumeSessionParser final : public QObject, public IResumeSessionParser
{
    Q_OBJECT
public:
    ResumeSessionParser(TallyoSettings *settings, VoteSessionStackProcess *process, IVoteSessionStack *stack,
                        QObject *parent = nullptr);

    // True (reason 0) when the stack was rebuilt; false with reason 1 when
    // there is no whole, well-numbered file to resume, 2 for a self-paced
    // session. Nothing is changed on false.
    bool checkForResumeFromXML(QString coursePath, QMap<QString, QString> &loans, int &reason) override;
    void cleanInternalState() override {}

    // "L" and the ten digits of a path ending in "L1309231102.xml".
    static QString retrieveSessionNameFromXML(const QString &path);
    bool parseAllParamsPerQ(clsSession &session, QMap<QString, QString> &loans);

    // The remote ID of a voter key: "#" and white space dropped, nothing cut.
    static QString remoteIdOf(const QString &key);

private:
    QString newestFile(const QString &folder) const;
    void copyQuestion(clsSession &session, unsigned int number);
    void copyVoters(clsSession &session, unsigned int number);
    void copyAnonymousCounts(clsSession &session, unsigned int number);

    TallyoSettings *m_settings;
    VoteSessionStackProcess *m_process;
    IVoteSessionStack *m_stack;
    const QString m_folderName = QStringLiteral("SessionData");
};
