#include "fakeprotocol.h"
#include "station/usb/basedataevents.h"
#include "station/usb/basemanagement.h"
#include "station/usb/connectbase.h"
#include "station/usb/inputreportsparser.h"
#include "station/usb/irawdata.h"
#include "station/usb/sleeperboost.h"

#include "support/recordingbaseevents.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(ConnectBaseTest, FindsOpensAndLooksAgainAfterADisconnection)
{
    RecordingBaseEvents events;
    FakeProtocol protocol;
    BaseManagement management(&events);
    IRawData raw;
    BaseDataEvents queueEvents;
    InputReportsParser parser(nullptr, &raw, &queueEvents, &management, nullptr);
    SleeperBoost sleeper(SleeperBoost::Durations{1, 1, 2, 0, 0});
    ConnectBase connector(&sleeper, &protocol, &management, &parser);
    std::thread thread([&] { connector.connectLoop(); });

    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(events.events().empty()); // nothing plugged in: nothing announced
    protocol.plugged = true;
    ASSERT_TRUE(events.waitFor("baseIsOpen"));
    EXPECT_TRUE(management.isOpen());
    management.baseDisconnected();
    ASSERT_TRUE(events.waitFor("baseIsOpen", 2));
    EXPECT_EQ(events.events(), (std::vector<std::string>{"baseOpening", "baseIsOpen", "baseDisconnected",
                                                         "baseOpening", "baseIsOpen"}));
    EXPECT_EQ(protocol.calls(), (std::vector<std::string>{"openBase", "openBase"}));
    connector.stop();
    thread.join();
}

TEST(ConnectBaseTest, BaseThatWillNotOpenIsRetried)
{
    RecordingBaseEvents events;
    FakeProtocol protocol;
    protocol.plugged = true;
    protocol.opens = false;
    BaseManagement management(&events);
    IRawData raw;
    BaseDataEvents queueEvents;
    InputReportsParser parser(nullptr, &raw, &queueEvents, &management, nullptr);
    SleeperBoost sleeper(SleeperBoost::Durations{1, 1, 2, 0, 0});
    ConnectBase connector(&sleeper, &protocol, &management, &parser);
    std::thread thread([&] { connector.connectLoop(); });
    ASSERT_TRUE(events.waitFor("baseOpening", 3));
    protocol.opens = true;
    ASSERT_TRUE(events.waitFor("baseIsOpen"));
    connector.stop();
    thread.join();
    EXPECT_GE(protocol.calls().size(), 3u);
}

} // namespace
