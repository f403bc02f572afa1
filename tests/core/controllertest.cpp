/*
 * Tests the Controller's bookkeeping of its bases. It covers how registration assigns indexes and
 * routes fan-outs by type, and how each base's found, connected, lost and frequency signals merge
 * into the one-base and remote signals under the web and cloud course switches. It also covers
 * when losing a base stops a running poll, and how settings changes, server checks, firmware
 * queries and one-shot slots reach the bases or the Controller's signals. A helper raises named
 * events on the three standard bases. ControllerSignalLog is attached only after the setup events
 * are replayed, so each comparison sees only the case's own event.
 */
#include "controllerfixture.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <functional>

TEST(Controller, RegistrationGivesIndexesInOrderAndFilesBasesByType)
{
    ControllerFixture f;
    f.addStandardBases();
    FakeVoteBase *test = f.add(TallyoInterface::TestBase);
    FakeVoteBase *secondUsb = f.add(TallyoInterface::UsbBase);
    // The log capture starts just before the odd type is added, so the warning checked is the one
    // that registration causes.
    LogCapture log;
    // Type 7 is unsupported but still takes the next index, 5.
    FakeVoteBase *odd = f.add(7);
    EXPECT_TRUE(log.contains(QStringLiteral("Unsupported BaseType: 7")));
    EXPECT_EQ(f.usb->getBaseIdx(), 0);
    EXPECT_EQ(f.web->getBaseIdx(), 1);
    EXPECT_EQ(f.cloud->getBaseIdx(), 2);
    EXPECT_EQ(test->getBaseIdx(), 3);
    EXPECT_EQ(secondUsb->getBaseIdx(), 4);
    EXPECT_EQ(odd->getBaseIdx(), 5);

    // The second USB base is served by USB fan-outs; the odd one by fan-outs to every base.
    f.controller.reInitiate();
    // Every base, the odd one included, restarts once. The roll call then reaches both USB bases
    // and no other.
    for (const auto &base : f.bases)
        EXPECT_EQ(base->count("reStart"), 1);
    f.controller.startRollCall();
    EXPECT_EQ(f.usb->count("startVotes"), 1);
    EXPECT_EQ(secondUsb->count("startVotes"), 1);
    EXPECT_EQ(f.web->count("startVotes"), 0);
    EXPECT_EQ(odd->count("startVotes"), 0);
}

namespace {

// Each event maps to one FakeVoteBase trigger on usb, web or cloud, so raise needs
// addStandardBases to have run first.
enum Event { UsbFound, UsbConnected, UsbLost, WebFound, WebConnected, WebLost, CloudFound, CloudConnected, CloudLost,
             UsbFree, UsbOccupied, WebFree, CloudFree, WebPing, CloudPing };

void raise(ControllerFixture &f, Event e)
{
    switch (e) {
    case UsbFound: f.usb->found(); break;
    case UsbConnected: f.usb->connected(); break;
    case UsbLost: f.usb->disconnected(); break;
    case WebFound: f.web->found(); break;
    case WebConnected: f.web->connected(); break;
    case WebLost: f.web->disconnected(); break;
    case CloudFound: f.cloud->found(); break;
    case CloudConnected: f.cloud->connected(); break;
    case CloudLost: f.cloud->disconnected(); break;
    case UsbFree: f.usb->frequenciesFree(); break;
    case UsbOccupied: f.usb->frequenciesOccupied(); break;
    case WebFree: f.web->frequenciesFree(); break;
    case CloudFree: f.cloud->frequenciesFree(); break;
    case WebPing: f.web->pingFailed(); break;
    case CloudPing: f.cloud->pingFailed(); break;
    }
}

// Registers the three bases, sets the course switches and replays what the
// bases reported before the case's own event.
void prepareControllerCase(ControllerFixture &f, bool webOn, bool cloudOn, const std::vector<Event> &before)
{
    // The switches are written to the public fields rather than through the setters, which the
    // course-switch test shows emit signals of their own.
    f.addStandardBases();
    f.controller.webCourseEnabled = webOn;
    f.controller.nimboCourseEnabled = cloudOn;
    for (Event e : before)
        raise(f, e);
}

struct MergeCase {
    const char *name;
    bool webOn;
    bool cloudOn;
    std::vector<Event> before;
    Event event;
    // Signal names expected in emission order after the event; an empty list means nothing is
    // emitted.
    QStringList expected;
};

} // namespace

