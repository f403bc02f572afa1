/*
 * Checks HidInputReportQueue as a bounded FIFO that evicts its oldest reports once full, counting
 * each eviction.
 */
#include "platform/hidinputreportqueue.h"

#include <gtest/gtest.h>

TEST(HidInputReportQueueTest, KeepsTheNewestReportsUpToItsLimit)
{
    HidInputReportQueue queue;
    EXPECT_EQ(queue.limit(), HidInputReportQueue::DefaultLimit);
    queue.setLimit(3);
    for (uint8_t i = 0; i < 5; ++i)
        EXPECT_EQ(queue.push(&i, 1), i < 3);
    EXPECT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue.dropped(), 2u);
    std::vector<uint8_t> report;
    for (uint8_t expected : {2, 3, 4}) {
        ASSERT_TRUE(queue.pop(report));
        EXPECT_EQ(report, std::vector<uint8_t>{expected});
    }
    EXPECT_FALSE(queue.pop(report));

    for (uint8_t i = 0; i < 3; ++i)
        queue.push(&i, 1);
    // Lowering the limit trims the queue to its newest entries: of 0, 1, 2 only 2 remains.
    queue.setLimit(1);
    ASSERT_TRUE(queue.pop(report));
    EXPECT_EQ(report, std::vector<uint8_t>{2});
    queue.push(report.data(), 1);
    queue.clear();
    EXPECT_EQ(queue.size(), 0u);
}
