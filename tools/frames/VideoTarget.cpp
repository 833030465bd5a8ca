/*
 * Reserves a temporary file beside the requested name, then either renames it into place or
 * deletes it. The pending flag decides which: Create sets it once the file is ready, Commit clears
 * it after a successful rename, and the destructor removes the file while it is still set. For
 * standard output it stays false, so both leave things alone.
 */
#include "VideoTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

std::unique_ptr<VideoTarget> VideoTarget::Create(const std::string& name, std::string* error)
{
    std::unique_ptr<VideoTarget> target(new VideoTarget);
    target->name = name;
    if (name == "-") {
        target->writePath = "pipe:1";
        return target;
    }
    namespace fs = std::filesystem;
    std::error_code code;
    if (fs::is_directory(name, code)) {
        *error = "cannot write video " + name + ": it is a folder";
        return nullptr;
    }
    const fs::path path(name);
    // Hidden, and unmistakably not a finished video.
    const std::string pattern =
        (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkstemp fills in the X's in place, so it needs a writable, terminated copy. For clips/a.mp4
    // the pattern is clips/.a.mp4.XXXXXX.
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        *error = "cannot write video " + name + ": " + std::strerror(errno);
        return nullptr;
    }
    // mkstemp makes the file private; the video gets the usual permissions.
    const mode_t mask = umask(0);
    // The mask can only be read by setting it, so the old value goes straight back; 022 gives mode
    // 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    target->writePath = temp.data();
    target->pending = true;
    return target;
}

VideoTarget::~VideoTarget()
{
    if (pending)
        std::remove(writePath.c_str());
}

std::string VideoTarget::Shown() const
{
    return name == "-" ? "standard output" : name;
}

bool VideoTarget::Commit(std::string* error)
{
    if (!pending)
        return true;
    if (std::rename(writePath.c_str(), name.c_str()) != 0) {
        *error = "cannot write video " + name + ": " + std::strerror(errno);
        return false;
    }
    pending = false;
    return true;
}
