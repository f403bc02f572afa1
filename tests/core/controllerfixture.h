/*
 * Builds a Controller wired to fakes, so tests can drive it and watch what it does.
 * FakeCoreSettings and TallyoSettings supply its settings, and a VoteSessionStack holds its
 * sessions. PlainRollCallFactory makes the stack's roll-call and capture sessions.
 * RecordingToolbar, ControllerSignalLog and two action counters record the results. The fixture
 * owns its FakeVoteBase objects and registers them in the order add is called, which fixes their
 * indexes. Each member is declared after every member whose address it takes, so the Controller is
 * built last and destroyed before the bases, stack and settings it points to.
 */
#pragma once

#include "core/actionlist.h"
#include "core/controller.h"
#include "core/ipollingtoolbarstyles.h"
#include "core/sessionsparameters.h"
#include "settings/tallyosettings.h"
#include "support/fakecoresettings.h"
#include "support/fakevotebase.h"
#include "votemodel/irollcallsessionfactory.h"
#include "votemodel/votesession.h"
#include "votemodel/votesessionstack.h"

#include <QAction>
#include <QStringList>
#include <QToolBar>

#include <memory>
#include <vector>

// Appends one tag per style switch to calls, so a test can check which styles were applied and in
// what order.
class RecordingToolbar final : public IPollingToolbarStyles
{
public:
    void switchNoneSppNormalStyle() override { calls << QStringLiteral("NoneSppNormal"); }
    void switchNoneSppSmallStyle() override { calls << QStringLiteral("NoneSppSmall"); }
    void switchSppNormalStyle() override { calls << QStringLiteral("SppNormal"); }
    void switchSppSmallStyle() override { calls << QStringLiteral("SppSmall"); }
    QStringList calls;
};

// Roll-call and capture sessions as plain vote sessions numbered 0.
class PlainRollCallFactory final : public IRollCallSessionFactory
{
public:
    // Keeps the settings pointer without owning it; the fixture's tallyoSettings is declared
    // before the factory, so it is built earlier and destroyed later.
    explicit PlainRollCallFactory(TallyoSettings *settings) : m_settings(settings) {}
    // Ignores the model and allocates a new session on every call; both factory methods build it
    // with the same arguments: number 0, MultipleChoice, and null or zero for the rest.
    IVoteSession *createRollCallSession(RollCallModel *, IVoteEvents *events) override
    {
        return new VoteSession(0, IVoteConstants::MultipleChoice, false, events, m_settings, nullptr, 0, 0, nullptr);
    }
    IVoteSession *createCaptureBaseCodeSession(CaptureBaseCodeModel *, IVoteEvents *events) override
    {
        return new VoteSession(0, IVoteConstants::MultipleChoice, false, events, m_settings, nullptr, 0, 0, nullptr);
    }

private:
    TallyoSettings *m_settings;
};

// Records the Controller's argument-less signals in the order of emission.
class ControllerSignalLog
{
public:
    // Connects one lambda per listed signal. The # operator turns each macro argument into the
    // appended text, so names lists the emissions in the order the Controller sent them. Each
    // lambda captures only this.
    explicit ControllerSignalLog(Controller &c)
    {
#define TALLYO_RECORD(name) QObject::connect(&c, &Controller::name, [this] { names << QStringLiteral(#name); })
        TALLYO_RECORD(oneBaseFound);
        TALLYO_RECORD(oneBaseConnected);
        TALLYO_RECORD(oneBaseDisconnected);
        TALLYO_RECORD(oneBaseFrequenciesFree);
        TALLYO_RECORD(oneBaseFrequenciesOccupied);
        TALLYO_RECORD(oneBaseFirmwareNotSupported);
        TALLYO_RECORD(webBaseFoundSignal);
        TALLYO_RECORD(webBaseDisconnectedSignal);
        TALLYO_RECORD(nimboBaseFoundSignal);
        TALLYO_RECORD(nimboBaseConnectedSignal);
        TALLYO_RECORD(nimboBaseDisconnectedSignal);
        TALLYO_RECORD(remoteBaseFoundSignal);
        TALLYO_RECORD(remoteBaseConnectedSignal);
        TALLYO_RECORD(remoteBaseDisconnectedSignal);
        TALLYO_RECORD(remoteBaseFrequenciesFreeSignal);
        TALLYO_RECORD(remoteBaseFrequenciesOccupiedSignal);
        TALLYO_RECORD(remoteBaseFirmwareNotSupportedSignal);
        TALLYO_RECORD(vuServerConnectionErrorSessionCancelled);
        TALLYO_RECORD(createCourseSessionFailed);
        TALLYO_RECORD(checkBaseFirmwareAndNetworkPassed);
#undef TALLYO_RECORD
    }
    // Emission order is kept; tests clear it between steps when they only want the later signals.
    QStringList names;
};

struct ControllerFixture {
    // Hooks the roll-call factory into the stack before any test starts a roll call, and sets the
    // finish delays to 20 and 30 so delayed finishes land within a test's waits. It also counts
    // each trigger of the start/stop and close-toolbar actions.
    ControllerFixture()
    {
        stack.setRollCallSessionFactory(&rollCallFactory);
        controller.setFinishDelays(20, 30);
        QObject::connect(actions.action(ActionList::ActionStartStop), &QAction::triggered,
                         [this] { ++startStopTriggers; });
        QObject::connect(actions.action(ActionList::ActionCloseToolbar), &QAction::triggered,
                         [this] { ++closeToolbarTriggers; });
    }

    // Keeps ownership in bases and gives the Controller only a raw pointer, so every base lives
    // until the fixture is destroyed. Registration order sets the index; for example, a fourth add
    // after addStandardBases gets index 3.
    FakeVoteBase *add(int type)
    {
        bases.push_back(std::make_unique<FakeVoteBase>(type));
        controller.addBaseInterface(bases.back().get());
        return bases.back().get();
    }
    // The three bases start-up registers: USB 0, web 1, cloud 2.
    void addStandardBases()
    {
        usb = add(TallyoInterface::UsbBase);
        web = add(TallyoInterface::WebBase);
        cloud = add(TallyoInterface::NimboBase);
    }
    IVoteSession *current() const { return stack.currentVoteSession(); }
    // Gives tests direct access to the Controller's session parameters, for example to set the
    // vote mode before a self-paced start.
    SessionsParameters &params() { return *controller.sessionsParameters; }

    FakeCoreSettings settings;
    TallyoSettings tallyoSettings;
    PlainRollCallFactory rollCallFactory{&tallyoSettings};
    // Built after tallyoSettings because it takes that member's address; the other three arguments
    // are null.
    VoteSessionStack stack{nullptr, &tallyoSettings, nullptr, nullptr};
    ActionList actions{QStringLiteral("Tallyo Classic")};
    RecordingToolbar toolbar;
    std::vector<std::unique_ptr<FakeVoteBase>> bases;
    // The SessionsParameters object is allocated here and handed to the Controller; the fixture
    // keeps no other pointer to it and reaches it through params.
    Controller controller{&settings, &stack, new SessionsParameters, nullptr, nullptr, &actions, &toolbar};
    // These stay null until addStandardBases or a test assigns them, and raise and most tests
    // dereference them.
    FakeVoteBase *usb = nullptr;
    FakeVoteBase *web = nullptr;
    FakeVoteBase *cloud = nullptr;
    // Incremented from the constructor's connections each time the matching action is triggered.
    int startStopTriggers = 0;
    int closeToolbarTriggers = 0;
};
