#pragma once

#include "FrameList.h"
#include "VideoFormat.h"

#include <string>
#include <vector>

struct FrameOptions {
    static constexpr int kMaxSide = 8192;

    int width = 640;
    int height = 480;
    FrameList frames;
    // 0: the message panel stays hidden.
    int messageFrom = 0;
    std::string outputDir = ".";
    // Empty: PNG files into outputDir. Otherwise one video under this name.
    std::string videoPath;
    VideoFormat videoFormat = VideoFormat::Mp4;
    // No progress line, even on a terminal.
    bool quiet = false;
};

struct ParsedCommandLine {
    enum Action { Run, Help, Version, Error };

    Action action = Run;
    FrameOptions options;
    // With Error: what is wrong, one line without the program name.
    std::string error;
    // --output was given, also with the default's value.
    bool outputGiven = false;
};

// GNU-style options: "--size=640x480", "--size 640x480", "-s 640x480",
// "-s640x480". args leaves out the program name. The first fault wins.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

const char* UsageText();
