/*
 * Drives DeviceReader against FakeProtocol, which hands out scripted records, and checks what
 * lands in IRawData's queue and which base events RecordingBaseEvents sees. A read that fails, or
 * a disconnection record, ends the connection: management closes and one baseDisconnected is
 * recorded, while the records read before it stay queued in order. The last test runs readDevice
 * in a loop on a thread, as a station would, to show it waits for an open base and returns once
 * stop is asked.
 */
#include "fakeprotocol.h"
#include "station/usb/basedataevents.h"
#include "station/usb/basemanagement.h"
#include "station/usb/devicereader.h"
#include "station/usb/irawdata.h"

#include "support/recordingbaseevents.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TallyoEventData record(int32_t type, int32_t code = 0)
{
    TallyoEventData e{};
    e.type = type;
    e.data.key.code = code;
    return e;
}

class DeviceReaderFixture : public ::testing::Test
{
protected:
    DeviceReaderFixture()
        : management(&events)
        , reader(&protocol, &queueEvents, &management, &raw, nullptr)
    {
    }

    // Reads raw's queue size while holding queueEvents' mutex; the third test calls it while a
    // reader thread is running.
    int queued()
    {
        boost::lock_guard<boost::mutex> lock(queueEvents.mutex());
        return static_cast<int>(raw.queue().size());
    }

    // Members are built in declaration order, not in the initializer list's order, so events
    // exists before management takes its address and reader is built after everything it points
    // to.
    RecordingBaseEvents events;
    FakeProtocol protocol;
    BaseManagement management;
    BaseDataEvents queueEvents;
    IRawData raw;
    DeviceReader reader;
};

TEST_F(DeviceReaderFixture, RecordsAreQueuedInOrderUntilTheBaseIsGone)
{
    protocol.queueRecord(record(TALLYO_EVENT_VOTE_KEY, 1));
    protocol.queueRecord(record(TALLYO_EVENT_VOTE_KEY, 2));
    protocol.failReadsWhenEmpty(true);
    management.baseIsOpen();
    reader.readDevice();
    ASSERT_EQ(queued(), 2);
    EXPECT_EQ(raw.queue()[0]->getEventData()->data.key.code, 1);
    EXPECT_EQ(raw.queue()[1]->getEventData()->data.key.code, 2);
    EXPECT_LE(raw.queue()[0]->getDate(), raw.queue()[1]->getDate());
    EXPECT_EQ(events.count("baseDisconnected"), 1);
    EXPECT_FALSE(management.isOpen());
}

TEST_F(DeviceReaderFixture, DisconnectionRecordEndsTheConnectionOnce)
{
    protocol.queueRecord(record(TALLYO_EVENT_VOTE_KEY, 3));
    protocol.queueRecord(record(TALLYO_EVENT_DISCONNECTED));
    protocol.queueRecord(record(TALLYO_EVENT_VOTE_KEY, 4)); // read by the next connection
    management.baseIsOpen();
    reader.readDevice();
    EXPECT_EQ(queued(), 1); // the disconnection is handled here, not queued
    EXPECT_EQ(events.count("baseDisconnected"), 1);
    management.baseIsOpen();
    protocol.failReadsWhenEmpty(true);
    reader.readDevice();
    EXPECT_EQ(queued(), 2);
    EXPECT_EQ(events.count("baseDisconnected"), 2);
}

TEST_F(DeviceReaderFixture, ReaderWaitsForAnOpenBaseAndStops)
{
    std::thread thread([this] {
        while (!reader.stopping())
            reader.readDevice();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(queued(), 0);
    protocol.queueRecord(record(TALLYO_EVENT_VOTE_KEY, 5));
    management.baseIsOpen();
    for (int i = 0; i < 500 && queued() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(queued(), 1);
    reader.stop();
    thread.join();
    EXPECT_EQ(events.count("baseDisconnected"), 0);
}

} // namespace
