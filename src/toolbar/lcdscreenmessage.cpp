#include "toolbar/lcdscreenmessage.h"

#include "core/controller.h"
#include "platform/loghandlers.h"
#include "core/votetimer.h"
#include "settings/tallyosettings.h"
#include "votemodel/ivotesession.h"
#include "votemodel/ivotesessionstack.h"
#include "votemodel/totalanswers.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>

const QString LCDScreenMessage::QuizLine2Header = QStringLiteral("Avg Compl: ");

namespace {
constexpr int LineWidth = 16;
// The room of a top-answer line: the answer, a blank and the value fill 16
// characters once the "%2" placeholder is replaced.
constexpr int AnswerLineRoom = LineWidth + 2;
}

LCDScreenMessage::LCDScreenMessage(TallyoSettings *settings, Controller *controller,
                                   IVoteSessionStack *voteSessionStack, VoteTimer *voteTimer)
    : QObject(nullptr),
      m_settings(settings),
      m_controller(controller),
      m_voteSessionStack(voteSessionStack),
      m_voteTimer(voteTimer),
      m_timer(new QTimer),
      m_idleTime(QStringLiteral("--:--"))
{
    connect(m_timer, &QTimer::timeout, this, &LCDScreenMessage::callback);
}

LCDScreenMessage::~LCDScreenMessage()
{
    delete m_timer;
}

void LCDScreenMessage::setTickInterval(int milliseconds)
{
    m_tickInterval = milliseconds;
}

bool LCDScreenMessage::isTimerActive() const
{
    return m_timer->isActive();
}

void LCDScreenMessage::startTimer()
{
    // Every poll starts its own cycle; what the previous question left on
    // the display must not stay there until the cycle comes round again.
    resetPollCounters();
    m_followedSession = nullptr;
    m_followedSessionId = 0;
    m_timer->setSingleShot(false);
    m_timer->start(m_tickInterval);
}

void LCDScreenMessage::stopTimer()
{
    m_timer->stop();
}

void LCDScreenMessage::resetPollCounters()
{
    m_screenCounter = 0;
    m_tickCount = 0;
    m_running = false;
    m_wasRunning = false;
}

// Returns false when the session is not the poll the counters were kept for;
// the counters then start again for it.
bool LCDScreenMessage::followPoll(IVoteSession *session)
{
    // Both the pointer and the ID must match: the same object under a new ID, or another object,
    // counts as a new poll.
    const VoteSessionID id = session->getVoteSessionID();
    if (session == m_followedSession && id == m_followedSessionId)
        return true;
    m_followedSession = session;
    m_followedSessionId = id;
    return false;
}

void LCDScreenMessage::callback()
{
    if (!m_voteSessionStack || !m_voteSessionStack->isCurrentVoteSessionSet())
        return;
    IVoteSession *session = m_voteSessionStack->currentVoteSession();
    if (!session)
        return;
    if (!followPoll(session))
        resetPollCounters();

    const IVoteConstants::VoteMode mode = session->getVoteMode();
    m_running = session->getVoteStatus() == IVoteSessionMutators::Running;
    // Ticks of a running poll send. The first tick after the poll stops sends once more, with
    // "--:--" and the final totals. Later ticks send nothing and keep the counters at zero.
    if (m_running) {
        m_wasRunning = true;
    } else if (m_wasRunning) {
        m_wasRunning = false;
    } else {
        m_screenCounter = 0;
        m_tickCount = 0;
        return;
    }

    const bool due = isLine2Due(mode);
    QString line1 = m_running && m_voteTimer ? m_voteTimer->getTimeString() : m_idleTime;
    QString line2;
    if (mode == IVoteConstants::MultipleChoice)
        callbackMC(line1, line2);
    else if (mode == IVoteConstants::SelfPaced)
        callbackQUIZ(line1, line2, mode, due);
    else
        callbackNUAN(line1, line2, mode, due);

    const unsigned shownTotal = session->ptrTotalAnswers()->getVisualizedTotalVotes();
    const int width = 15 - line1.size();
    line1 += QLatin1Char(' ') + QString::number(shownTotal).rightJustified(qMax(width, 0), QLatin1Char(' '));

    if (m_controller) {
        m_controller->sendInfoToBases(line1, 1);
        if (due)
            m_controller->sendInfoToBases(line2, 2);
    }
    ++m_tickCount;
}

bool LCDScreenMessage::isLine2Due(IVoteConstants::VoteMode mode) const
{
    unsigned seconds = 1;
    if (mode == IVoteConstants::Numeric)
        seconds = m_settings->getNumSec();
    else if (mode != IVoteConstants::MultipleChoice)
        seconds = m_settings->getAlphaSec();
    // A broken setting must not stop the display: every tick then.
    return seconds == 0 || m_tickCount % seconds == 0;
}

