// The queue between the rendering and the encoding thread: frames come out in
// order, a full queue holds the writer back, closing lets the reader finish
// what is queued, and a reader that gives up frees a writer waiting on a full
// queue (a failed encoder must not leave the renderer stuck). Each case runs
// a real second thread, and looks only once that thread sleeps in the
// kernel: a writer that did not wait would have run through by then.

#include "FrameQueue.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

FrameQueue::Frame Numbered(int number)
{
    return FrameQueue::Frame(4, static_cast<std::uint8_t>(number));
}

pid_t ThisThread()
{
    return static_cast<pid_t>(syscall(SYS_gettid));
}

// Whether the thread of this process with that id sleeps, as one waiting on
// a condition does.
bool Sleeping(pid_t thread)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // "tid (name) S ...": the state follows the name's closing parenthesis.
    const std::size_t name = text.rfind(')');
    return name != std::string::npos && name + 2 < text.size() && text[name + 2] == 'S';
}

// Waits until the thread whose id *thread holds (0 until it has started)
// sleeps, or done holds; whether it came to sleep.
bool CameToSleep(const std::atomic<pid_t>& thread, const std::atomic<bool>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        if (thread != 0 && Sleeping(thread))
            return true;
        std::this_thread::yield();
    }
    return false;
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
    std::atomic<pid_t> writing{0};
    std::thread writer([&] {
        writing = ThisThread();
        EXPECT_TRUE(queue.Push(Numbered(3)));
        pushed = true;
    });

    EXPECT_TRUE(CameToSleep(writing, pushed)) << "the writer went on into a full queue";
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
    std::atomic<pid_t> writing{0};
    std::atomic<bool> done{false};
    std::thread writer([&] {
        writing = ThisThread();
        refused += queue.Push(Numbered(2)) ? 0 : 1;
        refused += queue.Push(Numbered(3)) ? 0 : 1;
        done = true;
    });

    EXPECT_TRUE(CameToSleep(writing, done)) << "the writer went on into a full queue";
    queue.Abandon();
    writer.join();

    EXPECT_EQ(refused, 2);
}

} // namespace
