#pragma once

#include <memory>
#include <string>

// Where a video goes. A file is written under a temporary name in the same
// folder and only takes the asked name when complete, so that the name never
// holds half a video; the temporary file goes when this does. "-" is standard
// output, written directly.
class VideoTarget {
public:
    // Null, with the reason in *error, when the folder cannot take the file.
    static std::unique_ptr<VideoTarget> Create(const std::string& name, std::string* error);
    ~VideoTarget();
    VideoTarget(const VideoTarget&) = delete;
    VideoTarget& operator=(const VideoTarget&) = delete;

    // What the encoder opens: the temporary file, or "pipe:1".
    const std::string& WritePath() const { return writePath; }
    // The asked name, or "standard output", for messages.
    std::string Shown() const;
    // Gives the complete video its name.
    bool Commit(std::string* error);

private:
    VideoTarget() = default;

    std::string name;
    std::string writePath;
    bool pending = false;
};
