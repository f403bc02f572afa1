/*
 * Implements the Controller's base registry and connection bookkeeping. addBaseInterface numbers
 * each base, files it by type and wires its events to per-type slots. Those slots keep one
 * Disconnected/Found/Connected state per base type and, depending on whether web voting or cloud
 * polling is enabled for the course, either re-emit the merged oneBase signals the state machine
 * follows or only the type's own signal. Losing the course's base while a poll runs stops the poll
 * by activating the start/stop action. The rest of the file checks server connections, pushes
 * settings to every base and keeps per-base question counters.
 */
#include "core/controller.h"

#include "core/actionlist.h"
#include "core/basemanagementeventsqt.h"
#include "core/icoresettings.h"
#include "core/inimbomanager.h"
#include "core/ivumanager.h"
#include "core/sessionsparameters.h"
#include "core/tallyointerface.h"
#include "platform/loghandlers.h"
#include "votemodel/ivotesession.h"
#include "votemodel/ivotesessionstack.h"

#include <QAction>
#include <mutex>
#include <QTimer>

// Untranslated defaults; translateMessages, which the constructor calls, overwrites them with tr()
// versions.
QString Controller::NIMBO_EmailInvalidInlineMessage = QStringLiteral("Please enter a valid email address.");
QString Controller::NIMBO_CouldNotConnectToNimboInlineMessage =
    QStringLiteral("Could not connect to NIMBO. Please try again later.");
QString Controller::NIMBO_CredentialsInvalidInlineMessage =
    QStringLiteral("Account not found. Check your email and password.");

void Controller::translateMessages()
{
    NIMBO_EmailInvalidInlineMessage = tr("Please enter a valid email address.");
    NIMBO_CouldNotConnectToNimboInlineMessage = tr("Could not connect to NIMBO. Please try again later.");
    NIMBO_CredentialsInvalidInlineMessage = tr("Account not found. Check your email and password.");
}

Controller::Controller(ICoreSettings *settings, IVoteSessionStack *voteSessionStack,
                       SessionsParameters *sessionsParameters, IVuManager *vuManager,
                       INimboManager *nimboManager, ActionList *actionList, IPollingToolbarStyles *toolbar,
                       QObject *parent)
    : QObject(parent)
    , sessionsParameters(sessionsParameters)
    , settings(settings)
    , voteSessionStack(voteSessionStack)
    , vuManager(vuManager)
    , nimboManager(nimboManager)
    , actionList(actionList)
    , toolbar(toolbar)
{
    // A child of this object; deleting it explicitly in the destructor removes it from the
    // children first, so it is not deleted twice.
    keepAliveTimer = new QTimer(this);
    // The string-based connection refreshes every base's frequencies, instructor id and welcome
    // text after any settings update; updateConfigBases ignores the two bool arguments.
    if (settings && settings->settingsNotifier())
        connect(settings->settingsNotifier(), SIGNAL(settingsUpdatedSignal(bool, bool)), this,
                SLOT(updateConfigBases()));
    // The timer is not started here; each timeout sends one keep-alive request.
    connect(keepAliveTimer, &QTimer::timeout, this, &Controller::sendKeepConnectionAliveRequest);
    // Null managers are accepted; they are then simply not told about this Controller.
    if (vuManager)
        vuManager->injectController(this);
    if (nimboManager)
        nimboManager->injectController(this);
    translateMessages();
}

Controller::~Controller()
{
    // The Controller deletes sessionsParameters even though it arrived as a constructor argument.
    delete sessionsParameters;
    sessionsParameters = nullptr;
    delete keepAliveTimer;
    keepAliveTimer = nullptr;
    clearCloudLogin();
}

