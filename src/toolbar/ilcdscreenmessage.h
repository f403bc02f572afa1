#pragma once

// Starts and stops the base display's summary while a poll runs; the state
// machine calls it on entering polling and on leaving the stopped state.
class ILCDScreenMessage
{
public:
    virtual ~ILCDScreenMessage() = default;

    virtual void startTimer() = 0;
    virtual void stopTimer() = 0;
};
