#pragma once

#include "FrameImage.h"

#include <string>
#include <vector>

// A video as a player sees it, read back with FFmpeg's libraries: its first
// video stream's codec and size, its frame rate, and every frame decoded.
struct VideoFile {
    std::string codec;
    std::string pixelFormat;
    int width = 0;
    int height = 0;
    // The stream's average frame rate, as a fraction.
    int rateNumerator = 0;
    int rateDenominator = 0;
    int frames = 0;
    // With keepFrames: each frame converted to RGBA, bottom row first.
    std::vector<FrameImage> images;
};

// Demuxes and decodes the whole file. False, with the reason in *error, when
// it cannot be opened or a frame does not decode.
bool ReadVideo(const std::string& path, bool keepFrames, VideoFile* video, std::string* error);
