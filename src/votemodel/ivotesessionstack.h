#pragma once

#include "votemodel/ivoteconstants.h"

#include <QMap>
#include <QString>
#include <QUuid>

#include <mutex>

class ISppProgress;
class IVoteSession;
class VoteSessionStackProcess;

// The questions of one class session, keyed by number, and the class-session
// tallies that the storing process and the session files use.
class IVoteSessionStack
{
public:
    virtual ~IVoteSessionStack() = default;

    virtual void setCallback(VoteSessionStackProcess *process) = 0;
    virtual void reInit() = 0;
    virtual void loadRegisteredRemotes() = 0;
    virtual void setloadRegisteredRemotes() = 0;
    virtual VoteSessionID newVoteSession(IVoteConstants::VoteMode mode, bool anonymous) = 0;
    virtual VoteSessionID newVoteSession(IVoteConstants::VoteMode mode, bool anonymous, unsigned int precision) = 0;
    virtual VoteSessionID newSppVoteSession(IVoteConstants::VoteMode mode, bool anonymous, int numOfQuestions,
                                            int quizId, ISppProgress *progress) = 0;
    virtual int getSppVoteSessionNumOfQuestions() = 0;
    virtual int getSppVoteSessionQuizID() = 0;
    virtual bool isSppSession() = 0;
    virtual void newRollCallSession() = 0;
    virtual void finalizeRollCall() = 0;
    virtual void newCaptureBaseCodeSession() = 0;
    virtual void finalizeCaptureBaseCode() = 0;
    virtual void finalizeSpp(AnswerTally &tally, int questionNumber) = 0;
    virtual void finalize(AnswerTally &tally) = 0;
    virtual void updateCleanVoteReponse(IVoteSession *session, AnswerTally &tally) = 0;
    virtual void exportCorrectAnswer(VoteSessionID id, QString answer) = 0;
    virtual void unExportCorrectAnswer(VoteSessionID id, QString answer) = 0;
    virtual bool isCurrentVoteSessionSet();
    // Thread-safe: asked on the vote threads while answers are counted.
    virtual bool isRegisteredRemote(QString remoteId);
    virtual VoteSessionID getLastVoteSessionID() = 0;
    virtual IVoteSession *pointToSession(const VoteSessionID &id) = 0;
    virtual void clearSessionUuid() = 0;
    virtual void setCurrentQBaseSessionID(const QString &text, const int &baseIdx) = 0;
    virtual QString getCurrentQBaseSessionID(const int &baseIdx) const = 0;
    virtual void changePrecision(int precision, VoteSessionID id) = 0;
    virtual void registerUsage() = 0;
    virtual void unregisterUsage() = 0;
    virtual int getRegisterUsageCnt() = 0;
    virtual void waitUnusage() = 0;
    virtual bool getResumeSession() = 0;
    virtual void setResumeSession(bool resume) = 0;
    virtual QUuid getSessionUuid() = 0;

    // The current question, roll call or capture session; null when none.
    IVoteSession *currentVoteSession() const { return m_currentVoteSession; }
    const QMap<VoteSessionID, IVoteSession *> &voteSessions() const { return m_voteSessions; }

    // Class-session tallies, read and filled by the storing process and the
    // session-file writer and resume reader (main thread only).
    AnswerTally &rawAnswerCounts() { return m_rawAnswerCounts; }
    AnswerTally &cleanAnswerCounts() { return m_cleanAnswerCounts; }
    AnswerTally &remoteAnswerCounts() { return m_remoteAnswerCounts; }

    // Remote ID (without "#") -> student text.
    QMap<QString, QString> registeredRemotes() const;
    void setRegisteredRemotes(const QMap<QString, QString> &remotes);

protected:
    QMap<VoteSessionID, IVoteSession *> m_voteSessions;
    IVoteSession *m_currentVoteSession = nullptr;
    AnswerTally m_rawAnswerCounts;
    AnswerTally m_cleanAnswerCounts;
    AnswerTally m_remoteAnswerCounts;

private:
    mutable std::mutex m_registeredLock;
    QMap<QString, QString> m_registeredRemotes;
};
