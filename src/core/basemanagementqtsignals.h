/*
 * Declares twenty argument-less signals, one for each base event, that BaseManagementEventsQt
 * emits, so a receiver can connect to a base's events through plain QObject connections.
 */
#pragma once

#include <QObject>

// The Qt signals of one vote base's events; see BaseManagementEventsQt.
class BaseManagementQtSignals : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void baseOpeningSignal();
    void baseIsOpenSignal();
    void baseDisconnectedSignal();
    void basePingFailedSignal();
    void frequenciesAreFreeSignal();
    void frequenciesAreOccupiedSignal();
    // With no arguments, a receiver can react to an incoming command but cannot tell which clicker
    // sent it or what answer it held.
    void instructorRemoteCommandReceivedSignal();
    void instructorRemoteCommandStartStopSelectSignal();
    void instructorRemoteCommandShowResultsSignal();
    void instructorRemoteCommandNextSignal();
    void instructorRemoteCommandPrevSignal();
    void instructorRemoteCommandSelectAnswerSignal();
    void instructorRemoteCommandLeftSignal();
    void instructorRemoteCommandRightSignal();
    void instructorRemoteCommandUpSignal();
    void instructorRemoteCommandDownSignal();
    void instructorRemoteCommandPrevBisSignal();
    void instructorRemoteCommandNextBisSignal();
    void instructorRemoteCommandUnrecognizedSignal();
    void instructorRemoteCommandPressedTwiceSignal();
};
