/*
 * Wraps one VoteSession of a chosen mode with its own settings, a silent event sink and a stack,
 * so that code needing a live session can be given one. The members are declared so that the
 * settings, events and stack are built before the session that stores their addresses, and outlive
 * it.
 */
#pragma once

#include "settings/tallyosettings.h"
#include "votemodel/ivoteevents.h"
#include "votemodel/votesession.h"
#include "votemodel/votesessionstack.h"

#include <memory>

// A real vote session of one question, with a real stack and settings.
class LiveVoteSession
{
public:
    // Every IVoteEvents callback does nothing.
    class QuietEvents final : public IVoteEvents
    {
    public:
        void voteAnswerReceived(const QString &, bool, int) override {}
        void voteStarted() override {}
        void voteStopping() override {}
        void voteStopped() override {}
        void registerRemote(const QString &, const QString &) override {}
        void unregisterRemote(const QString &) override {}
        void captureRemoteID(const QString &, const QString &) override {}
    };

    // Default ID 3, with zero questions and a zero quiz ID.
    explicit LiveVoteSession(IVoteConstants::VoteMode mode = IVoteConstants::MultipleChoice, VoteSessionID id = 3)
        : m_session(std::make_unique<VoteSession>(id, mode, false, &m_events, &m_settings, &m_stack, 0, 0, nullptr))
    {
    }

    VoteSession &operator*() { return *m_session; }
    VoteSession *operator->() { return m_session.get(); }
    VoteSession *get() { return m_session.get(); }

private:
    TallyoSettings m_settings;
    QuietEvents m_events;
    VoteSessionStack m_stack{&m_events, &m_settings, nullptr, nullptr};
    std::unique_ptr<VoteSession> m_session;
};
