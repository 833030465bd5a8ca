#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

// Frames handed from the rendering thread to the encoding thread. Bounded,
// so that a slow encoder holds the renderer back instead of filling memory.
class FrameQueue {
public:
    using Frame = std::vector<std::uint8_t>;

    explicit FrameQueue(std::size_t capacity);

    // Waits while the queue is full. False when the reader has given up.
    bool Push(Frame frame);
    // Waits while the queue is empty and still open. False once it is closed
    // and every frame taken.
    bool Pop(Frame* frame);
    // The writer's end: no more frames come.
    void Close();
    // The reader's end: it takes no more frames, and Push fails from now on.
    void Abandon();

private:
    const std::size_t capacity;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Frame> frames;
    bool closed = false;
    bool abandoned = false;
};
