#pragma once

#include <functional>

// Where the Canvas rosters read the fill-SIS-ID setting ("fillSISID" in group
// "CanvasID" of the global settings file). The setting is asked afresh at every
// use, so a change takes effect at once. Until a source is set it reads false,
// the setting's default.
class CanvasIdSetting final
{
public:
    static bool fillSISID();
    static void setSource(std::function<bool()> source);
};
