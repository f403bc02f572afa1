/*
 * Checks the Qt adapter that turns each base-management event call into a debug log line and a
 * matching Qt signal. A table pairs each interface method with the signal it must emit and the
 * exact line it must log, and the first test raises every event in turn against spies on all
 * signals. The other tests check that switching the debug category off silences the line but not
 * the signal. They also check that an event raised on a worker thread reaches a main-thread
 * receiver only through the event loop.
 */
#include "core/basemanagementeventsqt.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QThread>

#include <functional>

namespace {

// One table row: raise calls a single interface method, signal is the SIGNAL() string a QSignalSpy
// takes, and logged is the one line that call must log, compared exactly.
struct EventCase {
    std::function<void(IBaseManagementEvents &)> raise;
    const char *signal;
    const char *logged;
};

const std::vector<EventCase> &eventCases()
{
    // Built once on first use and then shared, so the spies and the raising loop index the same
    // rows in the same order.
    static const std::vector<EventCase> cases = {
        {[](IBaseManagementEvents &e) { e.baseOpening(); }, SIGNAL(baseOpeningSignal()), "BaseManagementEventsQt::baseOpening()"},
        {[](IBaseManagementEvents &e) { e.baseIsOpen(); }, SIGNAL(baseIsOpenSignal()), "BaseManagementEventsQt::baseIsOpen()"},
        {[](IBaseManagementEvents &e) { e.baseDisconnected(); }, SIGNAL(baseDisconnectedSignal()), "BaseManagementEventsQt::baseDisconnected()"},
        {[](IBaseManagementEvents &e) { e.basePingFailed(); }, SIGNAL(basePingFailedSignal()), "BaseManagementEventsQt::basePingFailed()"},
        {[](IBaseManagementEvents &e) { e.frequenciesAreFree(); }, SIGNAL(frequenciesAreFreeSignal()), "BaseManagementEventQt::frequenciesAreFree()"},
        {[](IBaseManagementEvents &e) { e.frequenciesAreOccupied(); }, SIGNAL(frequenciesAreOccupiedSignal()), "BaseManagementEventsQt::frequenciesAreOccupied()"},
        {[](IBaseManagementEvents &e) { e.instructorRemoteCommandReceived("1A2B3C00", "A"); }, SIGNAL(instructorRemoteCommandReceivedSignal()), "BaseManagementEventsQt::instructorRemoteCommandReceived()"},
        {[](IBaseManagementEvents &e) { e.instructorRemoteCommandStartStopSelect(); }, SIGNAL(instructorRemoteCommandStartStopSelectSignal()), "BaseManagementEventsQt::instructorRemoteCommandStartStopSelect()"},
        {[](IBaseManagementEvents &e) { e.instructorRemoteCommandShowResults(); }, SIGNAL(instructorRemoteCommandShowResultsSignal()), "BaseManagementEventsQt::instructorRemoteCommandShowResults()"},
        {[](IBaseManagementEvents &e) { e.instructorRemoteCommandNext(); }, SIGNAL(instructorRemoteCommandNextSignal()), "BaseManagementEventsQt::instructorRemoteCommandNext()"},
        {[](IBaseManagementEvents &e) { e.instructorRemoteCommandPrev(); }, SIGNAL(instructorRemoteCommandPrevSignal()), "BaseManagementEventsQt::instructorRemoteCommandPrev()"},
        {[](IBaseManagementEvents &e) { e.instructorRemoteCommandSelectAnswer(); }, SIGNAL(instructorRemoteCommandSelectAnswerSignal()), "BaseManagementEventsQt::instructorRemoteCommandSelectAnswer()"},
        {[](IBaseManagementEvents &e) { e.instructorRemoteCommandLeft(); }, SIGNAL(instructorRemoteCommandLeftSignal()), "BaseManagementEventsQt::instructorRemoteCommandLeft()"},
        {[](IBaseManagementEvents &e) { e.instructorRemoteCommandRight(); }, SIGNAL(instructorRemoteCommandRightSignal()), "BaseManagementEventsQt::instructorRemoteCommandRight()"},
        {[](IBaseManagementEvents &e) { e.instructorRemoteCommandUp(); }, SIGNAL(instructorRemoteCommandUpSignal()), "BaseManagementEventsQt::instructorRemoteCommandUp()"},
        {[](IBaseManagementEvents &e) { e.instructorRemoteCommandDown(); }, SIGNAL(instructorRemoteCommandDownSignal()), "BaseManagementEventsQt::instructorRemoteCommandDown()"},
        {[](IBaseManagementEvents &e) { e.instructorRemoteCommandPrevBis(); }, SIGNAL(instructorRemoteCommandPrevBisSignal()), "BaseManagementEventsQt::instructorRemoteCommandPrevBis()"},
        {[](IBaseManagementEvents &e) { e.instructorRemoteCommandNextBis(); }, SIGNAL(instructorRemoteCommandNextBisSignal()), "BaseManagementEventsQt::instructorRemoteCommandNextBis()"},
        {[](IBaseManagementEvents &e) { e.instructorRemoteCommandUnrecognized(); }, SIGNAL(instructorRemoteCommandUnrecognizedSignal()), "BaseManagementEventsQt::instructorRemoteCommandUnrecognized()"},
        {[](IBaseManagementEvents &e) { e.instructorRemoteCommandPressedTwice(); }, SIGNAL(instructorRemoteCommandPressedTwiceSignal()), "BaseManagementEventsQt::instructorRemoteCommand()"},
    };
    return cases;
}

} // namespace

