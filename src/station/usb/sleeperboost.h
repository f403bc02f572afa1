#pragma once

#include "station/usb/isleeper.h"

// The sleeper of the device threads: interruptible boost.thread sleeps, so a
// thread interrupted while it pauses ends the pause at once.
class SleeperBoost : public ISleeper
{
public:
    // The pause lengths; the defaults are what the bases need, tests shorten them.
    struct Durations
    {
        unsigned long shortMs = 10;
        unsigned long midMs = 40;
        unsigned long longMs = 100;
        unsigned long veryLongS = 1;
        unsigned long veryVeryLongS = 2;
    };

    // configurableMs is the cloud vote polling cycle, read by the caller once.
    explicit SleeperBoost(unsigned long configurableMs = 0);
    SleeperBoost(const Durations &durations, unsigned long configurableMs = 0);
    ~SleeperBoost() override = default;

    void shortSleep() override;
    void midSleep() override;
    void longSleep() override;
    void veryLongSleep() override;
    void veryVeryLongSleep() override;
    void sleep(unsigned long count, unsigned char unit) override;
    virtual void configurableSleep();

private:
    const unsigned long m_short;
    const unsigned long m_mid;
    const unsigned long m_long;
    const unsigned long m_configurable;
    const unsigned long m_veryLong;
    const unsigned long m_veryVeryLong;
};
