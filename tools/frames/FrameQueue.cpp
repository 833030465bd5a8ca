/*
 * Guards the deque and both end flags with one mutex. Waiting writers and readers share one
 * condition variable, so a change wakes them all and each rechecks its own condition.
 */
#include "FrameQueue.h"

FrameQueue::FrameQueue(std::size_t capacity) : capacity(capacity) {}

bool FrameQueue::Push(Frame frame)
{
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return abandoned || frames.size() < capacity; });
    if (abandoned)
        return false;
    frames.push_back(std::move(frame));
    changed.notify_all();
    return true;
}

bool FrameQueue::Pop(Frame* frame)
{
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return closed || !frames.empty(); });
    if (frames.empty())
        return false;
    *frame = std::move(frames.front());
    frames.pop_front();
    changed.notify_all();
    return true;
}

void FrameQueue::Close()
{
    std::lock_guard<std::mutex> lock(mutex);
    closed = true;
    changed.notify_all();
}

void FrameQueue::Abandon()
{
    std::lock_guard<std::mutex> lock(mutex);
    abandoned = true;
    // Drops frames nobody will take; a Push blocked on a full queue wakes and returns false.
    frames.clear();
    changed.notify_all();
}
