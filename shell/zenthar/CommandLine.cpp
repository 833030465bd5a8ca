#include "CommandLine.h"

#include "WindowId.h"
#include "parse/WholeNumber.h"
#include "tracing/ProgramFault.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kExitUsage = 2;

enum class Option {
    Help,
    Version,
    FullScreen,
    Message,
    Delay,
    Fps,
    Root,
    WindowId,
    Background,
    Overlay,
    Output
};

// One row an option, in the order --help lists them. Every spelling is
// exact: there are no abbreviations and no joined short options. Only the
// double-dash name also takes --name=VALUE.
struct OptionEntry {
    Option id;
    const char* name;
    // Listed beside the name in --help ("-h"), or null.
    const char* shortName;
    // As screensaver launchers write it ("-root"), or null.
    const char* launcherName;
    // What --help calls the value, or null for an option without one.
    const char* value;
    // What a complaint says the option needs when its value is missing.
    const char* needs;
    // --help's lines for the option, one '\n' between each two.
    const char* help;
};

constexpr OptionEntry kOptions[] = {
    {Option::Help, "--help", "-h", nullptr, nullptr, nullptr, "print this help and exit"},
    {Option::Version, "--version", "-V", nullptr, nullptr, nullptr, "print the version and exit"},
    {Option::FullScreen, "--fullscreen", nullptr, nullptr, nullptr, nullptr,
     "start full screen (F11 toggles it, Esc leaves it)"},
    {Option::Message, "--message", nullptr, nullptr, nullptr, nullptr,
     "show the message panel from the first frame"},
    {Option::Delay, "--delay", nullptr, "-delay", "USECS", "a number of microseconds",
     "time between frames in microseconds, 0 to 10000000\n"
     "(default 50000: 20 frames a second); the scene moves one\n"
     "step a frame, so its speed follows the frame rate"},
    {Option::Fps, "--fps", nullptr, "-fps", nullptr, nullptr,
     "show the frame rate and the load (the share of the time\n"
     "spent drawing) in the bottom left corner"},
    {Option::Root, "--root", nullptr, "-root", nullptr, nullptr,
     "screensaver mode (X11): draw only the scene, into the\n"
     "window XSCREENSAVER_WINDOW names (0x... or decimal),\n"
     "else into the root window"},
    {Option::WindowId, "--window-id", nullptr, "-window-id", "ID", "a window id",
     "screensaver mode into the X window ID (0x... or decimal),\n"
     "which wins over --root and XSCREENSAVER_WINDOW"},
    {Option::Background, "--background", nullptr, nullptr, nullptr, nullptr,
     "draw only the scene, as the background of every output\n"
     "of a Wayland compositor with the layer shell"},
    {Option::Overlay, "--overlay", nullptr, nullptr, nullptr, nullptr,
     "draw only the scene over everything on every output of\n"
     "such a compositor, until a key, a button or the pointer\n"
     "is touched (a screensaver for an idle daemon to run)"},
    {Option::Output, "--output", nullptr, nullptr, "NAME", "an output name",
     "with --background or --overlay: only on output NAME\n"
     "(may be given more than once)"},
};

// The launcher spellings in the order --help names them.
constexpr Option kLauncherOrder[] = {Option::Root, Option::WindowId, Option::Delay, Option::Fps};

// Where --help's descriptions begin.
constexpr std::size_t kHelpColumn = 22;

const char* const kUsageHead =
    "Usage: zenthar [OPTION]\n"
    "Show the Zenthar demo in a window: a lit sphere of coloured tiles that come\n"
    "loose one by one, fly off tumbling and fly back, over and over.\n"
    "\n";

const char* const kUsageTail =
    "\n"
    "--background and --overlay go with neither --root nor --window-id nor each\n"
    "other.\n"
    "\n"
    "Environment: TRACE=On prints nested trace output on standard error;\n"
    "SWAYLOCK_PLUGIN_OUTPUT_NAME, when set, is the one output to draw on.\n"
    "\n"
    "Exit status: 0 when the window is closed or the screensaver is stopped, 1 when\n"
    "a window cannot be opened or used or an internal check fails, 2 for bad input.\n";

const OptionEntry& Entry(Option id)
{
    return *std::find_if(std::begin(kOptions), std::end(kOptions),
                         [id](const OptionEntry& entry) { return entry.id == id; });
}

