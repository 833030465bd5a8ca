#pragma once

#include <string>

// A folder of one test's own: made fresh under $TMPDIR (or /tmp) with a name
// nobody else can have, also not a test of another build running at the same
// time, and removed with everything in it on destruction unless kept.
class TempDir {
public:
    // stem starts the folder's name, to tell whose it is. Throws
    // std::system_error when no folder can be made.
    explicit TempDir(const std::string& stem = "zenthar-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, without a trailing slash.
    const std::string& Path() const { return path; }
    // path joined to name.
    std::string File(const std::string& name) const { return path + "/" + name; }
    // Leaves the folder behind, for a look at what a failed test wrote.
    void Keep() { kept = true; }

private:
    std::string path;
    bool kept = false;
};
