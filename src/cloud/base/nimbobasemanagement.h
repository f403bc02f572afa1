#pragma once

#include "station/usb/ibasemanagement.h"

#include <atomic>

// The cloud base's connection state and the gate to its events sink: the
// supervision's search reports reach the sink a limited number of times
// between two successful searches.
class NimboBaseManagement final : public IBaseManagement
{
public:
    explicit NimboBaseManagement(IBaseManagementEvents *events);
    ~NimboBaseManagement() override = default;

    void blockUntilBaseConnected() override {}
    void baseNotPluggedIn() override;
    void basePluggedIn() override;
    void baseOpening() override {}
    void baseIsOpen() override {}
    void baseDisconnected() override;
    void basePingFailed() override;
    void instructorRemoteCommandReceived(ClickerID, VoteAnswer) override {}
    void frequenceFree() override;
    void frequenceOccupied(std::string) override {}

private:
    static constexpr int ReportLimit = 2;
    std::atomic<int> m_notPluggedInReports{0};
    std::atomic<int> m_pingFailedReports{0};
};