TEST(Controller, PerBaseSignalsMergeIntoOneBaseSignalsByEnabledBases)
{
    // With both switches off, the USB base drives the one-base signals, web events are silent and
    // a cloud connect gives only nimboBaseConnectedSignal. With web on, only the web base's state
    // drives the one-base signals, and USB events give just the remote signals. With cloud on, a
    // USB connect still reports one base while the cloud base is away, but a USB loss does not;
    // cloud events reach the one-base signals only when no USB base is connected. USB frequency
    // reports always pass, while web and cloud reports pass only with their switch on.
    const std::vector<MergeCase> cases = {
        {"usb found, all off", false, false, {}, UsbFound, {"oneBaseFound", "remoteBaseFoundSignal"}},
        {"usb connected, all off", false, false, {}, UsbConnected,
         {"oneBaseFound", "oneBaseConnected", "remoteBaseConnectedSignal"}},
        {"usb lost, all off", false, false, {UsbConnected}, UsbLost,
         {"oneBaseDisconnected", "remoteBaseDisconnectedSignal"}},
        {"usb found, web on and connected", true, false, {WebConnected}, UsbFound, {"remoteBaseFoundSignal"}},
        {"usb connected, web on and connected", true, false, {WebConnected}, UsbConnected,
         {"remoteBaseConnectedSignal"}},
        {"usb lost, web on and connected", true, false, {WebConnected, UsbConnected}, UsbLost,
         {"remoteBaseDisconnectedSignal"}},
        {"usb lost, web on and found", true, false, {WebFound, UsbConnected}, UsbLost,
         {"remoteBaseDisconnectedSignal"}},
        // With web voting on only the web-voting base counts, whatever its state.
        {"usb found, web on, web base away", true, false, {}, UsbFound, {"remoteBaseFoundSignal"}},
        {"usb connected, web on, web base away", true, false, {}, UsbConnected, {"remoteBaseConnectedSignal"}},
        {"usb lost, web on, web base away", true, false, {UsbConnected}, UsbLost, {"remoteBaseDisconnectedSignal"}},
        {"web lost, usb connected", true, false, {WebConnected, UsbConnected}, WebLost,
         {"oneBaseDisconnected", "webBaseDisconnectedSignal"}},
        {"web found, web on", true, false, {}, WebFound, {"oneBaseFound", "webBaseFoundSignal"}},
        {"web connected, web on", true, false, {}, WebConnected, {"oneBaseConnected", "remoteBaseConnectedSignal"}},
        {"web lost, web on", true, false, {WebConnected}, WebLost, {"oneBaseDisconnected", "webBaseDisconnectedSignal"}},
        {"web found, web off", false, false, {}, WebFound, {}},
        {"web connected, web off", false, false, {}, WebConnected, {}},
        {"web lost, web off", false, false, {}, WebLost, {}},
        {"usb found, cloud on and connected", false, true, {CloudConnected}, UsbFound, {"remoteBaseFoundSignal"}},
        {"usb connected, cloud on and connected", false, true, {CloudConnected}, UsbConnected,
         {"remoteBaseConnectedSignal"}},
        {"usb connected, cloud on, cloud away", false, true, {}, UsbConnected,
         {"oneBaseFound", "oneBaseConnected", "remoteBaseConnectedSignal"}},
        {"cloud connected, usb connected", false, true, {UsbConnected}, CloudConnected,
         {"nimboBaseConnectedSignal", "remoteBaseConnectedSignal"}},
        {"cloud connected, no usb", false, true, {}, CloudConnected, {"nimboBaseConnectedSignal", "oneBaseConnected"}},
        {"cloud found, usb found", false, true, {UsbFound}, CloudFound, {"nimboBaseFoundSignal"}},
        {"cloud found, usb connected", false, true, {UsbConnected}, CloudFound, {"nimboBaseFoundSignal"}},
        {"cloud found, no usb", false, true, {}, CloudFound, {"oneBaseFound", "nimboBaseFoundSignal"}},
        {"cloud lost, no usb", false, true, {CloudConnected}, CloudLost,
         {"oneBaseDisconnected", "nimboBaseDisconnectedSignal"}},
        {"cloud lost, usb connected", false, true, {UsbConnected, CloudConnected}, CloudLost,
         {"nimboBaseDisconnectedSignal"}},
        {"usb lost, cloud on and connected", false, true, {CloudConnected, UsbConnected}, UsbLost,
         {"remoteBaseDisconnectedSignal"}},
        // With cloud polling on, the USB base's loss is not the state machine's.
        {"usb lost, cloud on but away", false, true, {UsbConnected}, UsbLost, {"remoteBaseDisconnectedSignal"}},
        {"cloud connected, cloud off", false, false, {}, CloudConnected, {"nimboBaseConnectedSignal"}},
        {"cloud found, cloud off", false, false, {}, CloudFound, {}},
        {"cloud lost, cloud off", false, false, {CloudConnected}, CloudLost, {}},
        {"usb free", false, false, {}, UsbFree, {"oneBaseFrequenciesFree", "remoteBaseFrequenciesFreeSignal"}},
        {"usb occupied", true, true, {}, UsbOccupied,
         {"oneBaseFrequenciesOccupied", "remoteBaseFrequenciesOccupiedSignal"}},
        {"web free, web on", true, false, {}, WebFree, {"oneBaseFrequenciesFree", "remoteBaseFrequenciesFreeSignal"}},
        {"web free, web off", false, false, {}, WebFree, {}},
        {"cloud free, cloud on", false, true, {}, CloudFree,
         {"oneBaseFrequenciesFree", "remoteBaseFrequenciesFreeSignal"}},
        {"cloud free, cloud off", false, false, {}, CloudFree, {}},
    };
    // The setup events run before the log is connected, so none of them appears in names.
    for (const MergeCase &c : cases) {
        ControllerFixture f;
        prepareControllerCase(f, c.webOn, c.cloudOn, c.before);
        ControllerSignalLog log(f.controller);
        raise(f, c.event);
        EXPECT_EQ(log.names, c.expected) << c.name;
    }
}

