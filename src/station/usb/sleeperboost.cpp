/*
 * Implements the sleeper with boost.thread. Every named pause passes its configured count and unit
 * to sleep: 10, 40 and 100 ms, then 1 and 2 s by default. sleep converts the count to microseconds
 * and waits until a UTC deadline. configurableSleep uses the cycle length given at construction.
 */
#include "sleeperboost.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/thread/thread.hpp>

#include <cstdint>

SleeperBoost::SleeperBoost(unsigned long configurableMs)
    : SleeperBoost(Durations(), configurableMs)
{
}

SleeperBoost::SleeperBoost(const Durations &durations, unsigned long configurableMs)
    : m_short(durations.shortMs)
    , m_mid(durations.midMs)
    , m_long(durations.longMs)
    , m_configurable(configurableMs)
    , m_veryLong(durations.veryLongS)
    , m_veryVeryLong(durations.veryVeryLongS)
{
}

void SleeperBoost::shortSleep()
{
    sleep(m_short, 'm');
}

void SleeperBoost::midSleep()
{
    sleep(m_mid, 'm');
}

void SleeperBoost::longSleep()
{
    sleep(m_long, 'm');
}

void SleeperBoost::veryLongSleep()
{
    sleep(m_veryLong, 's');
}

void SleeperBoost::veryVeryLongSleep()
{
    sleep(m_veryVeryLong, 's');
}

void SleeperBoost::configurableSleep()
{
    sleep(m_configurable, 'm');
}

void SleeperBoost::sleep(unsigned long count, unsigned char unit)
{
    long long micros = 0;
    switch (unit) {
    case 'm':
        // Milliseconds to microseconds: the default midSleep of 40 becomes 40,000.
        micros = static_cast<long long>(count) * 1000;
        break;
    case 's':
        // Seconds to microseconds: the default veryLongSleep of 1 becomes 1,000,000.
        micros = static_cast<long long>(static_cast<int32_t>(count & 0xFFFFFFFFu)) * 1000000;
        break;
    case 'u':
        micros = static_cast<long long>(count);
        break;
    default:
        return;
    }
    const auto deadline = boost::posix_time::microsec_clock::universal_time()
                          + boost::posix_time::microseconds(micros);
    // boost::this_thread::sleep is an interruption point, so an interrupted thread leaves the wait
    // with boost::thread_interrupted.
    boost::this_thread::sleep(deadline);
}
