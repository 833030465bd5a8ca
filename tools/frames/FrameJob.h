#pragma once

#include "FrameOptions.h"
#include "FrameRenderer.h"

#include <string>

// Renders frames 1 to the last one asked for and writes those in the list into
// the output folder, which must exist. Stops at the first file that cannot be
// written, with the reason in *error.
bool WriteFrames(const FrameOptions& options, FrameRenderer& renderer, std::string* error);