void Controller::addBaseInterface(TallyoInterface *base)
{
    // lastBaseIdx starts at -1, so the first base gets 0 and the second gets 1. QMap keeps keys
    // sorted, so iterating any base map follows registration order.
    ++lastBaseIdx;
    base->setBaseIdx(lastBaseIdx);
    bases.insert(base->getBaseIdx(), base);
    // A base of unknown type stays in bases, so it still gets login, settings and restart calls,
    // but none of its signals are connected.
    switch (base->getBaseType()) {
    case TallyoInterface::UsbBase: addRemoteBase(base); break;
    case TallyoInterface::WebBase: addWebBase(base); break;
    case TallyoInterface::NimboBase: addNimboBase(base); break;
    case TallyoInterface::TestBase: addMockBase(base); break;
    default: TYO7_DEBUG() << "Unsupported BaseType:" << base->getBaseType(); break;
    }
}

void Controller::connectBaseSignals(TallyoInterface *base, const char *found, const char *connected,
                                    const char *disconnected, const char *fourth, const char *fourthSlot,
                                    const char *frequenciesFree)
{
    // A base without an events object stays registered but can never change the Controller's
    // connection state.
    BaseManagementEventsQt *events = base->getBaseManagementEvents();
    if (!events)
        return;
    connect(events, SIGNAL(baseOpeningSignal()), this, found);
    connect(events, SIGNAL(baseIsOpenSignal()), this, connected);
    connect(events, SIGNAL(baseDisconnectedSignal()), this, disconnected);
    // The fourth pair differs by type: USB bases pass frequenciesAreOccupiedSignal, while web and
    // cloud bases pass basePingFailedSignal.
    connect(events, fourth, this, fourthSlot);
    connect(events, SIGNAL(frequenciesAreFreeSignal()), this, frequenciesFree);
}

void Controller::addRemoteBase(TallyoInterface *base)
{
    usbBases.insert(base->getBaseIdx(), base);
    connectBaseSignals(base, SLOT(remoteBaseFound()), SLOT(remoteBaseConnected()), SLOT(remoteBaseDisconnected()),
                       SIGNAL(frequenciesAreOccupiedSignal()), SLOT(remoteBaseFrequenciesOccupied()),
                       SLOT(remoteBaseFrequenciesFree()));
}

void Controller::addWebBase(TallyoInterface *base)
{
    webBases.insert(base->getBaseIdx(), base);
    connectBaseSignals(base, SLOT(webBaseFound()), SLOT(webBaseConnected()), SLOT(webBaseDisconnected()),
                       SIGNAL(basePingFailedSignal()), SLOT(webBasePingFailed()), SLOT(webBaseFrequenciesFree()));
}

void Controller::addNimboBase(TallyoInterface *base)
{
    {
        // Only the insertion is locked, so worker threads taking nimboBasesSnapshot never see the
        // map mid-change; the signal connections need no lock.
        std::lock_guard<std::mutex> lock(m_nimboBasesMutex);
        nimboBases.insert(base->getBaseIdx(), base);
    }
    connectBaseSignals(base, SLOT(nimboBaseFound()), SLOT(nimboBaseConnected()), SLOT(nimboBaseDisconnected()),
                       SIGNAL(basePingFailedSignal()), SLOT(nimboBasePingFailed()),
                       SLOT(nimboBaseFrequenciesFree()));
}

void Controller::addMockBase(TallyoInterface *base)
{
    // Test bases get no signal connections and so never affect connection state.
    mockBases.insert(base->getBaseIdx(), base);
}

IVoteSession *Controller::currentSession() const
{
    return voteSessionStack ? voteSessionStack->currentVoteSession() : nullptr;
}

bool Controller::isCurrentRunning() const
{
    const IVoteSession *current = currentSession();
    // False when there is no session stack, no current session, or the session is in any status
    // other than Running.
    return current && current->getVoteStatus() == IVoteSessionMutators::Running;
}

void Controller::triggerStartStop()
{
    // Going through the QAction makes a stop triggered here run exactly what the toolbar button or
    // shortcut runs; nothing happens if the action list or the action is missing.
    if (actionList && actionList->action(ActionList::ActionStartStop))
        actionList->action(ActionList::ActionStartStop)->activate(QAction::Trigger);
}

void Controller::triggerStartStopIfRunning()
{
    if (isCurrentRunning())
        triggerStartStop();
}

