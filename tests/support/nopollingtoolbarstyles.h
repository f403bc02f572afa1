#pragma once

#include "core/ipollingtoolbarstyles.h"

// Toolbar styles for tests whose Controller has no toolbar to restyle.
class NoPollingToolbarStyles final : public IPollingToolbarStyles
{
public:
    void switchNoneSppNormalStyle() override {}
    void switchNoneSppSmallStyle() override {}
    void switchSppNormalStyle() override {}
    void switchSppSmallStyle() override {}
};
