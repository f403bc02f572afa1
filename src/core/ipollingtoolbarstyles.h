#pragma once

// The polling toolbar's four looks, switched when the toolbar is shown for
// an ordinary or a self-paced session.
class IPollingToolbarStyles
{
public:
    virtual ~IPollingToolbarStyles() = default;

    virtual void switchNoneSppNormalStyle() = 0;
    virtual void switchNoneSppSmallStyle() = 0;
    virtual void switchSppNormalStyle() = 0;
    virtual void switchSppSmallStyle() = 0;
};
