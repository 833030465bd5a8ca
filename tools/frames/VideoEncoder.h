#pragma once

#include "VideoFormat.h"

#include <cstdint>
#include <memory>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

// One video at 20 frames/s written with FFmpeg's libraries: RGBA frames in,
// converted to the codec's pixel format, encoded and muxed into the target,
// a file name or "pipe:1". Not thread-safe; one thread feeds it.
class VideoEncoder {
public:
    static constexpr int kFramesPerSecond = 20;

    // Null, with the reason in *error, when the codec or the target cannot be
    // opened. Writes the container's header.
    static std::unique_ptr<VideoEncoder> Open(const std::string& target, VideoFormat format,
                                              int width, int height, std::string* error);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Appends one frame of width x height RGBA pixels, bottom row first.
    bool Add(const std::uint8_t* rgbaBottomUp, std::string* error);
    // Drains the encoder and writes the trailer; the video is then complete.
    bool Finish(std::string* error);
    int Frames() const { return frames; }

private:
    VideoEncoder() = default;
    bool Init(const std::string& target, VideoFormat format, int width, int height,
              std::string* error);
    bool Drain(std::string* error);

    AVFormatContext* muxer = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* converter = nullptr;
    int width = 0;
    int height = 0;
    int frames = 0;
    bool headerWritten = false;
};