TEST(Controller, LosingTheLastBaseStopsARunningPollFirst)
{
    struct Case {
        const char *name;
        bool webOn;
        bool cloudOn;
        std::vector<Event> before;
        Event event;
        // The number of start/stop action triggers the event must cause.
        int stops;
    };
    const Case cases[] = {
        {"usb lost, all off", false, false, {UsbConnected}, UsbLost, 1},
        {"usb lost, web on and connected", true, false, {WebConnected, UsbConnected}, UsbLost, 0},
        {"usb lost, web on, web base away", true, false, {UsbConnected}, UsbLost, 0},
        {"usb lost, cloud connected", false, true, {UsbConnected, CloudConnected}, UsbLost, 0},
        {"usb lost, cloud away", false, true, {UsbConnected}, UsbLost, 0},
        {"cloud lost, no usb", false, true, {CloudConnected}, CloudLost, 1},
        {"cloud lost, usb connected", false, true, {UsbConnected, CloudConnected}, CloudLost, 0},
        // The web-voting base's loss is reported, but stops no poll.
        {"web lost, web on", true, false, {WebConnected}, WebLost, 0},
        {"web lost, usb connected", true, false, {UsbConnected, WebConnected}, WebLost, 0},
        {"web lost, web off", false, false, {UsbConnected, WebConnected}, WebLost, 0},
    };
    for (const Case &c : cases) {
        ControllerFixture f;
        prepareControllerCase(f, c.webOn, c.cloudOn, c.before);
        // A poll is running when the event fires.
        f.controller.startVoteSession(nullptr);
        QStringList order;
        // Connected after the fixture's own counter; these record whether the stop action fires
        // before oneBaseDisconnected.
        QObject::connect(f.actions.action(ActionList::ActionStartStop), &QAction::triggered,
                         [&] { order << QStringLiteral("stop"); });
        QObject::connect(&f.controller, &Controller::oneBaseDisconnected, [&] { order << QStringLiteral("lost"); });
        raise(f, c.event);
        EXPECT_EQ(f.startStopTriggers, c.stops) << c.name;
        // When a stop happens it must come before the loss is announced.
        if (c.stops)
            EXPECT_EQ(order, (QStringList{"stop", "lost"})) << c.name;
    }

    // With no poll running, losing the only connected base triggers no stop.
    ControllerFixture idle;
    idle.addStandardBases();
    idle.usb->connected();
    idle.usb->disconnected();
    EXPECT_EQ(idle.startStopTriggers, 0);
}