void LCDScreenMessage::callbackMC(QString &line1, QString &line2)
{
    const unsigned display = m_settings->getMcBaseDisplay();
    const unsigned detail = m_settings->getMcDetail();
    // Display setting 0 always shows counts and 1 always shows percentages. Otherwise the view
    // flips on screen 1 and every `detail` screens after it, so detail 3 flips on screens 1, 4 and
    // 7, and detail 0 flips on every tick.
    ++m_screenCounter;
    if (display == 0)
        m_showCounts = true;
    else if (display == 1)
        m_showCounts = false;
    else if (detail == 0 || (m_screenCounter - 1) % detail == 0)
        m_showCounts = !m_showCounts;

    line1 += m_showCounts ? QStringLiteral(" NUM ") : QStringLiteral(" PCT ");

    TotalAnswers *totals = m_voteSessionStack->currentVoteSession()->ptrTotalAnswers();
    const VoteSummary source = totals->getVisualizedDataSource();
    const unsigned totalVotes = totals->getTotalNumberOfVotes();
    const unsigned shownTotal = totals->getVisualizedTotalVotes();
    for (auto it = source.cbegin(); it != source.cend(); ++it)
        line2 += multipleChoiceField(it.value(), totalVotes, shownTotal, m_showCounts);
}

QString LCDScreenMessage::multipleChoiceField(int count, unsigned totalVotes, unsigned shownTotal, bool showCounts)
{
    // A count takes three characters and is capped at "+99". A percentage of 100 gets four
    // characters so a blank still separates it from the field before. Zero totals show 0 instead
    // of dividing by zero.
    if (showCounts)
        return count >= 100 ? QStringLiteral("+99") : QString::number(count).rightJustified(3, QLatin1Char(' '));
    const int percent = totalVotes != 0 && shownTotal != 0 ? roundedPercent(count, shownTotal) : 0;
    return QString::number(percent).rightJustified(percent == 100 ? 4 : 3, QLatin1Char(' '));
}

int LCDScreenMessage::roundedPercent(int count, unsigned shownTotal)
{
    // Rounds half up: 1 of 8 is 12.5, which gives 13. Callers ensure shownTotal is not zero.
    const float percent = float(count) * 100.0f / float(shownTotal);
    return int(std::floor(percent + 0.5f));
}

void LCDScreenMessage::callbackNUAN(QString &line1, QString &line2, IVoteConstants::VoteMode mode, bool due)
{
    Q_UNUSED(line1)
    if (!due)
        return;
    const bool numeric = mode == IVoteConstants::Numeric;
    const bool percentages = numeric ? m_settings->getNumBaseDisplay() : m_settings->getAlphaBaseDisplay();
    const unsigned top = numeric ? m_settings->getNumTop() : m_settings->getAlphaTop();

    TotalAnswers *totals = m_voteSessionStack->currentVoteSession()->ptrTotalAnswers();
    const unsigned shownTotal = totals->getVisualizedTotalVotes();
    const VoteSummary source = shownTotal > 0 ? totals->getVisualizedDataSource() : VoteSummary();
    line2 = topAnswerLine(source, shownTotal, top, percentages, m_screenCounter);
}

QString LCDScreenMessage::topAnswerLine(const VoteSummary &source, unsigned shownTotal, unsigned top,
                                        bool percentages, quint32 &screenCounter)
{
    // flat ends up ascending by count and then by answer text, so the most frequent answer is
    // last.
    SummaryFlat flat;
    if (shownTotal > 0)
        orderVoteSummary(source, flat);
    // A shown total with nothing to show (the totals changed between the two
    // reads) has no answer to cycle through either.
    const int n = flat.size();
    const int m = qMin(int(top), n);
    if (shownTotal == 0 || m <= 0)
        return tr("No votes");

    // Shows the r-th most frequent answer and stores r + 1 as the next position. With top 3 and
    // five answers, the calls show flat[4], flat[3], flat[2], then flat[4] again.
    const int r = int(screenCounter % unsigned(m));
    const QPair<int, QString> &entry = flat.at(n - 1 - r);
    screenCounter = unsigned(r + 1);

    // arg() fills only %1 and leaves %2, which is later replaced by the answer text.
    const QString value = percentages ? tr("%2 %1%").arg(roundedPercent(entry.first, shownTotal))
                                      : tr("%2 %1").arg(entry.first);
    // "%2 42%" is 6 long, which leaves 12. "Photosynthesis" is cut to "Photosynthes" (a shorter
    // answer is padded), and the result is 12 + 4 = 16 characters.
    const int room = qMax(AnswerLineRoom - value.size(), 0);
    const QString answer = entry.second.left(room).leftJustified(room, QLatin1Char(' '));
    return QString(value).replace(QStringLiteral("%2"), answer);
}

void LCDScreenMessage::callbackQUIZ(QString &line1, QString &line2, IVoteConstants::VoteMode mode, bool due)
{
    Q_UNUSED(line1)
    Q_UNUSED(mode)
    if (!due)
        return;
    // The whole built text, header and average included, is the lookup key in the
    // "LCDScreenMessage" context; without a matching entry Qt returns it unchanged.
    const QString text =
        QuizLine2Header + m_voteSessionStack->currentVoteSession()->ptrTotalAnswers()->getAverageComplete();
    line2 = QCoreApplication::translate("LCDScreenMessage", text.toUtf8().constData());
}

void LCDScreenMessage::orderVoteSummary(const VoteSummary &summary, SummaryFlat &flat)
{
    for (auto it = summary.cbegin(); it != summary.cend(); ++it)
        flat.append(qMakePair(it.value(), it.key()));
    std::stable_sort(flat.begin(), flat.end());
}
