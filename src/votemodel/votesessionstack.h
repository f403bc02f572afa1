/*
 * Declares the stack that owns the numbered vote sessions and the current session. It reports
 * results and correct-answer changes to its VoteSessionStackProcess callback and counts the users
 * that waitUnusage waits for.
 */
#pragma once

#include "votemodel/ivotesessionstack.h"

#include <condition_variable>
#include <mutex>

class CaptureBaseCodeModel;
class IRollCallSessionFactory;
class IVoteEvents;
class RemoteIDWatcher;
class RollCallModel;
class TallyoSettings;

class VoteSessionStack final : public IVoteSessionStack
{
public:
    VoteSessionStack(IVoteEvents *voteEvents, TallyoSettings *settings, RollCallModel *rollCallModel,
                     CaptureBaseCodeModel *captureBaseCodeModel);
    ~VoteSessionStack() override;

    // Who builds roll-call and capture sessions; without one those calls make no session.
    void setRollCallSessionFactory(IRollCallSessionFactory *factory) { m_rollCallFactory = factory; }

    // Null until set; correct-answer exports and stored-data updates are skipped without it.
    void setCallback(VoteSessionStackProcess *process) override { m_callback = process; }
    void reInit() override;
    void loadRegisteredRemotes() override;
    // Does the same as loadRegisteredRemotes.
    void setloadRegisteredRemotes() override { loadRegisteredRemotes(); }
    VoteSessionID newVoteSession(IVoteConstants::VoteMode mode, bool anonymous) override;
    VoteSessionID newVoteSession(IVoteConstants::VoteMode mode, bool anonymous, unsigned int precision) override;
    VoteSessionID newSppVoteSession(IVoteConstants::VoteMode mode, bool anonymous, int numOfQuestions, int quizId,
                                    ISppProgress *progress) override;
    int getSppVoteSessionNumOfQuestions() override { return m_sppNumOfQuestions; }
    int getSppVoteSessionQuizID() override { return m_sppQuizID; }
    // True only after newSppVoteSession, until any other new session is started.
    bool isSppSession() override { return m_sppSession; }
    void newRollCallSession() override;
    void finalizeRollCall() override;
    void newCaptureBaseCodeSession() override;
    void finalizeCaptureBaseCode() override;
    void finalizeSpp(AnswerTally &tally, int questionNumber) override;
    void finalize(AnswerTally &tally) override;
    void updateCleanVoteReponse(IVoteSession *session, AnswerTally &tally) override;
    void exportCorrectAnswer(VoteSessionID id, QString answer) override;
    void unExportCorrectAnswer(VoteSessionID id, QString answer) override;
    VoteSessionID getLastVoteSessionID() override;
    IVoteSession *pointToSession(const VoteSessionID &id) override;
    void clearSessionUuid() override;
    void setCurrentQBaseSessionID(const QString &text, const int &baseIdx) override;
    QString getCurrentQBaseSessionID(const int &baseIdx) const override;
    void changePrecision(int precision, VoteSessionID id) override;
    void registerUsage() override;
    void unregisterUsage() override;
    int getRegisterUsageCnt() override;
    void waitUnusage() override;
    // Set to true by the process after it rebuilds the sessions from stored data.
    bool getResumeSession() override { return m_resumeSession; }
    void setResumeSession(bool resume) override { m_resumeSession = resume; }
    QUuid getSessionUuid() override;

    // The stack keeps ownership and deletes the watcher in its destructor.
    RemoteIDWatcher *remoteIDWatcher() const { return m_remoteIDWatcher; }

private:
    VoteSessionID takeNewNumber();
    void addToTallies(IVoteSession *session, const QString &clickerId, const QString &rawAnswer,
                      const QString &used, AnswerTally &tally);
    void endUnnumberedSession();
    void copyUuidToProcess();
    bool isUnnumberedSession(const IVoteSession *session) const;

    IVoteEvents *m_voteEvents;
    TallyoSettings *m_settings;
    VoteSessionStackProcess *m_callback = nullptr;
    RollCallModel *m_rollCallModel;
    CaptureBaseCodeModel *m_captureBaseCodeModel;
    IRollCallSessionFactory *m_rollCallFactory = nullptr;
    bool m_resumeSession = false;
    // Guarded by m_usageMutex.
    QUuid m_sessionUuid;
    // Set only by newSppVoteSession and kept until the next quiz.
    int m_sppNumOfQuestions = 0;
    int m_sppQuizID = 0;
    bool m_sppSession = false;
    // Created in the constructor and deleted in the destructor.
    RemoteIDWatcher *m_remoteIDWatcher = nullptr;
    // Raw reply texts by base index, as passed to setCurrentQBaseSessionID.
    QMap<int, QString> m_baseSessionIDs;
    // Counts the users between registerUsage and unregisterUsage; it is guarded by m_usageMutex,
    // and waitUnusage waits for it to reach 0.
    int m_registerUsageCnt = 0;
    // Mutable so that const members could lock it; it guards both the usage counter and the
    // session UUID.
    mutable std::mutex m_usageMutex;
    // Signalled when the usage counter drops to 0.
    std::condition_variable m_usageCondition;
};