void Controller::remoteBaseFound()
{
    usbBaseState = Found;
    // A found USB base counts as the course's base only when web voting is off and the cloud is
    // not both enabled and connected; for example, with the cloud enabled but its base only Found,
    // the USB base is still announced.
    if (!webCourseEnabled && !(nimboCourseEnabled && nimboBaseState == Connected)) {
        TYO7_DEBUG() << "emit(oneBaseFound())";
        emit oneBaseFound();
    }
    emit remoteBaseFoundSignal();
}

void Controller::remoteBaseConnected()
{
    usbBaseState = Connected;
    if (!webCourseEnabled && !(nimboCourseEnabled && nimboBaseState == Connected)) {
        TYO7_DEBUG() << "emit(oneBaseFound())";
        emit oneBaseFound();
        TYO7_DEBUG() << "emit(oneBaseConnected())";
        emit oneBaseConnected();
    }
    emit remoteBaseConnectedSignal();
}

void Controller::remoteBaseDisconnected()
{
    usbBaseState = Disconnected;
    // With web voting or cloud polling on, the course's own base is the one
    // the state machine follows; the USB base's loss is only passed on.
    if (!webCourseEnabled && !nimboCourseEnabled) {
        // The poll is stopped before oneBaseDisconnected is emitted, so the state machine receives
        // the loss with the stop already requested.
        triggerStartStopIfRunning();
        TYO7_DEBUG() << "emit(oneBaseDisconnected())";
        emit oneBaseDisconnected();
    }
    emit remoteBaseDisconnectedSignal();
}

// Frequency events from a USB base are always passed on, whichever course type is enabled.
void Controller::remoteBaseFrequenciesFree()
{
    emit oneBaseFrequenciesFree();
    emit remoteBaseFrequenciesFreeSignal();
}

void Controller::remoteBaseFrequenciesOccupied()
{
    emit oneBaseFrequenciesOccupied();
    emit remoteBaseFrequenciesOccupiedSignal();
}

void Controller::remoteBaseFirmwareNotSupported()
{
    emit oneBaseFirmwareNotSupported();
    emit remoteBaseFirmwareNotSupportedSignal();
}

void Controller::webBaseFound()
{
    // The state is recorded even while web voting is off, so setWebCourseEnabled can announce the
    // web base immediately once it is enabled.
    webBaseState = Found;
    if (!webCourseEnabled)
        return;
    emit oneBaseFound();
    emit webBaseFoundSignal();
}

void Controller::webBaseConnected()
{
    webBaseState = Connected;
    if (!webCourseEnabled)
        return;
    emit oneBaseConnected();
    emit remoteBaseConnectedSignal();
}

void Controller::webBaseDisconnected()
{
    webBaseState = Disconnected;
    if (!webCourseEnabled)
        return;
    emit oneBaseDisconnected();
    emit webBaseDisconnectedSignal();
}

void Controller::webBasePingFailed()
{
    // A failed ping emits nothing; it only sets a flag that callers read with getWebBasePingFailed
    // and reset with clearWebBasePingFailed.
    if (webCourseEnabled)
        webPingFailedFlag = true;
}

void Controller::webBaseFrequenciesFree()
{
    if (!webCourseEnabled)
        return;
    emit oneBaseFrequenciesFree();
    emit remoteBaseFrequenciesFreeSignal();
}

void Controller::webBaseConnectionErrorSessionCancelled()
{
    if (webCourseEnabled)
        emit vuServerConnectionErrorSessionCancelled();
}

void Controller::nimboBaseFound()
{
    // nimboUsable becomes true on any found or connected event from a cloud base, whether or not
    // the course uses the cloud.
    nimboUsable = true;
    nimboBaseState = Found;
    if (!nimboCourseEnabled)
        return;
    // oneBaseFound goes out only while the USB base is Disconnected; for example, with USB Found
    // and cloud Found, only nimboBaseFoundSignal is emitted.
    if (usbBaseState == Disconnected)
        emit oneBaseFound();
    emit nimboBaseFoundSignal();
}

