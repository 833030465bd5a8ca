#pragma once

#include "FrameOptions.h"
#include "FrameRenderer.h"
#include "ProgressLine.h"
#include "VideoEncoder.h"

#include <string>

// Renders frames 1 to the last one asked for and feeds those in the list to
// the encoder, which runs on a thread of its own: a frame is rendered while
// the one before is encoded. Stops early, without error, once a stop signal
// has arrived; the encoder then holds the frames so far and is not finished.
// False, with the reason in *error, when the encoder fails.
bool EncodeFrames(const FrameOptions& options, FrameRenderer& renderer, VideoEncoder& encoder,
                  ProgressLine& progress, std::string* error);
