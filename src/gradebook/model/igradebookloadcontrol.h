#pragma once

// What the course loader reads of the gradebook window: its keep-loading
// flag, lowered from the window's thread to stop a load between files.
class IGradebookLoadControl
{
public:
    virtual ~IGradebookLoadControl() = default;

    // Read from the loading thread; the implementation must be thread-safe
    // (an atomic flag).
    virtual bool keepLoading() const = 0;
};