std::string WithValue(const char* spelling, const OptionEntry& entry)
{
    return entry.value != nullptr ? std::string(spelling) + " " + entry.value : spelling;
}

std::string HelpLines(const OptionEntry& entry)
{
    std::string label = "  ";
    label += entry.shortName != nullptr ? std::string(entry.shortName) + ", " : "    ";
    label += WithValue(entry.name, entry);
    label.append(label.size() + 2 <= kHelpColumn ? kHelpColumn - label.size() : 2, ' ');
    std::string lines;
    const std::string help = entry.help;
    for (std::size_t start = 0; start <= help.size();) {
        const std::size_t end = std::min(help.find('\n', start), help.size());
        lines += (start == 0 ? label : std::string(kHelpColumn, ' ')) +
                 help.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return lines;
}

std::string Usage()
{
    std::string usage = kUsageHead;
    for (const OptionEntry& entry : kOptions)
        usage += HelpLines(entry);
    usage += "Screensaver launchers may also write ";
    const std::size_t count = std::size(kLauncherOrder);
    for (std::size_t i = 0; i < count; ++i) {
        const OptionEntry& entry = Entry(kLauncherOrder[i]);
        usage += (i == 0           ? ""
                  : i + 1 == count ? " and "
                                   : ", ") +
                 WithValue(entry.launcherName, entry);
    }
    return usage + ".\n" + kUsageTail;
}

// The row spelt exactly so, or null.
const OptionEntry* Spelt(const std::string& arg)
{
    for (const OptionEntry& entry : kOptions) {
        for (const char* spelling : {entry.name, entry.shortName, entry.launcherName}) {
            if (spelling != nullptr && arg == spelling)
                return &entry;
        }
    }
    return nullptr;
}

// An argument as it is shown in the one-line complaint: control characters
// escaped, so the complaint stays one line.
std::string Shown(const std::string& arg)
{
    std::string shown;
    for (const char c : arg) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would pass for
        // control characters. As unsigned they are 0x80 or more and go through unchanged, while a
        // tab becomes \x09.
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

constexpr int kLongestDelay = 10000000;

// A plain decimal number of microseconds in range, else the complaint.
std::string ReadDelay(const std::string& text, unsigned* period)
{
    int delay = 0;
    const NumberStatus status = ParseWholeNumber(text, &delay);
    if (status == NumberStatus::NotANumber)
        return "malformed delay '" + Shown(text) + "' (a whole number of microseconds)";
    if (status == NumberStatus::TooLarge || delay > kLongestDelay)
        return "delay '" + Shown(text) + "' is out of range (0 to 10000000 microseconds)";
    *period = FramePeriod(delay);
    return "";
}

// What the arguments so far asked for.
struct Asked {
    ProgramOptions options;
    bool help = false;
    bool version = false;
    bool root = false;
    bool windowId = false;
    // The first of --background and --overlay, for the complaints.
    std::string layer;
};

// Takes one option (with its value, when it has one) into *asked: empty, or
// the complaint.
std::string Take(const OptionEntry& entry, const std::string& value, Asked* asked)
{
    ProgramOptions& options = asked->options;
    switch (entry.id) {
    case Option::Help:
        asked->help = true;
        break;
    case Option::Version:
        asked->version = true;
        break;
    case Option::FullScreen:
        options.fullScreen = true;
        break;
    case Option::Message:
        options.message = true;
        break;
    case Option::Fps:
        options.fps = true;
        break;
    case Option::Root:
        asked->root = true;
        break;
    case Option::Background:
    case Option::Overlay:
        if (!asked->layer.empty() && asked->layer != entry.name)
            return std::string("option '") + entry.name + "' cannot go with " + asked->layer;
        asked->layer = entry.name;
        break;
    case Option::Output:
        options.outputs.push_back(value);
        break;
    case Option::WindowId: {
        const std::optional<unsigned long> id = ParseWindowId(value);
        if (!id)
            return "malformed window id '" + Shown(value) + "' (0x... or decimal)";
        if (asked->windowId && *id != options.windowId)
            return "two different window ids";
        options.windowId = *id;
        asked->windowId = true;
        break;
    }
    case Option::Delay: {
        // The last delay given counts.
        unsigned period = 0;
        const std::string fault = ReadDelay(value, &period);
        if (!fault.empty())
            return fault;
        options.framePeriod = period;
        break;
    }
    }
    return "";
}

// Reads args[*i] (and its value, which moves *i on): empty, or the complaint.
std::string TakeArgument(const std::vector<std::string>& args, std::size_t* i, Asked* asked)
{
    const std::string& arg = args[*i];
    if (const OptionEntry* entry = Spelt(arg)) {
        if (entry->value == nullptr)
            return Take(*entry, "", asked);
        if (*i + 1 == args.size())
            return "option '" + arg + "' needs " + entry->needs;
        return Take(*entry, args[++*i], asked);
    }
    const std::size_t equals = arg.find('=');
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
        const std::string name = arg.substr(0, equals);
        const OptionEntry* entry = Spelt(name);
        if (entry != nullptr && entry->name == name && entry->value == nullptr)
            return "option '" + name + "' takes no value";
        if (entry != nullptr && entry->name == name)
            return Take(*entry, arg.substr(equals + 1), asked);
    }
    if (arg.size() > 1 && arg[0] == '-')
        return "unknown option '" + Shown(arg) + "'";
    return "unexpected argument '" + Shown(arg) + "'";
}

// "A or B", by their names.
std::string Either(Option a, Option b)
{
    return std::string(Entry(a).name) + " or " + Entry(b).name;
}

// Faults between options, once all are read.
std::string CheckTogether(const Asked& asked)
{
    const std::vector<std::string>& outputs = asked.options.outputs;
    const OptionEntry& output = Entry(Option::Output);
    if (!asked.layer.empty() && (asked.root || asked.windowId))
        return "option '" + asked.layer + "' cannot go with " +
               Either(Option::Root, Option::WindowId);
    if (asked.layer.empty() && !outputs.empty())
        return "option '" + std::string(output.name) + "' goes only with " +
               Either(Option::Background, Option::Overlay);
    if (std::find(outputs.begin(), outputs.end(), "") != outputs.end())
        return "option '" + std::string(output.name) + "' needs " + output.needs;
    return "";
}

ProgramOptions::Target TargetAsked(const Asked& asked)
{
    // A settings dialog starts the preview with --root and --window-id both.
    if (asked.layer == Entry(Option::Background).name)
        return ProgramOptions::Target::Background;
    if (asked.layer == Entry(Option::Overlay).name)
        return ProgramOptions::Target::Overlay;
    if (asked.windowId)
        return ProgramOptions::Target::WindowId;
    if (asked.root)
        return ProgramOptions::Target::Root;
    return ProgramOptions::Target::Window;
}

} // namespace