void Controller::nimboBaseConnected()
{
    nimboUsable = true;
    nimboBaseState = Connected;
    // Emitted before the course check, so listeners learn of the cloud connection even when the
    // course does not poll through the cloud.
    emit nimboBaseConnectedSignal();
    if (!nimboCourseEnabled)
        return;
    // When the USB base is already Connected, oneBaseConnected is not emitted again and
    // remoteBaseConnectedSignal goes out instead.
    if (usbBaseState != Connected)
        emit oneBaseConnected();
    else
        emit remoteBaseConnectedSignal();
}

void Controller::nimboBaseDisconnected()
{
    nimboBaseState = Disconnected;
    if (!nimboCourseEnabled)
        return;
    // The course loses its connection only when the USB base is also Disconnected; while the USB
    // base is Found or Connected, a running poll is not stopped.
    if (usbBaseState == Disconnected) {
        triggerStartStopIfRunning();
        emit oneBaseDisconnected();
    }
    emit nimboBaseDisconnectedSignal();
}

void Controller::nimboBasePingFailed()
{
    if (nimboCourseEnabled)
        nimboPingFailedFlag = true;
}

void Controller::nimboBaseFrequenciesFree()
{
    if (!nimboCourseEnabled)
        return;
    emit oneBaseFrequenciesFree();
    emit remoteBaseFrequenciesFreeSignal();
}

void Controller::nimboBaseConnectionErrorSessionCancelled()
{
    emit vuServerConnectionErrorSessionCancelled();
}

void Controller::nimboBaseErrorCreateCourseSession()
{
    emit createCourseSessionFailed();
}

void Controller::passBaseFirmwareAndNetworkChecking()
{
    emit checkBaseFirmwareAndNetworkPassed();
}

void Controller::setWebCourseEnabled(const bool &enabled)
{
    webCourseEnabled = enabled;
    // Re-announces the connection as seen from the newly chosen base: enabling checks the web
    // base, disabling falls back to the USB base. For example, enabling with web Found and USB
    // Connected emits oneBaseDisconnected.
    if ((enabled && webBaseState == Connected) || (!enabled && usbBaseState == Connected)) {
        emit oneBaseFound();
        emit oneBaseConnected();
        return;
    }
    emit oneBaseDisconnected();
}

void Controller::setNimboCourseEnabled(const bool &enabled)
{
    nimboCourseEnabled = enabled;
    // For example, enabling the cloud with cloud Found and USB Connected emits nothing, so the USB
    // base's earlier announcement stands, while disabling it with USB only Found emits
    // oneBaseDisconnected.
    const bool connectedView = enabled ? nimboBaseState == Connected : usbBaseState == Connected;
    if (connectedView) {
        emit oneBaseFound();
        emit oneBaseConnected();
        return;
    }
    if (enabled && usbBaseState == Connected)
        return;
    emit oneBaseDisconnected();
}

bool Controller::isCourseBaseConnected() const
{
    if (webCourseEnabled)
        return webBaseState == Connected;
    // With the cloud enabled but its base only Found and the USB base Connected, the result is
    // still true, matching the rule remoteBaseConnected uses.
    if (nimboCourseEnabled && nimboBaseState == Connected)
        return true;
    return usbBaseState == Connected;
}

void Controller::announceConnectedBase()
{
    if (!isCourseBaseConnected())
        return;
    emit oneBaseFound();
    emit oneBaseConnected();
}

void Controller::setNimboBaseConnected()
{
    // Emits only oneBaseConnected, without a preceding oneBaseFound.
    if (nimboCourseEnabled && nimboBaseState == Connected)
        emit oneBaseConnected();
}

void Controller::openConnections()
{
    // Every base logs in first, then the enabled course type is reapplied so the state machine
    // hears the current connection view. Which setter runs depends on the cloud setting, not on
    // nimboCourseEnabled.
    for (TallyoInterface *base : qAsConst(bases))
        base->login();
    if (settings && settings->isNimboEnabled())
        setNimboCourseEnabled(nimboCourseEnabled);
    else
        setWebCourseEnabled(webCourseEnabled);
}