TEST(BaseManagementEventsQt, EachEventLogsItsTextAndEmitsOnlyItsOwnSignal)
{
    BaseManagementEventsQt events;
    // Every spy is attached before any event is raised, so each spy also hears signals caused by
    // other rows' events.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const EventCase &c : eventCases())
        spies.push_back(std::make_unique<QSignalSpy>(&events, c.signal));

    for (size_t i = 0; i < eventCases().size(); ++i) {
        // A new capture per event limits each check to the lines that event alone logged.
        LogCapture log;
        eventCases()[i].raise(events);
        EXPECT_EQ(log.messages(), QStringList{QString::fromLatin1(eventCases()[i].logged)}) << i;
        for (size_t j = 0; j < spies.size(); ++j)
            EXPECT_EQ(spies[j]->count(), j <= i ? 1 : 0) << "event " << i << " signal " << j;
    }
}

TEST(BaseManagementEventsQt, WithDebugOffTheSignalIsEmittedWithoutALine)
{
    BaseManagementEventsQt events;
    QSignalSpy spy(&events, SIGNAL(baseIsOpenSignal()));
    LogCapture log;
    // This replaces the process-wide logging rules and turns off debug output of that category;
    // the signal must still fire once.
    QLoggingCategory::setFilterRules(QStringLiteral("tyo7Category.debug=false"));
    events.baseIsOpen();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(BaseManagementEventsQt, EventFromAWorkerThreadArrivesQueuedOnTheMainThread)
{
    BaseManagementEventsQt events;
    QThread *receivedOn = nullptr;
    QObject receiver;
    // The receiver object lives on the main thread, so a signal emitted on another thread is
    // queued to it by the default connection type.
    QObject::connect(&events, &BaseManagementQtSignals::baseIsOpenSignal, &receiver,
                     [&] { receivedOn = QThread::currentThread(); });
    std::unique_ptr<QThread> worker(QThread::create([&] { events.baseIsOpen(); }));
    worker->start();
    worker->wait();
    // The worker has finished, yet the slot has not run, because the call is waiting in the main
    // thread's event queue.
    EXPECT_EQ(receivedOn, nullptr);
    // Processing events delivers the queued call, which then runs on the main thread.
    QCoreApplication::processEvents();
    EXPECT_EQ(receivedOn, QThread::currentThread());
}
