#include "WindowLauncher.h"

#include "tracing/ProgramFault.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// Where this program is, from the kernel: argv[0] may be a bare name, or a
// symbolic link such as xscreensaver's hack folder holds.
std::string OwnFolder()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return ".";
    const std::string self(path, static_cast<std::size_t>(length));
    return self.substr(0, self.rfind('/'));
}

} // namespace

int ExecWindowProgram(char** argv)
{
    const std::string folder = OwnFolder();
    // Beside us in the build tree; under libexec once installed.
    const std::string candidates[] = {
        folder + "/zenthar-window",
        folder + "/" ZENTHAR_WINDOW_PROGRAM_FROM_BINDIR "/zenthar-window",
    };
    int error = ENOENT;
    for (const std::string& candidate : candidates) {
        if (access(candidate.c_str(), X_OK) != 0)
            continue;
        execv(candidate.c_str(), argv);
        error = errno;
    }
    return ProgramFault(1, std::string("cannot start the window program zenthar-window: ") +
                               std::strerror(error));
}
