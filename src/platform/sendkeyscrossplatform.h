#pragma once

class ISendKeys;

// Picks the keystroke sender of the platform.
class SendKeysCrossPlatform
{
public:
    SendKeysCrossPlatform() = default;

    // A new sender, owned by the caller: the XTest sender when the X display
    // offers it, otherwise the logging defaults of ISendKeys.
    ISendKeys *factory();
};
