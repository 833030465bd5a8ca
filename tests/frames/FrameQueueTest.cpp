// The queue between the rendering and the encoding thread: frames come out in
// order, a full queue holds the writer back, closing lets the reader finish
// what is queued, and a reader that gives up frees a writer waiting on a full
// queue (a failed encoder must not leave the renderer stuck). Each case runs
// a real second thread.

#include "FrameQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

FrameQueue::Frame Numbered(int number)
{
    return FrameQueue::Frame(4, static_cast<std::uint8_t>(number));
}

TEST(FrameQueueTest, ReaderGetsEveryFrameInOrderThenTheEnd)
{
    FrameQueue queue(2);
    std::thread writer([&] {
        for (int n = 1; n <= 20; ++n)
            EXPECT_TRUE(queue.Push(Numbered(n)));
        queue.Close();
    });

    std::vector<int> read;
    FrameQueue::Frame frame;
    while (queue.Pop(&frame))
        read.push_back(frame[0]);
    writer.join();

    std::vector<int> expected;
    for (int n = 1; n <= 20; ++n)
        expected.push_back(n);
    EXPECT_EQ(read, expected);
}

TEST(FrameQueueTest, FullQueueHoldsTheWriterUntilAFrameIsTaken)
{
    FrameQueue queue(2);
    ASSERT_TRUE(queue.Push(Numbered(1)));
    ASSERT_TRUE(queue.Push(Numbered(2)));
    std::atomic<bool> pushed{false};
    std::thread writer([&] {
        EXPECT_TRUE(queue.Push(Numbered(3)));
        pushed = true;
    });

    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(pushed);
    FrameQueue::Frame frame;
    ASSERT_TRUE(queue.Pop(&frame));
    writer.join();

    EXPECT_TRUE(pushed);
    EXPECT_EQ(frame[0], 1);
}

TEST(FrameQueueTest, ReaderGivingUpFreesAWaitingWriter)
{
    FrameQueue queue(1);
    ASSERT_TRUE(queue.Push(Numbered(1)));
    std::atomic<int> refused{0};
    std::thread writer([&] {
        refused += queue.Push(Numbered(2)) ? 0 : 1;
        refused += queue.Push(Numbered(3)) ? 0 : 1;
    });

    std::this_thread::sleep_for(50ms);
    queue.Abandon();
    writer.join();

    EXPECT_EQ(refused, 2);
}

} // namespace
