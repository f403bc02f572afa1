#pragma once

// Finds a base, opens it and waits until it is gone, over and over.
class IConnectBase
{
public:
    virtual ~IConnectBase() = default;

    virtual void connectLoop() = 0;
    virtual void connectOnce() = 0;
    virtual void baseIsPresent() = 0;
    virtual bool testBaseIsPresent() = 0;
};
