/*
 * Turns the argument list into a ParsedCommandLine that says whether to run, print help or the
 * version, or report an error. ParseCommandLine splits each argument into an option and its value,
 * looks the option up in one table and lets Apply check the value and store it in the result. When
 * an option is repeated, the later value replaces the earlier one. Faults that depend on several
 * options are looked for after the loop, so the order of the arguments does not matter to them.
 */
#include "FrameOptions.h"

#include "parse/WholeNumber.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace {

// Links a row of kOptions to its case in Apply. A new option needs both: a row without a case
// would be accepted and then do nothing.
enum class OptionId { Size, Frames, MessageFrom, Output, Video, Quiet, Help, Version };

struct OptionInfo {
    OptionId id;
    char shortName; // '\0': none
    const char* longName;
    bool takesValue;
};

// The usage text repeats these names by hand, so a change here needs one there too. Long names
// must match in full; "--vid" is not taken for "--video".
constexpr OptionInfo kOptions[] = {
    {OptionId::Size, 's', "size", true},
    {OptionId::Frames, 'f', "frames", true},
    {OptionId::MessageFrom, 'm', "message-from", true},
    {OptionId::Output, 'o', "output", true},
    {OptionId::Video, '\0', "video", true},
    {OptionId::Quiet, 'q', "quiet", false},
    {OptionId::Help, 'h', "help", false},
    {OptionId::Version, 'V', "version", false},
};

const OptionInfo* FindLong(const std::string& name)
{
    for (const OptionInfo& option : kOptions)
        if (name == option.longName)
            return &option;
    return nullptr;
}

const OptionInfo* FindShort(char name)
{
    for (const OptionInfo& option : kOptions)
        if (name == option.shortName)
            return &option;
    return nullptr;
}

bool ParseSize(const std::string& text, FrameOptions* options, std::string* error)
{
    const std::size_t x = text.find('x');
    int width = 0;
    int height = 0;
    // The test for a missing 'x' has to come first: npos + 1 wraps to 0, so "640" would otherwise
    // be read as both width and height. In "640x480" the 'x' is at 3, which gives "640" and "480".
    // Only NotANumber is refused here; a number that is too large goes on to the range check for
    // its clearer message.
    if (x == std::string::npos ||
        ParseWholeNumber(std::string_view(text).substr(0, x), &width) == NumberStatus::NotANumber ||
        ParseWholeNumber(std::string_view(text).substr(x + 1), &height) ==
            NumberStatus::NotANumber) {
        *error = "bad size '" + text + "': expected WIDTHxHEIGHT, e.g. 640x480";
        return false;
    }
    // A too-large number leaves its side at 0, which fails the range check.
    if (width < 1 || width > FrameOptions::kMaxSide || height < 1 ||
        height > FrameOptions::kMaxSide) {
        *error = "bad size '" + text + "': width and height must be 1 to " +
                 std::to_string(FrameOptions::kMaxSide);
        return false;
    }
    // Stored once both sides have passed, so a bad size leaves the options as they were.
    options->width = width;
    options->height = height;
    return true;
}

bool ParseMessageFrom(const std::string& text, FrameOptions* options, std::string* error)
{
    int frame = 0;
    const NumberStatus status = ParseWholeNumber(text, &frame);
    const std::string bad = "bad frame '" + text + "' for --message-from: ";
    if (status != NumberStatus::Ok) {
        *error = bad + (status == NumberStatus::TooLarge ? "too large" : "expected a frame number");
        return false;
    }
    // 0 is refused because messageFrom uses it for a panel that stays hidden.
    if (frame == 0) {
        *error = bad + "frames are counted from 1";
        return false;
    }
    options->messageFrom = frame;
    return true;
}

bool Apply(OptionId id, const std::string& value, ParsedCommandLine* result)
{
    FrameOptions& options = result->options;
    switch (id) {
    case OptionId::Size:
        return ParseSize(value, &options, &result->error);
    case OptionId::Frames:
        return FrameList::Parse(value, &options.frames, &result->error);
    case OptionId::MessageFrom:
        return ParseMessageFrom(value, &options, &result->error);
    case OptionId::Output:
        if (value.empty()) {
            result->error = "the output folder name is empty";
            return false;
        }
        options.outputDir = value;
        result->outputGiven = true;
        return true;
    case OptionId::Video:
        // The format is settled while the option is read, because CheckTogether needs it to judge
        // the size.
        if (!VideoFormatFor(value, &options.videoFormat, &result->error))
            return false;
        options.videoPath = value;
        return true;
    case OptionId::Quiet:
        options.quiet = true;
        return true;
    case OptionId::Help:
        result->action = ParsedCommandLine::Help;
        return true;
    case OptionId::Version:
        // --help wins over --version whatever their order.
        if (result->action != ParsedCommandLine::Help)
            result->action = ParsedCommandLine::Version;
        return true;
    }
    return true;
}

