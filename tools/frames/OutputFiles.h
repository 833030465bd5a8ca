#pragma once

#include <string>

// "frame-0042.png": zero-padded to the digits of lastFrame, at least four, so
// that the files of one run sort in frame order.
std::string FrameFileName(int frame, int lastFrame);

// Makes the output folder (and its parents) unless it exists. False, with the
// reason in *error, when it cannot be had.
bool PrepareOutputFolder(const std::string& folder, std::string* error);
