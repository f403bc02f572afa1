#pragma once

// Pauses the calling thread for one of a few named durations, so that every
// pause between base commands, service polls and connection attempts comes
// from one place.
class ISleeper
{
public:
    virtual ~ISleeper() = default;

    virtual void shortSleep() = 0;
    virtual void midSleep() = 0;
    virtual void longSleep() = 0;
    virtual void veryLongSleep() = 0;
    virtual void veryVeryLongSleep() = 0;
    // count units of 'm' milliseconds, 's' seconds or 'u' microseconds;
    // any other unit returns at once.
    virtual void sleep(unsigned long count, unsigned char unit) = 0;
};