// Qt fires a 0 ms timer whenever its loop is idle: with the window hidden,
// where no tick leads to a paint, that is a whole core spent ticking.
unsigned FramePeriod(int delay)
{
    return static_cast<unsigned>(std::max(1, (delay + 500) / 1000));
}

std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                     std::ostream& err, ProgramOptions* options)
{
    Asked asked;
    std::string fault;
    for (std::size_t i = 0; i < args.size() && fault.empty(); ++i) {
        if (args[i] != "--") {
            fault = TakeArgument(args, &i, &asked);
            continue;
        }
        // After the options' end, anything at all is unexpected.
        if (i + 1 < args.size())
            fault = "unexpected argument '" + Shown(args[i + 1]) + "'";
        break;
    }
    // The first fault wins, wherever --help stands.
    if (fault.empty())
        fault = CheckTogether(asked);
    if (!fault.empty())
        return ProgramFault(kExitUsage, fault + "; try 'zenthar --help'", err);
    if (asked.help) {
        out << Usage();
        return 0;
    }
    if (asked.version) {
        out << "zenthar " ZENTHAR_VERSION "\n";
        return 0;
    }
    asked.options.target = TargetAsked(asked);
    if (options != nullptr)
        *options = asked.options;
    return std::nullopt;
}

std::optional<int> AnswerCommandLine(int argc, char** argv, ProgramOptions* options)
{
    // Skips the program name. With argc 0 both ends are argv and the list is empty, where argv + 1
    // would lie past the end.
    return AnswerCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
                             std::cout, std::cerr, options);
}
