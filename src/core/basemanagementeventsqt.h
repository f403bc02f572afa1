#pragma once

#include "core/basemanagementqtsignals.h"
#include "core/ibasemanagementevents.h"

// Turns one vote base's events into argument-less Qt signals. Stateless:
// each event logs one debug line and emits its signal on the raising thread,
// so receivers on the main thread get it queued, in order of emission.
class BaseManagementEventsQt final : public BaseManagementQtSignals, public IBaseManagementEvents
{
    Q_OBJECT
public:
    using BaseManagementQtSignals::BaseManagementQtSignals;

    void baseOpening() override;
    void baseIsOpen() override;
    void baseDisconnected() override;
    void basePingFailed() override;
    void frequenciesAreFree() override;
    void frequenciesAreOccupied() override;
    // The two arguments are dropped: receivers only learn that a key came.
    void instructorRemoteCommandReceived(ClickerID clickerId, VoteAnswer answer) override;
    void instructorRemoteCommandStartStopSelect() override;
    void instructorRemoteCommandShowResults() override;
    void instructorRemoteCommandNext() override;
    void instructorRemoteCommandPrev() override;
    void instructorRemoteCommandSelectAnswer() override;
    void instructorRemoteCommandLeft() override;
    void instructorRemoteCommandRight() override;
    void instructorRemoteCommandUp() override;
    void instructorRemoteCommandDown() override;
    void instructorRemoteCommandPrevBis() override;
    void instructorRemoteCommandNextBis() override;
    void instructorRemoteCommandUnrecognized() override;
    void instructorRemoteCommandPressedTwice() override;
};
