#pragma once

#include "votemodel/isppprogress.h"

class QObject;

// What the workflow states use of the self-paced progress window. The window
// is a QObject that also emits `windowClosed()` and `rejected()` when the
// instructor closes it; the states reach those signals through qObject().
class ISppProgressWindow : public ISppProgress
{
public:
    ~ISppProgressWindow() override = default;

    // Shows the window, or first the warning that student data will be shown.
    virtual void displayProgressWindow() = 0;
    virtual void hideProgressWindow() = 0;
    virtual bool isProgressWindowVisible() const = 0;
    virtual QObject *qObject() = 0;
};
