/*
 * Turns the command line into either a video or frames in an output folder, and the outcome into
 * an exit status. main handles help, version and bad arguments itself, then hands over to
 * WriteVideo when a video path was given. WriteVideo sets up target, context and encoder in turn,
 * runs EncodeFrames, and gives the file its name only after the encoder has finished.
 */
#include "FrameJob.h"
#include "FrameOptions.h"
#include "FrameRenderer.h"
#include "OffscreenContext.h"
#include "OutputFiles.h"
#include "ProgressLine.h"
#include "StopSignals.h"
#include "VideoEncoder.h"
#include "VideoJob.h"
#include "VideoTarget.h"

#include <unistd.h>

#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Messages go to standard error because standard output may be carrying the video. Returning the
// status lets a caller report and leave in one statement.
int Complain(const std::string& what, int status)
{
    std::cerr << "zenthar-frames: " << what << '\n';
    return status;
}

int WriteVideo(const FrameOptions& options)
{
    // Before the temporary file exists, so that no signal leaves it behind.
    CatchStopSignals();
    if (options.videoPath == "-")
        std::signal(SIGPIPE, SIG_IGN); // a reader that goes away is a write error
    std::string error;
    // Declared before the encoder and so destroyed after it: on an early return the encoder is
    // gone before the temporary file is removed.
    const std::unique_ptr<VideoTarget> target = VideoTarget::Create(options.videoPath, &error);
    if (!target)
        return Complain(error, kExitFailure);
    auto context = OffscreenContext::Create(options.width, options.height, &error);
    if (!context)
        return Complain("no OpenGL context: " + error, kExitFailure);
    std::unique_ptr<VideoEncoder> encoder = VideoEncoder::Open(
        target->WritePath(), options.videoFormat, options.width, options.height, &error);
    if (!encoder)
        return Complain(error, kExitFailure);
    FrameRenderer renderer(*context);
    // Counting the list takes time in proportion to its last frame: only
    // for a progress line someone sees.
    const bool shown = !options.quiet && isatty(STDERR_FILENO) == 1;
    ProgressLine progress(shown ? options.frames.Count() : 0, shown);

    const bool encoded = EncodeFrames(options, renderer, *encoder, progress, &error);
    // EncodeFrames has joined its thread by now, so the encoder can be read from here.
    progress.End(encoder->Frames());
    if (!encoded)
        return Complain(error, kExitFailure);
    const int signal = StopSignal();
    const std::string stopped = signal == SIGINT ? "interrupted" : "terminated";
    // Returning before Commit makes target delete its empty-handed file. SIGINT is 2, so an
    // interrupt exits with 130.
    if (signal != 0 && encoder->Frames() == 0)
        return Complain(stopped + " before the first frame; no video written", 128 + signal);
    // A stopped run with frames is finished and committed like a complete one. If Finish fails,
    // Commit is skipped and the requested name stays as it was.
    if (!encoder->Finish(&error) || !target->Commit(&error))
        return Complain(error, kExitFailure);
    if (signal != 0)
        return Complain(stopped + ": " + target->Shown() + " holds the first " +
                            std::to_string(encoder->Frames()) + " frames",
                        128 + signal);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const ParsedCommandLine command =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (command.action) {
    case ParsedCommandLine::Help:
        std::cout << UsageText();
        return 0;
    case ParsedCommandLine::Version:
        std::cout << "zenthar-frames (Zenthar) " ZENTHAR_VERSION "\n";
        return 0;
    case ParsedCommandLine::Error:
        return Complain(command.error, kExitUsage);
    case ParsedCommandLine::Run:
        break;
    }

    const FrameOptions& options = command.options;
    if (!options.videoPath.empty())
        return WriteVideo(options);
    std::string error;
    // A folder that cannot be prepared exits with 2, like a bad argument; the failures after it
    // exit with 1.
    if (!PrepareOutputFolder(options.outputDir, &error))
        return Complain(error, kExitUsage);
    auto context = OffscreenContext::Create(options.width, options.height, &error);
    if (!context)
        return Complain("no OpenGL context: " + error, kExitFailure);
    FrameRenderer renderer(*context);
    if (!WriteFrames(options, renderer, &error))
        return Complain(error, kExitFailure);
    return 0;
}
