#pragma once

#include "settings/tallyosettings.h"
#include "votemodel/ivotesession.h"
#include "votemodel/voteelement.h"
#include "votemodel/voteeventsqt.h"
#include "votemodel/votesessionstack.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QCoreApplication>
#include <QString>

#include <memory>

// A live class session with real vote sessions, for the chart window and
// the correct-answers dialog.
class ChartSessionFixture
{
public:
    ChartSessionFixture()
        : m_stack(&m_events, &m_settings, nullptr, nullptr)
    {
        m_settings.setNumericPrecision(4);
        m_settings.setAlphaPrecision(16);
        m_settings.setNumBins(3);
        m_settings.setChartType(true);
    }

    TallyoSettings &settings() { return m_settings; }
    VoteEventsQt &events() { return m_events; }
    VoteSessionStack &stack() { return m_stack; }

    // Starts the next question and makes it ready for votes.
    IVoteSession *poll(IVoteConstants::VoteMode mode, bool anonymous = false)
    {
        const VoteSessionID id = m_stack.newVoteSession(mode, anonymous, 16);
        IVoteSession *session = m_stack.pointToSession(id);
        session->setVoteStatus(IVoteSessionMutators::Running);
        return session;
    }

    // One vote; the notification reaches queued receivers at the next event loop turn.
    void vote(IVoteSession *session, const QString &remote, const QString &answer)
    {
        session->addVote(new VoteElement(boost::posix_time::microsec_clock::local_time(), remote.toStdString(),
                                         answer.toStdString(), session->getVoteMode(), 0, false, false, -1, 0));
    }

    void votes(IVoteSession *session, const QStringList &answers)
    {
        for (int i = 0; i < answers.size(); ++i)
            vote(session, QString("R%1").arg(m_nextRemote++), answers.at(i));
    }

private:
    TallyoSettings m_settings;
    VoteEventsQt m_events;
    VoteSessionStack m_stack;
    int m_nextRemote = 1;
};
