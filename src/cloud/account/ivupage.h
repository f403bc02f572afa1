#pragma once

// The web-voting settings page as the older cloud registration dialogs see
// it: they only ask it to show the registration again after a change.
class IVuPage
{
public:
    virtual ~IVuPage() = default;
    virtual void updateValues() = 0;
};
