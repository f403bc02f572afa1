/*
 * Implements each base-event callback by writing one debug line and emitting the matching
 * argument-less signal declared in BaseManagementQtSignals. No state is kept between calls, so
 * receivers see the events in the order the base raised them. Controller::connectBaseSignals
 * connects five of these signals for each USB, web or cloud base: opening, open, disconnected,
 * frequencies free, and either frequencies occupied (USB) or ping failed (web and cloud). The
 * instructor-remote callbacks follow the same pattern, one signal per key event.
 */
#include "core/basemanagementeventsqt.h"

#include "platform/loghandlers.h"

// The Controller routes this to the Found slot of the base's type, which records that type's state
// as Found before deciding whether to announce it.
void BaseManagementEventsQt::baseOpening()
{
    TYO7_DEBUG() << "BaseManagementEventsQt::baseOpening()";
    emit baseOpeningSignal();
}

// Routed to the Connected slot of the base's type; for a USB base that slot may emit both
// oneBaseFound and oneBaseConnected.
void BaseManagementEventsQt::baseIsOpen()
{
    TYO7_DEBUG() << "BaseManagementEventsQt::baseIsOpen()";
    emit baseIsOpenSignal();
}

// For USB and cloud bases the receiving slot may stop a running poll through the start/stop action
// before the loss is announced.
void BaseManagementEventsQt::baseDisconnected()
{
    TYO7_DEBUG() << "BaseManagementEventsQt::baseDisconnected()";
    emit baseDisconnectedSignal();
}

// The Controller connects this only for web and cloud bases, and their slots just set a
// ping-failed flag while that course type is enabled.
void BaseManagementEventsQt::basePingFailed()
{
    TYO7_DEBUG() << "BaseManagementEventsQt::basePingFailed()";
    emit basePingFailedSignal();
}

void BaseManagementEventsQt::frequenciesAreFree()
{
    TYO7_DEBUG() << "BaseManagementEventQt::frequenciesAreFree()";
    emit frequenciesAreFreeSignal();
}

// The Controller connects this only for USB bases, where it becomes oneBaseFrequenciesOccupied for
// every course type.
void BaseManagementEventsQt::frequenciesAreOccupied()
{
    TYO7_DEBUG() << "BaseManagementEventsQt::frequenciesAreOccupied()";
    emit frequenciesAreOccupiedSignal();
}

// The signal carries nothing, so two different clickers sending the same key look identical to a
// receiver.
void BaseManagementEventsQt::instructorRemoteCommandReceived(ClickerID, VoteAnswer)
{
    TYO7_DEBUG() << "BaseManagementEventsQt::instructorRemoteCommandReceived()";
    emit instructorRemoteCommandReceivedSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandStartStopSelect()
{
    TYO7_DEBUG() << "BaseManagementEventsQt::instructorRemoteCommandStartStopSelect()";
    emit instructorRemoteCommandStartStopSelectSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandShowResults()
{
    TYO7_DEBUG() << "BaseManagementEventsQt::instructorRemoteCommandShowResults()";
    emit instructorRemoteCommandShowResultsSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandNext()
{
    TYO7_DEBUG() << "BaseManagementEventsQt::instructorRemoteCommandNext()";
    emit instructorRemoteCommandNextSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandPrev()
{
    TYO7_DEBUG() << "BaseManagementEventsQt::instructorRemoteCommandPrev()";
    emit instructorRemoteCommandPrevSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandSelectAnswer()
{
    TYO7_DEBUG() << "BaseManagementEventsQt::instructorRemoteCommandSelectAnswer()";
    emit instructorRemoteCommandSelectAnswerSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandLeft()
{
    TYO7_DEBUG() << "BaseManagementEventsQt::instructorRemoteCommandLeft()";
    emit instructorRemoteCommandLeftSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandRight()
{
    TYO7_DEBUG() << "BaseManagementEventsQt::instructorRemoteCommandRight()";
    emit instructorRemoteCommandRightSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandUp()
{
    TYO7_DEBUG() << "BaseManagementEventsQt::instructorRemoteCommandUp()";
    emit instructorRemoteCommandUpSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandDown()
{
    TYO7_DEBUG() << "BaseManagementEventsQt::instructorRemoteCommandDown()";
    emit instructorRemoteCommandDownSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandPrevBis()
{
    TYO7_DEBUG() << "BaseManagementEventsQt::instructorRemoteCommandPrevBis()";
    emit instructorRemoteCommandPrevBisSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandNextBis()
{
    TYO7_DEBUG() << "BaseManagementEventsQt::instructorRemoteCommandNextBis()";
    emit instructorRemoteCommandNextBisSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandUnrecognized()
{
    TYO7_DEBUG() << "BaseManagementEventsQt::instructorRemoteCommandUnrecognized()";
    emit instructorRemoteCommandUnrecognizedSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandPressedTwice()
{
    TYO7_DEBUG() << "BaseManagementEventsQt::instructorRemoteCommand()";
    emit instructorRemoteCommandPressedTwiceSignal();
}
