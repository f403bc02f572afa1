#pragma once

class QAction;

// The application's shared actions by their catalogue id.
class IActionCatalogue
{
public:
    enum ActionId {
        StartStop = 0,
        SppStartStop = 1,
        ShowHideChart = 2,
        LoanClicker = 4,
        CourseSettings = 11,
        Quit = 13,
        About = 20,
    };

    virtual ~IActionCatalogue() = default;

    // Null when the catalogue has no action of that id.
    virtual QAction *action(int id) const = 0;
};
