#include "CommandLine.h"

#include "WindowId.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <ostream>

namespace {

constexpr int kExitUsage = 2;

const char* const kUsage =
    "Usage: zenthar [OPTION]\n"
    "Show the Zenthar demo in a window: a lit sphere of coloured tiles that come\n"
    "loose one by one, fly off tumbling and fly back, over and over.\n"
    "\n"
    "  -h, --help          print this help and exit\n"
    "  -V, --version       print the version and exit\n"
    "      --fullscreen    start full screen (F11 toggles it, Esc leaves it)\n"
    "      --message       show the message panel from the first frame\n"
    "      --delay USECS   time between frames in microseconds, 0 to 10000000\n"
    "                      (default 50000: 20 frames a second); the scene moves one\n"
    "                      step a frame, so its speed follows the frame rate\n"
    "      --fps           show the frame rate and the load (the share of the time\n"
    "                      spent drawing) in the bottom left corner\n"
    "      --root          screensaver mode (X11): draw only the scene, into the\n"
    "                      window XSCREENSAVER_WINDOW names (0x... or decimal),\n"
    "                      else into the root window\n"
    "      --window-id ID  screensaver mode into the X window ID (0x... or decimal),\n"
    "                      which wins over --root and XSCREENSAVER_WINDOW\n"
    "      --background    draw only the scene, as the background of every output\n"
    "                      of a Wayland compositor with the layer shell\n"
    "      --overlay       draw only the scene over everything on every output of\n"
    "                      such a compositor, until a key, a button or the pointer\n"
    "                      is touched (a screensaver for an idle daemon to run)\n"
    "      --output NAME   with --background or --overlay: only on output NAME\n"
    "                      (may be given more than once)\n"
    "Screensaver launchers may also write -root, -window-id ID, -delay USECS and -fps.\n"
    "\n"
    "--background and --overlay go with neither --root nor --window-id nor each\n"
    "other.\n"
    "\n"
    "Environment: TRACE=On prints nested trace output on standard error;\n"
    "SWAYLOCK_PLUGIN_OUTPUT_NAME, when set, is the one output to draw on.\n"
    "\n"
    "Exit status: 0 when the window is closed or the screensaver is stopped, 1 when\n"
    "a window cannot be opened or used or an internal check fails, 2 for bad input.\n";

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

// "--help=...", "--version=..." and the like.
bool TakesNoValue(const std::string& arg)
{
    const std::string name = arg.substr(0, arg.find('='));
    return name.size() < arg.size() &&
           (name == "--help" || name == "--version" || name == "--message" || name == "--root" ||
            name == "--fullscreen" || name == "--fps" || name == "--background" ||
            name == "--overlay");
}

bool IsRoot(const std::string& arg)
{
    return arg == "--root" || arg == "-root";
}

bool IsWindowId(const std::string& arg)
{
    return arg == "--window-id" || arg == "-window-id";
}

const std::string kJoinedWindowId = "--window-id=";

bool IsDelay(const std::string& arg)
{
    return arg == "--delay" || arg == "-delay";
}

const std::string kJoinedDelay = "--delay=";
const std::string kJoinedOutput = "--output=";
constexpr unsigned long kLongestDelay = 10000000;

// A plain decimal number of microseconds in range, else the complaint.
std::string ReadDelay(const std::string& text, unsigned* period)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return "malformed delay '" + Shown(text) + "' (a whole number of microseconds)";
    unsigned long delay = 0;
    for (const char c : text) {
        delay = delay * 10 + static_cast<unsigned long>(c - '0');
        if (delay > kLongestDelay)
            return "delay '" + Shown(text) + "' is out of range (0 to 10000000 microseconds)";
    }
    *period = FramePeriod(delay);
    return "";
}

} // namespace

// Qt fires a 0 ms timer whenever its loop is idle: with the window hidden,
// where no tick leads to a paint, that is a whole core spent ticking.
unsigned FramePeriod(unsigned long delay)
{
    return static_cast<unsigned>(std::max(1ul, (delay + 500) / 1000));
}