TEST(Controller, CourseSwitchesRecomputeTheOneBaseView)
{
    // web chooses which setter is called and value is the new switch state.
    struct Case { const char *name; std::vector<Event> before; bool web; bool value; QStringList expected; };
    // Each setter recomputes which base counts and emits the one-base state anew: found then
    // connected when the counted base is connected, disconnected otherwise. The exception is cloud
    // on with only USB connected, which emits nothing.
    const std::vector<Case> cases = {
        {"cloud on, cloud connected", {CloudConnected}, false, true, {"oneBaseFound", "oneBaseConnected"}},
        {"cloud on, only usb connected", {UsbConnected}, false, true, {}},
        {"cloud on, nothing connected", {}, false, true, {"oneBaseDisconnected"}},
        {"cloud off, usb connected", {UsbConnected}, false, false, {"oneBaseFound", "oneBaseConnected"}},
        {"cloud off, usb away", {CloudConnected}, false, false, {"oneBaseDisconnected"}},
        {"web off, usb connected", {UsbConnected}, true, false, {"oneBaseFound", "oneBaseConnected"}},
        {"web off, usb away", {}, true, false, {"oneBaseDisconnected"}},
        {"web on, web connected", {WebConnected}, true, true, {"oneBaseFound", "oneBaseConnected"}},
        {"web on, web base and usb away", {}, true, true, {"oneBaseDisconnected"}},
        {"web on, web base away, usb connected", {UsbConnected}, true, true, {"oneBaseDisconnected"}},
        {"web off, only the web base connected", {WebConnected}, true, false, {"oneBaseDisconnected"}},
    };
    for (const Case &c : cases) {
        ControllerFixture f;
        f.addStandardBases();
        for (Event e : c.before)
            raise(f, e);
        ControllerSignalLog log(f.controller);
        if (c.web)
            f.controller.setWebCourseEnabled(c.value);
        else
            f.controller.setNimboCourseEnabled(c.value);
        EXPECT_EQ(log.names, c.expected) << c.name;
    }
}

// Entering "searching" asks the Controller to announce the course's base
// again when it is connected already, as the one-base view counts it.
TEST(Controller, AnnouncingTheCourseBaseFollowsTheOneBaseView)
{
    // announced tells whether announceConnectedBase should emit found then connected.
    struct Case { const char *name; bool webOn; bool cloudOn; std::vector<Event> before; bool announced; };
    const std::vector<Case> cases = {
        {"all off, usb connected", false, false, {UsbConnected}, true},
        {"all off, only the web base connected", false, false, {WebConnected}, false},
        {"web on, web connected", true, false, {WebConnected}, true},
        {"web on, only usb connected", true, false, {UsbConnected}, false},
        {"cloud on, cloud connected", false, true, {CloudConnected}, true},
        {"cloud on, only usb connected", false, true, {UsbConnected}, true},
        {"nothing connected", false, false, {UsbFound}, false},
    };
    for (const Case &c : cases) {
        ControllerFixture f;
        prepareControllerCase(f, c.webOn, c.cloudOn, c.before);
        ControllerSignalLog log(f.controller);
        // When the counted base is not connected, nothing is emitted, not even a disconnected
        // signal.
        f.controller.announceConnectedBase();
        const QStringList expected =
            c.announced ? QStringList{"oneBaseFound", "oneBaseConnected"} : QStringList{};
        EXPECT_EQ(log.names, expected) << c.name;
    }
}

TEST(Controller, PingFailuresCountOnlyWhileTheirCourseSwitchIsOn)
{
    ControllerFixture f;
    f.addStandardBases();
    // Failures raised while both switches are off are not recorded.
    raise(f, WebPing);
    raise(f, CloudPing);
    EXPECT_FALSE(f.controller.getWebBasePingFailed());
    EXPECT_FALSE(f.controller.getNimboBasePingFailed());
    f.controller.webCourseEnabled = true;
    f.controller.nimboCourseEnabled = true;
    raise(f, WebPing);
    raise(f, CloudPing);
    EXPECT_TRUE(f.controller.getWebBasePingFailed());
    EXPECT_TRUE(f.controller.getNimboBasePingFailed());
    // Clearing the web flag also resets the cloud flag.
    f.controller.clearWebBasePingFailed();
    EXPECT_FALSE(f.controller.getWebBasePingFailed());
    EXPECT_FALSE(f.controller.getNimboBasePingFailed());
}

