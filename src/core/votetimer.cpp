/*
 * Implements the poll timer as a state machine (Inactive, Started, Stopped). Elapsed time comes
 * from an injectable monotonic clock scaled by a configurable second length. Starting a count-down
 * creates a single-shot QTimer that calls internalStop when the wished duration runs out. add and
 * sub move that deadline and the wished duration together, while a count-up ignores them.
 * Durations come from the constructor, the settings store or a self-paced override; once the
 * override is set, retrieveSettings does nothing until retrieveSppDuration(-1) clears it.
 */
#include "core/votetimer.h"

#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"

#include <QTimer>
#include <QtDebug>

#include <chrono>
#include <cmath>

// A zero duration means count up. The default clock reads steady_clock in milliseconds, so
// wall-clock changes don't affect the elapsed time.
VoteTimer::VoteTimer(unsigned int duration, unsigned int crement)
    : m_initialDuration(duration)
    , m_wishedDuration(duration)
    , m_defaultCrement(crement)
    , m_mode(duration != 0 ? CountDown : CountUp)
    , m_clock([] {
        using namespace std::chrono;
        return static_cast<qint64>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    })
{
}

VoteTimer::~VoteTimer() = default;

void VoteTimer::setSettings(TallyoSettings *settings)
{
    m_settings = settings;
}

void VoteTimer::setDuration(unsigned int seconds)
{
    m_wishedDuration = seconds;
}

void VoteTimer::setInitialDuration(unsigned int seconds)
{
    m_initialDuration = seconds;
}

void VoteTimer::setDefaultCrement(unsigned int seconds)
{
    m_defaultCrement = seconds;
}

void VoteTimer::setSecondLength(int milliseconds)
{
    // A non-positive length falls back to 1000, so the division in elapsedMilliseconds never
    // divides by zero.
    m_secondLength = milliseconds > 0 ? milliseconds : 1000;
}

void VoteTimer::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

qint64 VoteTimer::elapsedMilliseconds() const
{
    // Scales real milliseconds into timer milliseconds. For example, with a second length of 100,
    // a clock that advanced 250 gives 250*1000/100 = 2500, i.e. 2.5 timer seconds. The value keeps
    // growing after stop, because the start mark is only reset by start.
    return m_everStarted ? (m_clock() - m_startMark) * 1000 / m_secondLength : 0;
}

double VoteTimer::elapsedSeconds() const
{
    return elapsedMilliseconds() / 1000.0;
}

void VoteTimer::start()
{
    // Only a running timer is refused, so a Stopped timer can be started again, and its actual
    // duration is reset.
    if (m_status == Started) {
        TYO7_DEBUG() << "Trying to start VoteTimer while status is not Inactive";
        return;
    }
    m_status = Started;
    // The mode follows m_wishedDuration, but the run then uses m_initialDuration. With wished 30
    // and initial 90, a 90-second count-down runs; with wished 0, the timer counts up whatever the
    // initial value is.
    m_mode = m_wishedDuration != 0 ? CountDown : CountUp;
    m_actualDuration = 0;
    if (m_mode == CountDown) {
        m_wishedDuration = m_initialDuration;
        // Parented to this object, so it is freed with the timer if it was not deleted earlier.
        m_countDown = new QTimer(this);
        m_countDown->setSingleShot(true);
        connect(m_countDown, &QTimer::timeout, this, &VoteTimer::internalStop);
        // For example, 90 timer seconds at 1000 ms each gives a 90000 ms single shot.
        m_countDown->start(static_cast<int>(m_wishedDuration) * m_secondLength);
    }
    m_startedOn = QDateTime::currentDateTime();
    m_startMark = m_clock();
    m_everStarted = true;
    emit started();
}

void VoteTimer::stop()
{
    // Stopping an Inactive or already Stopped timer only warns and changes nothing.
    if (m_status != Started) {
        qWarning() << "Trying to stop VoteTimer while status is not Started";
        return;
    }
    m_status = Stopped;
    if (m_countDown) {
        // The stop may come from this timer's own timeout.
        m_countDown->stop();
        // Deletion is deferred to the event loop, and the pointer is cleared so the next start
        // creates a fresh QTimer.
        m_countDown->deleteLater();
        m_countDown = nullptr;
    }
    m_stoppedOn = QDateTime::currentDateTime();
    // Truncated to whole timer seconds, so 12.9 elapsed seconds is recorded as 12.
    m_actualDuration = static_cast<unsigned int>(elapsedMilliseconds() / 1000);
}

// Reached from the count-down timeout; this is the only place stopped is emitted.
void VoteTimer::internalStop()
{
    stop();
    emit stopped();
}

void VoteTimer::add(uint _crement)
{
    // A zero step means the default step, so add(0) never adds nothing.
    const uint step = _crement == 0 ? m_defaultCrement : _crement;
    rescheduleTimer(static_cast<int>(step));
}

void VoteTimer::sub(uint _crement)
{
    const uint step = _crement == 0 ? m_defaultCrement : _crement;
    rescheduleTimer(-static_cast<int>(step));
}

