/*
 * Rewrites the sanitizer options for a child program so that the suppression files they name are
 * numbered copies in a given folder, changing the caller's map and not this process's own
 * environment.
 */
#include "SuppressionCopies.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

// "a=1:suppressions=/x/y.supp" with the file copied into folder.
std::string WithCopiedSuppressions(const std::string& options, const std::string& folder)
{
    // Static, so the number goes on rising from one variable or call to the next: copy_file throws
    // if its target exists.
    static int copies = 0;
    std::string result;
    std::istringstream items(options);
    for (std::string item; std::getline(items, item, ':');) {
        const std::string key = "suppressions=";
        if (item.rfind(key, 0) == 0 && std::filesystem::exists(item.substr(key.size()))) {
            const std::string copy = folder + "/suppressions-" + std::to_string(++copies);
            std::filesystem::copy_file(item.substr(key.size()), copy);
            // copy_file carries the source's permissions over, and a 0600 file would stay closed
            // to the other user.
            chmod(copy.c_str(), 0644);
            item = key + copy;
        }
        // An empty first item adds no colon: ":suppressions=/x/y.supp" comes out without its
        // leading one.
        result += (result.empty() ? "" : ":") + item;
    }
    return result;
}

} // namespace

void CopySuppressionsFor(ChildProcess::Environment* environment, const std::string& folder)
{
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const auto set = environment->find(name);
        const char* inherited = std::getenv(name);
        const std::string options = set != environment->end() && set->second ? *set->second
                                    : inherited != nullptr                   ? inherited
                                                                             : "";
        if (!options.empty())
            (*environment)[name] = WithCopiedSuppressions(options, folder);
    }
}