// Faults between options, once all are read.
bool CheckTogether(ParsedCommandLine* result)
{
    const FrameOptions& options = result->options;
    if (options.videoPath.empty())
        return true;
    // The flag is tested rather than outputDir, since "-o ." leaves the same value there as the
    // default does.
    if (result->outputGiven) {
        result->error = "--video and --output do not go together: a video is one file";
        return false;
    }
    // Waits until all options are read because the size may follow the video: "--video=a.mp4 -s
    // 641x480" fails here, as 641 is odd.
    if (NeedsEvenSize(options.videoFormat) && (options.width % 2 != 0 || options.height % 2 != 0)) {
        result->error = std::string(VideoFormatName(options.videoFormat)) +
                        " video needs an even width and height, not " +
                        std::to_string(options.width) + "x" + std::to_string(options.height) +
                        " (.mkv takes any size)";
        return false;
    }
    return true;
}

// Starts from a fresh result, so the caller gets the error with default options, not those applied
// before the fault.
ParsedCommandLine Fail(std::string error)
{
    ParsedCommandLine result;
    result.action = ParsedCommandLine::Error;
    result.error = std::move(error);
    return result;
}

} // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    ParsedCommandLine result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const OptionInfo* option = nullptr;
        std::string shownName;
        bool hasValue = false;
        std::string value;

        // More than two characters are required, so a bare "--" does not count as a long option
        // with an empty name.
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            // In "--size=640x480" the '=' is at 6, so the name is the 6 - 2 = 4 characters "size"
            // and the value starts at 7. Later '=' signs stay part of the value.
            const std::size_t equals = arg.find('=');
            const std::string name =
                arg.substr(2, equals == std::string::npos ? equals : equals - 2);
            option = FindLong(name);
            shownName = "--" + name;
            if (option == nullptr)
                return Fail("unknown option '" + shownName + "'");
            // hasValue is kept apart from value because "--output=" does give a value, an empty
            // one. It must not swallow the next argument; Apply refuses it instead.
            if (equals != std::string::npos) {
                hasValue = true;
                value = arg.substr(equals + 1);
            }
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "--") {
            option = FindShort(arg[1]);
            shownName = arg.substr(0, 2);
            // Short options cannot be bundled: "-qh" is refused as unknown, since text after the
            // letter is read as a value and -q takes none.
            if (option == nullptr || (!option->takesValue && arg.size() > 2))
                return Fail("unknown option '" + arg + "'");
            if (arg.size() > 2) {
                hasValue = true;
                value = arg.substr(2);
            }
        } else if (arg == "--") {
            continue;
        } else {
            return Fail("unexpected argument '" + arg + "'");
        }

        // Reached by long options such as "--quiet=1"; the short form was already refused above.
        if (!option->takesValue && hasValue)
            return Fail("option '" + shownName + "' takes no value");
        if (option->takesValue && !hasValue) {
            if (i + 1 == args.size())
                return Fail("option '" + shownName + "' needs a value");
            // Takes the next argument whatever it looks like and steps over it, so in "--output
            // --quiet" the folder is named "--quiet".
            value = args[++i];
        }
        if (!Apply(option->id, value, &result))
            return Fail(result.error);
    }
    // Skipped for help and version, so "--help --video=a.mp4 -o out" still prints the help. A
    // fault in a single option still wins over --help, since the loop reads on after it.
    if (result.action == ParsedCommandLine::Run && !CheckTogether(&result))
        return Fail(result.error);
    return result;
}

// The limit of 8192 and the defaults are written out here as text. They have to be changed
// together with kMaxSide and the initial values in FrameOptions.
const char* UsageText()
{
    return "Usage: zenthar-frames [OPTION]...\n"
           "Render frames of the Zenthar demo scene offscreen and write them as PNG files\n"
           "or as one video.\n"
           "\n"
           "  -s, --size=WxH        image size in pixels, each side 1 to 8192 (default 640x480)\n"
           "  -f, --frames=LIST     frames to write, counted from 1 (default 1); LIST is\n"
           "                        comma-separated numbers and ranges A-B or A-B:STEP,\n"
           "                        e.g. 1,52,100-200:10\n"
           "  -m, --message-from=N  show the message panel from frame N on\n"
           "  -o, --output=DIR      folder for the files, created if missing (default: the\n"
           "                        current folder)\n"
           "      --video=FILE      write the frames as one video at 20 frames/s instead,\n"
           "                        its kind by FILE's ending: .mp4 (H.264), .webm (VP9),\n"
           "                        .mkv (FFV1, lossless), or - for YUV4MPEG2 on standard\n"
           "                        output; .mp4, .webm and - need an even width and height\n"
           "  -q, --quiet           no progress line (shown only when standard error is a\n"
           "                        terminal)\n"
           "  -h, --help            print this help and exit\n"
           "  -V, --version         print the version and exit\n"
           "\n"
           "Frame N is the N-th frame the window shows. Every frame up to the last one\n"
           "asked for is rendered, since each follows from the one before. Files are\n"
           "named frame-NNNN.png, zero-padded to the digits of the last frame. A video\n"
           "holds the listed frames one after the other; it is written under a\n"
           "temporary name beside FILE and renamed when complete. SIGINT or SIGTERM\n"
           "ends it with the frames written so far.\n"
           "\n"
           "Exit status: 0 on success, 1 when no frame could be rendered or written,\n"
           "2 for bad options, 130 or 143 when stopped by SIGINT or SIGTERM.\n";
}
