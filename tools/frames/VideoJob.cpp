/*
 * Renders on the calling thread and encodes on a second one, with a FrameQueue between them. Until
 * the join the encoder belongs to that second thread, whose failure comes back through two locals.
 */
#include "VideoJob.h"

#include "FrameQueue.h"
#include "StopSignals.h"

#include <thread>

namespace {

// Enough to smooth out uneven frames, small enough to stay a few megabytes.
constexpr std::size_t kQueuedFrames = 3;

} // namespace

bool EncodeFrames(const FrameOptions& options, FrameRenderer& renderer, VideoEncoder& encoder,
                  ProgressLine& progress, std::string* error)
{
    FrameQueue queue(kQueuedFrames);
    std::string encoderError;
    bool encoderFailed = false;
    std::thread encoding([&] {
        FrameQueue::Frame frame;
        while (queue.Pop(&frame)) {
            if (!encoder.Add(frame.data(), &encoderError)) {
                encoderFailed = true;
                queue.Abandon();
                return;
            }
            progress.Update(encoder.Frames());
        }
    });

    const int last = options.frames.Last();
    // Frames outside the list are rendered too, just not queued: for a list of 5 and 6, six are
    // rendered and two pushed.
    while (renderer.FrameNumber() < last && StopSignal() == 0) {
        renderer.RenderNext(options.messageFrom);
        if (options.frames.Contains(renderer.FrameNumber()) && !queue.Push(renderer.Pixels()))
            break;
    }
    // The thread leaves its loop only when Pop returns false or Add fails, so closing has to come
    // before joining.
    queue.Close();
    encoding.join();
    if (encoderFailed) {
        *error = encoderError;
        return false;
    }
    return true;
}
