/*
 * Tests that VoteEventsQt turns each IVoteEvents call into the matching Qt signal with the same
 * arguments, and that calls made on a worker thread reach a receiver on the main thread later and
 * in call order. The first test spies on every signal and drives the object only through its
 * interface. The second test connects a lambda with a receiver context, then waits on the event
 * loop until all calls arrive.
 */
#include "votemodel/voteeventsqt.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

TEST(VoteEventsQtTest, EveryCallEmitsItsSignal)
{
    VoteEventsQt events;
    QSignalSpy received(&events, &VoteEventsQtSignals::voteAnswerReceivedSignal);
    QSignalSpy started(&events, &VoteEventsQtSignals::voteStartedSignal);
    QSignalSpy stopping(&events, &VoteEventsQtSignals::voteStoppingSignal);
    QSignalSpy stopped(&events, &VoteEventsQtSignals::voteStoppedSignal);
    QSignalSpy registered(&events, &VoteEventsQtSignals::registerRemoteSignal);
    QSignalSpy unregistered(&events, &VoteEventsQtSignals::unregisterRemoteSignal);
    QSignalSpy captured(&events, &VoteEventsQtSignals::captureRemoteIDSignal);
    IVoteEvents &sink = events;
    sink.voteAnswerReceived("1A2B3C0D", true, 3);
    sink.voteStarted();
    sink.voteStopping();
    sink.voteStopped();
    // Calling voteStopped twice shows that repeated calls are not merged: the spy must record two
    // emissions.
    sink.voteStopped();
    sink.registerRemote("1234", "1A2B3C0D");
    sink.unregisterRemote("1A2B3C0D");
    sink.captureRemoteID("99", "2B3C4D72");
    EXPECT_EQ(received.value(0), (QVariantList{"1A2B3C0D", true, 3}));
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(stopping.size(), 1);
    EXPECT_EQ(stopped.size(), 2);
    EXPECT_EQ(registered.value(0), (QVariantList{"1234", "1A2B3C0D"}));
    EXPECT_EQ(unregistered.value(0), QVariantList{"1A2B3C0D"});
    EXPECT_EQ(captured.value(0), (QVariantList{"99", "2B3C4D72"}));
}

TEST(VoteEventsQtTest, WorkerSignalsArriveOnTheMainThreadInOrder)
{
    VoteEventsQt events;
    QObject receiver;
    QStringList arrived;
    bool onMainThread = true;
    QObject::connect(&events, &VoteEventsQtSignals::voteAnswerReceivedSignal, &receiver,
                     [&](const QString &id, bool, int) {
                         // Stays false once any delivery runs on a thread other than the
                         // receiver's.
                         onMainThread = onMainThread && QThread::currentThread() == receiver.thread();
                         arrived << id;
                     });
    std::thread worker([&] {
        for (int i = 0; i < 20; ++i)
            events.voteAnswerReceived(QString::number(i), false, 0);
    });
    worker.join();
    // The worker has finished, yet nothing has arrived: delivery waits until the event loop runs
    // on the receiver's thread.
    EXPECT_TRUE(arrived.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return arrived.size() == 20; }, 2000));
    EXPECT_TRUE(onMainThread);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(arrived.value(i), QString::number(i));
}