std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                     std::ostream& err, ProgramOptions* options)
{
    bool help = false;
    bool version = false;
    bool optionsEnd = false;
    ProgramOptions asked;
    bool root = false;
    bool windowId = false;
    // The first of --background and --overlay, for the complaints.
    std::string layer;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string fault;
        std::optional<std::string> idText;
        std::optional<std::string> delayText;
        if (!optionsEnd && arg == "--")
            optionsEnd = true;
        else if (!optionsEnd && (arg == "--help" || arg == "-h"))
            help = true;
        else if (!optionsEnd && (arg == "--version" || arg == "-V"))
            version = true;
        else if (!optionsEnd && arg == "--fullscreen")
            asked.fullScreen = true;
        else if (!optionsEnd && arg == "--message")
            asked.message = true;
        else if (!optionsEnd && (arg == "--fps" || arg == "-fps"))
            asked.fps = true;
        else if (!optionsEnd && (arg == "--background" || arg == "--overlay") && !layer.empty() &&
                 layer != arg)
            fault = "option '" + arg + "' cannot go with " + layer;
        else if (!optionsEnd && (arg == "--background" || arg == "--overlay"))
            layer = arg;
        else if (!optionsEnd && arg == "--output" && i + 1 < args.size())
            asked.outputs.push_back(args[++i]);
        else if (!optionsEnd && arg == "--output")
            fault = "option '--output' needs an output name";
        else if (!optionsEnd && arg.rfind(kJoinedOutput, 0) == 0)
            asked.outputs.push_back(arg.substr(kJoinedOutput.size()));
        else if (!optionsEnd && IsRoot(arg))
            root = true;
        else if (!optionsEnd && IsWindowId(arg) && i + 1 < args.size())
            idText = args[++i];
        else if (!optionsEnd && IsWindowId(arg))
            fault = "option '" + arg + "' needs a window id";
        else if (!optionsEnd && arg.rfind(kJoinedWindowId, 0) == 0)
            idText = arg.substr(kJoinedWindowId.size());
        else if (!optionsEnd && IsDelay(arg) && i + 1 < args.size())
            delayText = args[++i];
        else if (!optionsEnd && IsDelay(arg))
            fault = "option '" + arg + "' needs a number of microseconds";
        else if (!optionsEnd && arg.rfind(kJoinedDelay, 0) == 0)
            delayText = arg.substr(kJoinedDelay.size());
        else if (!optionsEnd && TakesNoValue(arg))
            fault = "option '" + arg.substr(0, arg.find('=')) + "' takes no value";
        else if (!optionsEnd && arg.size() > 1 && arg[0] == '-')
            fault = "unknown option '" + Shown(arg) + "'";
        else
            fault = "unexpected argument '" + Shown(arg) + "'";

        if (idText) {
            const std::optional<unsigned long> id = ParseWindowId(*idText);
            if (!id)
                fault = "malformed window id '" + Shown(*idText) + "' (0x... or decimal)";
            else if (windowId && *id != asked.windowId)
                fault = "two different window ids";
            asked.windowId = id.value_or(0);
            windowId = true;
        }
        // The last delay given counts.
        if (delayText) {
            unsigned period = 0;
            fault = ReadDelay(*delayText, &period);
            asked.framePeriod = period;
        }
        // The first fault wins, wherever --help stands.
        if (!fault.empty()) {
            err << "zenthar: " << fault << "; try 'zenthar --help'\n";
            return kExitUsage;
        }
    }
    std::string fault;
    if (!layer.empty() && (root || windowId))
        fault = "option '" + layer + "' cannot go with --root or --window-id";
    else if (layer.empty() && !asked.outputs.empty())
        fault = "option '--output' goes only with --background or --overlay";
    else if (std::find(asked.outputs.begin(), asked.outputs.end(), "") != asked.outputs.end())
        fault = "option '--output' needs an output name";
    if (!fault.empty()) {
        err << "zenthar: " << fault << "; try 'zenthar --help'\n";
        return kExitUsage;
    }
    if (help) {
        out << kUsage;
        return 0;
    }
    if (version) {
        out << "zenthar " ZENTHAR_VERSION "\n";
        return 0;
    }
    // A settings dialog starts the preview with --root and --window-id both.
    if (layer == "--background")
        asked.target = ProgramOptions::Target::Background;
    else if (layer == "--overlay")
        asked.target = ProgramOptions::Target::Overlay;
    else if (windowId)
        asked.target = ProgramOptions::Target::WindowId;
    else if (root)
        asked.target = ProgramOptions::Target::Root;
    if (options != nullptr)
        *options = asked;
    return std::nullopt;
}

std::optional<int> AnswerCommandLine(int argc, char** argv, ProgramOptions* options)
{
    return AnswerCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
                             std::cout, std::cerr, options);
}
