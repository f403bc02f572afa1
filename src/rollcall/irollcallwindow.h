#pragma once

class QDialog;

// What the roll-call state uses of the full-screen roll-call window.
class IRollCallWindow
{
public:
    virtual ~IRollCallWindow() = default;

    // Loads the roster and registrations into the grid; false (the user has
    // been told why) when it cannot.
    virtual bool loadData() = 0;
    // Stops roll call on the bases and prepares the window's closing.
    virtual void closeClicked() = 0;
    // Writes the roll call's data to the course folder and clears the grid.
    virtual void cleanData() = 0;
    virtual QDialog *dialog() = 0;
};
