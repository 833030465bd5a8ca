#pragma once

#include <string>

// What a video is written as, chosen by the name it is asked for under.
enum class VideoFormat {
    Mp4,  // H.264, 4:2:0
    WebM, // VP9, 4:2:0
    Mkv,  // FFV1 in RGB, lossless
    Y4m,  // YUV4MPEG2 on standard output, 4:2:0
};

// The format for a file name by its extension, any case; "-" alone is
// standard output. False, with the reason in *error, for any other name.
bool VideoFormatFor(const std::string& name, VideoFormat* format, std::string* error);

// The 4:2:0 formats halve the colour planes, so width and height must be even.
bool NeedsEvenSize(VideoFormat format);

// "mp4", "webm", "mkv" or "y4m", for messages.
const char* VideoFormatName(VideoFormat format);
