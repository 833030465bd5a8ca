#include "CommandLine.h"

#include <cstdio>
#include <ostream>

namespace {

constexpr int kExitUsage = 2;

const char* const kUsage =
    "Usage: zenthar [OPTION]\n"
    "Show the Zenthar demo in a window: a lit sphere of coloured tiles that come\n"
    "loose one by one, fly off tumbling and fly back, over and over.\n"
    "\n"
    "  -h, --help        print this help and exit\n"
    "  -V, --version     print the version and exit\n"
    "      --fullscreen  start full screen (F11 toggles it, Esc leaves it)\n"
    "\n"
    "Environment: TRACE=On prints nested trace output on standard error.\n"
    "\n"
    "Exit status: 0 when the window is closed, 1 when it cannot be opened or\n"
    "an internal check fails, 2 for bad options.\n";

// An argument as it is shown in the one-line complaint: control characters
// escaped, so the complaint stays one line.
std::string Shown(const std::string& arg)
{
    std::string shown;
    for (const char c : arg) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

// "--help=...", "--version=..." or "--fullscreen=...".
bool TakesNoValue(const std::string& arg)
{
    const std::string name = arg.substr(0, arg.find('='));
    return name.size() < arg.size() &&
           (name == "--help" || name == "--version" || name == "--fullscreen");
}

} // namespace

std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                     std::ostream& err, bool* fullScreen)
{
    bool help = false;
    bool version = false;
    bool full = false;
    bool optionsEnd = false;
    for (const std::string& arg : args) {
        std::string fault;
        if (!optionsEnd && arg == "--")
            optionsEnd = true;
        else if (!optionsEnd && (arg == "--help" || arg == "-h"))
            help = true;
        else if (!optionsEnd && (arg == "--version" || arg == "-V"))
            version = true;
        else if (!optionsEnd && arg == "--fullscreen")
            full = true;
        else if (!optionsEnd && TakesNoValue(arg))
            fault = "option '" + arg.substr(0, arg.find('=')) + "' takes no value";
        else if (!optionsEnd && arg.size() > 1 && arg[0] == '-')
            fault = "unknown option '" + Shown(arg) + "'";
        else
            fault = "unexpected argument '" + Shown(arg) + "'";
        // The first fault wins, wherever --help stands.
        if (!fault.empty()) {
            err << "zenthar: " << fault << "; try 'zenthar --help'\n";
            return kExitUsage;
        }
    }
    if (help)
        out << kUsage;
    else if (version)
        out << "zenthar " ZENTHAR_VERSION "\n";
    else {
        if (fullScreen != nullptr)
            *fullScreen = full;
        return std::nullopt;
    }
    return 0;
}
