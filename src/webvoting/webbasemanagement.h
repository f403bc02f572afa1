#pragma once

#include "station/usb/ibasemanagement.h"

// The web-voting chain's connection-state keeper. The web base reports free
// frequencies through it; the API facade reports the base disconnected when
// a protocol exception reaches it.
class WebBaseManagement final : public IBaseManagement
{
public:
    explicit WebBaseManagement(IBaseManagementEvents *sink);
    ~WebBaseManagement() override = default;

    void blockUntilBaseConnected() override {}
    void baseNotPluggedIn() override;
    void basePluggedIn() override;
    void baseOpening() override {}
    void baseIsOpen() override {}
    // Called from whichever thread made the failing service call.
    void baseDisconnected() override;
    void basePingFailed() override;
    void instructorRemoteCommandReceived(ClickerID, VoteAnswer) override {}
    void frequenceFree() override;
    void frequenceOccupied(std::string) override {}

private:
    boost::mutex m_mutex;
};