TEST(Controller, OpenConnectionsLogsInEveryBaseAndReappliesTheSwitch)
{
    ControllerFixture f;
    f.addStandardBases();
    f.usb->connected();
    f.settings.nimboEnabled = true;
    ControllerSignalLog log(f.controller);
    // Each base is logged in once. With the cloud setting on and the USB base connected, the call
    // then emits found and connected.
    f.controller.openConnections();
    for (const auto &base : f.bases)
        EXPECT_EQ(base->count("login()"), 1);
    EXPECT_EQ(log.names, (QStringList{"oneBaseFound", "oneBaseConnected"}));

    f.settings.nimboEnabled = false;
    f.controller.webCourseEnabled = true;
    f.usb->disconnected();
    log.names.clear();
    // With the cloud setting off, web on and USB now lost, the reapplied switch reports one
    // disconnect.
    f.controller.openConnections();
    EXPECT_EQ(log.names, QStringList{"oneBaseDisconnected"});
}

TEST(Controller, SettingsChangesPushTheBaseConfiguration)
{
    ControllerFixture f;
    f.addStandardBases();
    // A first frequency of 300 reaches every base as 0, while 66 passes unchanged.
    f.settings.first = QChar(300);
    f.settings.second = QChar(66);
    f.settings.instructorRemoteId = QStringLiteral("0A0B0C0D");
    f.settings.welcome = QStringLiteral("Hello class");
    // Each base gets exactly three calls, in this order: instructor id, frequencies, welcome
    // message.
    f.settings.announce();
    for (const auto &base : f.bases) {
        EXPECT_EQ(base->calls(), (QStringList{"setInstructorId", "changeFrequencies", "setWelcomeMessage"}));
        EXPECT_EQ(base->m_lastFirst, 0);
        EXPECT_EQ(base->m_lastSecond, 66);
        EXPECT_EQ(base->m_lastInstructorId, "0A0B0C0D");
        EXPECT_EQ(base->m_lastWelcome, "Hello class");
    }
}

TEST(Controller, ServerCheckTriesTheFirstBaseOfItsTypeThreeTimes)
{
    struct Case { const char *name; QList<bool> answers; bool expected; int calls; };
    // answers are the fake's successive replies and calls the attempts expected. Tries stop at the
    // first true and never go past three; an empty list counts as never answering, and a true at
    // the fourth try is never reached.
    const Case cases[] = {
        {"never answers", {}, false, 3},
        {"answers at the second try", {false, true}, true, 2},
        {"answers at once", {true}, true, 1},
        {"answers too late", {false, false, false, true}, false, 3},
    };
    for (const Case &c : cases) {
        ControllerFixture f;
        f.addStandardBases();
        // This second web base would answer at once, but it must never be asked, since only the
        // first base of the type is tried.
        FakeVoteBase *secondWeb = f.add(TallyoInterface::WebBase);
        secondWeb->m_networkAnswers = {true};
        f.web->m_networkAnswers = c.answers;
        EXPECT_EQ(f.controller.checkNetworkConnectionWithVuServer(true), c.expected) << c.name;
        EXPECT_EQ(f.web->count("checkNetworkConnectionWithServer"), c.calls) << c.name;
        EXPECT_EQ(secondWeb->count("checkNetworkConnectionWithServer"), 0) << c.name;
        EXPECT_EQ(f.cloud->count("checkNetworkConnectionWithServer"), 0) << c.name;
        // The check hands the course name to the web base it asks.
        EXPECT_EQ(f.web->m_lastCourseName, QStringLiteral("Physics 101")) << c.name;
    }

    ControllerFixture none;
    none.usb = none.add(TallyoInterface::UsbBase);
    // With only a USB base, both server checks and checkVuSession succeed without calling it, and
    // the firmware version returned is 0.
    EXPECT_TRUE(none.controller.checkNetworkConnectionWithVuServer(false));
    EXPECT_TRUE(none.controller.checkNetworkConnectionWithNimboServer(false));
    EXPECT_TRUE(none.controller.checkVuSession());
    EXPECT_EQ(none.usb->count("checkNetworkConnectionWithServer"), 0);
    EXPECT_EQ(none.controller.getBaseFirmwareVersion(), 0u);

    ControllerFixture cloudOnly;
    cloudOnly.addStandardBases();
    // With the tries raised to 5 and no answers set, the cloud base is asked five times and the
    // check fails.
    cloudOnly.controller.setNetworkCheckTries(5);
    EXPECT_FALSE(cloudOnly.controller.checkNetworkConnectionWithNimboServer(true));
    EXPECT_EQ(cloudOnly.cloud->count("checkNetworkConnectionWithServer"), 5);
    // checkVuSession follows the web base's result.
    cloudOnly.web->m_vuSessionResult = false;
    EXPECT_FALSE(cloudOnly.controller.checkVuSession());
}