void Controller::updateConfigBases()
{
    if (!settings)
        return;
    const std::string instructorId = settings->getInstructorRemoteId().toUtf8().toStdString();
    // Frequencies are stored as characters; a code above 255 does not fit the unsigned char the
    // bases take and is sent as 0, so 'A' is sent as 65.
    auto frequency = [this](unsigned int n) {
        const ushort code = settings->getFrequency(n).unicode();
        return static_cast<unsigned char>(code > 255 ? 0 : code);
    };
    const std::string welcome = settings->getWelcome().toUtf8().toStdString();
    // Every base of every type, test bases included, receives the same instructor id, both
    // frequencies and the welcome text.
    for (TallyoInterface *base : qAsConst(bases)) {
        base->setInstructorId(instructorId);
        base->changeFrequencies(frequency(1), frequency(2), instructorId);
        base->setWelcomeMessage(welcome);
    }
}

void Controller::reInitiate()
{
    for (TallyoInterface *base : qAsConst(bases))
        base->reStart();
}

unsigned int Controller::getBaseFirmwareVersion()
{
    // Only the USB base with the lowest index is asked; with no USB base the result is 0.
    return usbBases.isEmpty() ? 0 : usbBases.first()->getBaseFirmwareVersion();
}

bool Controller::usbBaseTakesSelfPacedQuizzes() const
{
    for (TallyoInterface *base : qAsConst(usbBases)) {
        if (base->takesSelfPacedQuizzes())
            return true;
    }
    return false;
}

// Only the first base of the requested type, the one with the lowest index, is tried, up to
// networkCheckTries times. For example, with 3 tries, fail, fail, succeed returns true on the
// third call. With no base of that type there is nothing to fail, so the result is true.
bool Controller::checkServer(int baseType, bool pureCheck)
{
    const QString courseName = settings ? settings->getCourseName() : QString();
    for (TallyoInterface *base : qAsConst(bases)) {
        if (base->getBaseType() != baseType)
            continue;
        for (int attempt = 0; attempt < networkCheckTries; ++attempt) {
            if (base->checkNetworkConnectionWithServer(courseName, pureCheck))
                return true;
        }
        return false;
    }
    return true;
}

bool Controller::checkNetworkConnectionWithVuServer(bool pureCheck)
{
    TYO7_DEBUG() << "Checking the network connection with the web-voting server";
    return checkServer(TallyoInterface::WebBase, pureCheck);
}

bool Controller::checkNetworkConnectionWithNimboServer(bool pureCheck)
{
    TYO7_DEBUG() << "Checking the network connection with the cloud server";
    return checkServer(TallyoInterface::NimboBase, pureCheck);
}

bool Controller::checkVuSession()
{
    // Only the first web base is asked; without a web base the session counts as valid.
    for (TallyoInterface *base : qAsConst(bases)) {
        if (base->getBaseType() == TallyoInterface::WebBase)
            return base->checkVuSession(settings ? settings->getCourseName() : QString());
    }
    return true;
}

void Controller::clearWebBasePingFailed()
{
    // Clears the cloud flag as well as the web one.
    webPingFailedFlag = false;
    nimboPingFailedFlag = false;
}

void Controller::forceStopPolling()
{
    triggerStartStopIfRunning();
}

int Controller::getNewBaseQuestionNumber(const BaseIdx &idx)
{
    // operator[] inserts 0 for an unseen index before the increment, so numbering starts at 1 for
    // each base; after setLastBaseQuestionNumber(idx, 7), the next call returns 8.
    return ++lastBaseQuestionNumbers[idx];
}

int Controller::getLastBaseQuestionNumber(const BaseIdx &idx) const
{
    // value() does not insert, so reading an unseen index returns 0 without creating an entry.
    return lastBaseQuestionNumbers.value(idx, 0);
}

void Controller::setLastBaseQuestionNumber(const BaseIdx &idx, int number)
{
    lastBaseQuestionNumbers[idx] = number;
}
