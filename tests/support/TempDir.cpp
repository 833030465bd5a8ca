// A temporary folder of a test's own, made fresh with mkdtemp and removed with
// everything in it unless the test keeps it.

#include "TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

TempDir::TempDir(const std::string& stem)
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + stem + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // GoogleTest reports the exception as the test's failure.
    if (mkdtemp(name.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(),
                                "cannot make a temporary folder " + pattern);
    path = name.data();
}

TempDir::~TempDir()
{
    if (kept)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}