// The elapsed time is truncated to whole seconds here. Example: wished 60, elapsed 50, sub(20):
// remaining is 10, the delta is capped to -10, the QTimer restarts at 0 and fires right away, and
// wished becomes 50. With add(15) at the same point, the QTimer restarts at 25 s and wished
// becomes 75. When not started, only wished changes, and a later start replaces it with the
// initial duration.
void VoteTimer::rescheduleTimer(int delta)
{
    TYO7_DEBUG() << "rescheduling:" << delta;
    if (m_mode == CountUp)
        return;
    if (m_status == Started && m_countDown) {
        const qint64 remaining = static_cast<qint64>(m_wishedDuration) - elapsedMilliseconds() / 1000;
        if (delta < 0 && remaining <= -delta)
            delta = static_cast<int>(-remaining);
        const qint64 interval = std::max<qint64>(0, remaining + delta);
        m_countDown->start(static_cast<int>(interval * m_secondLength));
    }
    const qint64 wished = static_cast<qint64>(m_wishedDuration) + delta;
    // Clamped at 0 so the unsigned duration cannot wrap.
    m_wishedDuration = wished < 0 ? 0 : static_cast<unsigned int>(wished);
}

int VoteTimer::getTime() const
{
    // A running count-down shows the wished duration minus elapsed seconds, truncated toward zero:
    // 60 - 12.7 gives 47. A stopped count-down shows 0 whether it ran out or was stopped, and an
    // inactive one shows the wished duration.
    if (m_mode == CountDown) {
        if (m_status == Started)
            return static_cast<int>(std::trunc(m_wishedDuration - elapsedSeconds()));
        if (m_status == Stopped)
            return 0;
        qWarning() << "stopwatch but not started not stopped " << m_wishedDuration;
        return static_cast<int>(m_wishedDuration);
    }
    // A count-up shows truncated elapsed seconds while running and the recorded actual duration
    // once stopped.
    if (m_status == Started)
        return static_cast<int>(std::trunc(elapsedSeconds()));
    if (m_status == Stopped)
        return static_cast<int>(m_actualDuration);
    qWarning() << "runaway but not started not stopped " << m_wishedDuration;
    return static_cast<int>(m_wishedDuration);
}

QString VoteTimer::getTimeString() const
{
    const int t = getTime();
    // Minutes and seconds are zero-padded to two digits each, so 125 seconds gives "02:05".
    return QStringLiteral("%1:%2").arg(t / 60, 2, 10, QLatin1Char('0')).arg(t % 60, 2, 10, QLatin1Char('0'));
}

bool VoteTimer::isTimerAutoStopped() const
{
    // True after any stop in count-down mode, including a direct stop(), since only the mode and
    // status are checked.
    return m_mode == CountDown && m_status == Stopped;
}

int VoteTimer::getTimerMode() const
{
    return m_mode;
}

void VoteTimer::setDurations(unsigned int seconds)
{
    // Sets the mode and both durations together, but leaves the status and any running QTimer as
    // they are.
    m_mode = seconds != 0 ? CountDown : CountUp;
    m_wishedDuration = seconds;
    m_initialDuration = seconds;
}

void VoteTimer::loadFromSettings()
{
    // Without a settings store the durations stay as they were.
    if (!m_settings) {
        TYO7_DEBUG() << "Warning, settings are not set!";
        return;
    }
    setDurations(m_settings->getTimerTime());
    TYO7_DEBUG() << "Timer settings updated";
}

void VoteTimer::retrieveSettings()
{
    if (m_sppOverride)
        return;
    loadFromSettings();
}

// -1 clears the override and reloads the durations from settings. Any other negative value is
// clamped to 0, giving a count-up with the override kept.
void VoteTimer::retrieveSppDuration(int seconds)
{
    if (seconds == -1) {
        m_sppOverride = false;
        loadFromSettings();
        return;
    }
    m_sppOverride = true;
    setDurations(static_cast<unsigned int>(std::max(0, seconds)));
    TYO7_DEBUG() << "Spp duration updated";
}

void VoteTimer::retrieveSppNoTimeLimit()
{
    // Has the same effect as retrieveSppDuration(0): a count-up, with the override set.
    m_sppOverride = true;
    setDurations(0);
    TYO7_DEBUG() << "Spp duration updated";
}

void VoteTimer::inspect(QString _str)
{
    TYO7_DEBUG() << "VoteTimer inspect ---------------------";
    TYO7_DEBUG() << "Function : " << _str;
    TYO7_DEBUG() << "Duration on init " << m_initialDuration;
    TYO7_DEBUG() << "Whished Duration " << m_wishedDuration;
    TYO7_DEBUG() << "Crement " << m_defaultCrement;
    TYO7_DEBUG() << "timer status " << m_status;
    TYO7_DEBUG() << "timer mode " << m_mode;
    TYO7_DEBUG() << "start time " << m_startMark;
    TYO7_DEBUG() << "started on " << m_startedOn;
    TYO7_DEBUG() << "stopped on " << m_stoppedOn;
    TYO7_DEBUG() << "actual duration " << m_actualDuration;
    TYO7_DEBUG() << "seconds elapsed since start" << elapsedSeconds();
    // Computed as wished minus elapsed, whatever the mode or status.
    TYO7_DEBUG() << "remaining seconds" << (m_wishedDuration - elapsedSeconds());
}
