#pragma once

#include "toolbar/ilcdscreenmessage.h"
#include "votemodel/ivoteconstants.h"

#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

class Controller;
class IVoteSession;
class IVoteSessionStack;
class QTimer;
class TallyoSettings;
class VoteTimer;

// Builds the two 16-character lines of the base station's display once a
// second from the current poll's answer totals and hands them to the
// Controller, which passes them to every base. Main thread only.
class LCDScreenMessage final : public QObject, public ILCDScreenMessage
{
    Q_OBJECT
public:
    using SummaryFlat = QVector<QPair<int, QString>>;

    static const QString QuizLine2Header;
    static constexpr int DefaultTickMs = 1000;

    LCDScreenMessage(TallyoSettings *settings, Controller *controller, IVoteSessionStack *voteSessionStack,
                     VoteTimer *voteTimer);
    ~LCDScreenMessage() override;

    // Period of the tick (1000 ms); tests shorten it.
    void setTickInterval(int milliseconds);
    bool isTimerActive() const;

    void callbackMC(QString &line1, QString &line2);
    void callbackNUAN(QString &line1, QString &line2, IVoteConstants::VoteMode mode, bool due);
    void callbackQUIZ(QString &line1, QString &line2, IVoteConstants::VoteMode mode, bool due);
    static void orderVoteSummary(const VoteSummary &summary, SummaryFlat &flat);
    // Line 2 of a numeric or text poll: the answer at the cycle position kept
    // in `screenCounter` among the `top` most frequent, or "No votes".
    static QString topAnswerLine(const VoteSummary &source, unsigned shownTotal, unsigned top, bool percentages,
                                 quint32 &screenCounter);

public slots:
    void startTimer() override;
    void stopTimer() override;
    void callback();

private:
    bool isLine2Due(IVoteConstants::VoteMode mode) const;
    void resetPollCounters();
    bool followPoll(IVoteSession *session);
    static QString multipleChoiceField(int count, unsigned totalVotes, unsigned shownTotal, bool showCounts);
    static int roundedPercent(int count, unsigned shownTotal);

    TallyoSettings *m_settings;
    Controller *m_controller;
    IVoteSessionStack *m_voteSessionStack;
    VoteTimer *m_voteTimer;
    QTimer *m_timer;
    bool m_running = false;
    bool m_wasRunning = false;
    const QString m_idleTime;
    quint32 m_screenCounter = 0;
    bool m_showCounts = false;
    quint32 m_tickCount = 0;
    // The poll the counters belong to, so a new poll starts its own cycle.
    IVoteSession *m_followedSession = nullptr;
    VoteSessionID m_followedSessionId = 0;
    int m_tickInterval = DefaultTickMs;
};