TEST(Controller, FirmwareVersionComesFromTheFirstUsbBase)
{
    ControllerFixture f;
    // A web base registered first shows that the first USB base is chosen, not the first base
    // overall; the second USB base's version is ignored.
    f.add(TallyoInterface::WebBase);
    FakeVoteBase *first = f.add(TallyoInterface::UsbBase);
    FakeVoteBase *second = f.add(TallyoInterface::UsbBase);
    first->m_firmwareVersion = 0x0205;
    second->m_firmwareVersion = 0x0300;
    EXPECT_EQ(f.controller.getBaseFirmwareVersion(), 0x0205u);
}

TEST(Controller, OneShotSlotsEmitTheirSignals)
{
    ControllerFixture f;
    ControllerSignalLog log(f.controller);
    // Each slot re-emits as signals: remoteBaseFirmwareNotSupported gives two, and the two
    // cancellation slots together give a single vuServerConnectionErrorSessionCancelled.
    f.controller.remoteBaseFirmwareNotSupported();
    f.controller.nimboBaseConnectionErrorSessionCancelled();
    f.controller.webBaseConnectionErrorSessionCancelled();
    f.controller.nimboBaseErrorCreateCourseSession();
    f.controller.passBaseFirmwareAndNetworkChecking();
    EXPECT_EQ(log.names, (QStringList{"oneBaseFirmwareNotSupported", "remoteBaseFirmwareNotSupportedSignal",
                                      "vuServerConnectionErrorSessionCancelled", "createCourseSessionFailed",
                                      "checkBaseFirmwareAndNetworkPassed"}));
}

// The cloud's inline messages are translated once, in the language in force
// when the Controller is built; a later change of language leaves them.
TEST(Controller, InlineMessagesAreTranslatedOnceWhenBuilt)
{
    const QString english = QStringLiteral("Could not connect to NIMBO. Please try again later.");
    const QString portuguese = QStringLiteral("Não foi possível conectar ao NIMBO. Tente novamente mais tarde.");
    QTranslator translator;
    // ASSERT stops the test here if the Portuguese catalogue cannot be loaded from the resources.
    ASSERT_TRUE(translator.load(QStringLiteral("TallyoLite_pt_BR"), QStringLiteral(":/translations/")));
    QCoreApplication::installTranslator(&translator);
    {
        // Built while the translator is installed, the Controller sets the static messages in
        // Portuguese. Removing the translator afterwards leaves them unchanged.
        ControllerFixture f;
        EXPECT_EQ(Controller::NIMBO_CouldNotConnectToNimboInlineMessage, portuguese);
        EXPECT_EQ(Controller::NIMBO_CredentialsInvalidInlineMessage,
                  QStringLiteral("Conta não encontrada. Verifique seu e-mail e sua senha."));
        EXPECT_EQ(Controller::NIMBO_EmailInvalidInlineMessage, QStringLiteral("Digite um endereço de e-mail válido."));
        QCoreApplication::removeTranslator(&translator);
        EXPECT_EQ(Controller::NIMBO_CouldNotConnectToNimboInlineMessage, portuguese);
    }
    {
        // Built with no translator, the Controller sets the messages back to English, and a
        // translator installed afterwards does not change them.
        ControllerFixture f;
        EXPECT_EQ(Controller::NIMBO_CouldNotConnectToNimboInlineMessage, english);
        QCoreApplication::installTranslator(&translator);
        EXPECT_EQ(Controller::NIMBO_CouldNotConnectToNimboInlineMessage, english);
        // Removes the translator before the local goes out of scope, so it is not left installed.
        QCoreApplication::removeTranslator(&translator);
    }
}
