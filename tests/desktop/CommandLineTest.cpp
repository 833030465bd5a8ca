// The desktop program's command line, as plain code: each row gives the
// arguments and the exact text on standard output and standard error with the
// exit status, or that the program goes on to open its window. A second table
// gives what the program goes on to do: its own window, or screensaver mode
// into the root window or a given one, with or without the message panel. A
// third gives the view's timer period for each good --delay, a fourth
// whether it shows the frame rate.

#include "CommandLine.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs AnswerCommandLine on lists of arguments, with string streams standing in for standard
// output and standard error, and compares the returned status, the printed text and the filled
// ProgramOptions with what a table row expects. An empty status means the program goes on; a
// number is the exit status after help, version or a refusal. The first suite covers both
// outcomes, while the other three insist on an empty status before they look at the options. Each
// test body makes its own streams and options, so rows share no state and may run in any order.
const std::string kHint = "; try 'zenthar --help'\n";

// Rows fill this aggregate by position, in the order the members stand here. A new member belongs
// at the end with a default value, as fullScreen has, so that the existing rows keep their
// meaning.
struct Case : NamedCase {
    // The arguments without the program's name: a bare start is the empty list, as in the
    // NoArguments row.
    std::vector<std::string> args;
    // nullopt: the window opens; nothing is printed.
    std::optional<int> status;
    // "HELP" stands for the whole help text, which must start with a usage line.
    std::string out;
    // Compared whole, including the final newline. It is empty in every row but those built by
    // Refused.
    std::string err;
    // Told when the window opens.
    bool fullScreen = false;
};

// Holds nothing of its own. TestWithParam ties a fixture to one row type, which is why every table
// in these tests has its own class and its own test body.
class CommandLineTest : public ::testing::TestWithParam<Case> {};

// Makes one call and checks everything it leaves behind with expectations that don't stop the
// test, so a single run of a failing row shows the status, the flag and both texts.
TEST_P(CommandLineTest, AnswersExactlyAsListed)
{
    const Case& c = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    // A fresh object for each row, since the fullScreen check below must see only what this row's
    // arguments did.
    ProgramOptions options;

    // The options go in by pointer and are filled by the call, while the return value alone tells
    // whether to go on or to exit.
    const std::optional<int> status = AnswerCommandLine(c.args, out, err, &options);

    EXPECT_EQ(status, c.status);
    // Checked for rows that exit as well. HelpWinsOverFullScreen passes --fullscreen and --help
    // and still expects false here, so the flag may not be set when the program only prints its
    // help.
    EXPECT_EQ(options.fullScreen, c.fullScreen);
    EXPECT_EQ(err.str(), c.err);
    // Only the outline of the help is checked here, so that rows about precedence don't break on a
    // change of wording. HelpTextTest compares the full text.
    if (c.out == "HELP") {
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the text begins with the usage line; a match further down would give npos.
        EXPECT_EQ(out.str().rfind("Usage: zenthar [OPTION]\n", 0), 0u) << out.str();
        // The two leading spaces belong to the option's row in the list, so the mention of --help
        // in some other sentence would not be enough.
        EXPECT_NE(out.str().find("  -h, --help"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("  -V, --version"), std::string::npos) << out.str();
        // Streaming the option into the expectation names the one that is missing, which the
        // loop's failure message would not otherwise tell.
        for (const char* option :
             {"--fullscreen", "--message", "--root", "--window-id ID", "--background", "--overlay",
              "--output NAME", "SWAYLOCK_PLUGIN_OUTPUT_NAME", "--delay USECS", "--fps", "-root",
              "-window-id", "-delay", "-fps"})
            EXPECT_NE(out.str().find(option), std::string::npos) << option;
        EXPECT_EQ(out.str().back(), '\n');
    } else {
        // For rows with an empty text this also proves that nothing was printed, so a refusal may
        // not leave part of an answer on standard output.
        EXPECT_EQ(out.str(), c.out);
    }
}

// Written out by hand and compared exactly, so a change of the program's version has to be made
// here too. RepeatedVersion expects this line once although the version is asked for twice.
const std::string kVersion = "zenthar 1.1.0\n";

// Status 2, nothing on standard output and one line on standard error.
Case Refused(const char* name, std::vector<std::string> args, const std::string& complaint)
{
    // Wraps the bare complaint in the parts that refusals share: "unknown option '--foo'" becomes
    // "zenthar: unknown option '--foo'; try 'zenthar --help'" and a newline. The last member is
    // left out, so a refused row also expects fullScreen to stay false.
    return Case{name, std::move(args), 2, "", "zenthar: " + complaint + kHint};
}

// An option that needs a value takes the next argument even if it looks like an option, so
// --window-id --root complains of the id '--root'. Of --overlay and --background the later one is
// named, but beside --root or --window-id the layer mode is named in either order. An empty joined
// value counts as malformed for a window id or a delay, yet as a missing name for --output. A
// delay of digits alone is out of range above 10000000, otherwise malformed; 18446744073709551617
// is 2^64 + 1, which would wrap to 1 in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Args, CommandLineTest,
    ::testing::Values(
        Case{"NoArguments", {}, std::nullopt, "", ""},
        Case{"OptionsEndAlone", {"--"}, std::nullopt, "", ""},
        Case{"Help", {"--help"}, 0, "HELP", ""}, Case{"ShortHelp", {"-h"}, 0, "HELP", ""},
        Case{"Version", {"--version"}, 0, kVersion, ""},
        Case{"ShortVersion", {"-V"}, 0, kVersion, ""},
        Case{"HelpWinsOverVersion", {"--version", "--help"}, 0, "HELP", ""},
        Case{"RepeatedVersion", {"-V", "--version"}, 0, kVersion, ""},
        Case{"FullScreen", {"--fullscreen"}, std::nullopt, "", "", true},
        Case{"FullScreenTwice", {"--fullscreen", "--fullscreen", "--"}, std::nullopt, "", "", true},
        Case{"HelpWinsOverFullScreen", {"--fullscreen", "--help"}, 0, "HELP", ""},
        Refused("UnknownLong", {"--foo"}, "unknown option '--foo'"),
        Refused("UnknownShort", {"-x"}, "unknown option '-x'"),
        Refused("JoinedShorts", {"-hV"}, "unknown option '-hV'"),
        Refused("Abbreviation", {"--vers"}, "unknown option '--vers'"),
        Refused("UpperCaseShortHelp", {"-H"}, "unknown option '-H'"),
        // Qt's own options are not ours, and must not reach Qt either.
        Refused("QtPlatform", {"-platform", "offscreen"}, "unknown option '-platform'"),
        Refused("QtStyle", {"-style=fusion"}, "unknown option '-style=fusion'"),
        Refused("ValueForHelp", {"--help=all"}, "option '--help' takes no value"),
        Refused("ValueForVersion", {"--version="}, "option '--version' takes no value"),
        Refused("ValueForFullScreen", {"--fullscreen=yes"}, "option '--fullscreen' takes no value"),
        Refused("FullScreenSpelledApart", {"--full-screen"}, "unknown option '--full-screen'"),
        Refused("FullScreenAfterOptionsEnd", {"--", "--fullscreen"},
                "unexpected argument '--fullscreen'"),
        Refused("ValueForFps", {"--fps=1"}, "option '--fps' takes no value"),
        Refused("FpsAfterOptionsEnd", {"--", "-fps"}, "unexpected argument '-fps'"),
        Refused("StrayArgument", {"scene.png"}, "unexpected argument 'scene.png'"),
        Refused("Dash", {"-"}, "unexpected argument '-'"),
        Refused("EmptyArgument", {""}, "unexpected argument ''"),
        Refused("OptionAfterOptionsEnd", {"--", "--help"}, "unexpected argument '--help'"),
        Refused("SecondOptionsEnd", {"--", "--"}, "unexpected argument '--'"),
        // The first fault is named, and a fault wins over --help wherever it stands.
        Refused("FaultAfterHelp", {"--help", "--foo"}, "unknown option '--foo'"),
        Refused("FirstOfTwoFaults", {"--bar", "baz"}, "unknown option '--bar'"),
        // The complaint stays one line whatever the argument holds.
        Refused("ControlCharacters", {"--a\nb\t\x1b"}, "unknown option '--a\\x0ab\\x09\\x1b'"),
        Refused("Utf8PassesThrough", {"caf\xc3\xa9"}, "unexpected argument 'caf\xc3\xa9'"),
        Case{"Screensaver", {"--root", "--message"}, std::nullopt, "", ""},
        Case{"HelpBesideScreensaver", {"--window-id", "7", "-h"}, 0, "HELP", ""},
        Refused("ValueForRoot", {"--root=yes"}, "option '--root' takes no value"),
        Refused("ValueForBackground", {"--background=yes"}, "option '--background' takes no value"),
        Refused("BackgroundWithRoot", {"--background", "--root"},
                "option '--background' cannot go with --root or --window-id"),
        Refused("BackgroundWithWindowId", {"-window-id", "7", "--background"},
                "option '--background' cannot go with --root or --window-id"),
        Refused("BackgroundWithRootBeforeHelp", {"-root", "--background", "--help"},
                "option '--background' cannot go with --root or --window-id"),
        Refused("OverlayWithWindowId", {"--overlay", "--window-id=7"},
                "option '--overlay' cannot go with --root or --window-id"),
        Refused("OverlayWithBackground", {"--overlay", "--background"},
                "option '--background' cannot go with --overlay"),
        Refused("BackgroundWithOverlayAfterHelp", {"--background", "-h", "--overlay"},
                "option '--overlay' cannot go with --background"),
        Refused("ValueForOverlay", {"--overlay=1"}, "option '--overlay' takes no value"),
        Refused("OutputWithoutName", {"--background", "--output"},
                "option '--output' needs an output name"),
        Refused("EmptyJoinedOutput", {"--output=", "--overlay"},
                "option '--output' needs an output name"),
        Refused("OutputInAWindow", {"--output", "DP-1"},
                "option '--output' goes only with --background or --overlay"),
        Refused("OutputWithRoot", {"--root", "--output", "DP-1"},
                "option '--output' goes only with --background or --overlay"),
        Refused("ValueForMessage", {"--message=on"}, "option '--message' takes no value"),
        Refused("SingleDashMessage", {"-message"}, "unknown option '-message'"),
        Refused("WindowIdWithoutId", {"--window-id"}, "option '--window-id' needs a window id"),
        Refused("SingleDashWindowIdWithoutId", {"--root", "-window-id"},
                "option '-window-id' needs a window id"),
        Refused("MalformedWindowId", {"--window-id", "12ab"},
                "malformed window id '12ab' (0x... or decimal)"),
        Refused("EmptyJoinedWindowId", {"--window-id="},
                "malformed window id '' (0x... or decimal)"),
        Refused("OptionAsWindowId", {"--window-id", "--root"},
                "malformed window id '--root' (0x... or decimal)"),
        Refused("TwoDifferentWindowIds", {"--window-id", "1", "--window-id=2"},
                "two different window ids"),
        Refused("MalformedWindowIdBesideRoot", {"--root", "--window-id", "0x"},
                "malformed window id '0x' (0x... or decimal)"),
        Refused("DelayWithoutValue", {"--delay"},
                "option '--delay' needs a number of microseconds"),
        Refused("SingleDashDelayWithoutValue", {"--root", "-delay"},
                "option '-delay' needs a number of microseconds"),
        Refused("DelayWord", {"--delay", "fast"},
                "malformed delay 'fast' (a whole number of microseconds)"),
        Refused("DelayNegative", {"--delay", "-1"},
                "malformed delay '-1' (a whole number of microseconds)"),
        Refused("DelayPlusSign", {"--delay=+5"},
                "malformed delay '+5' (a whole number of microseconds)"),
        Refused("DelayFraction", {"-delay", "1.5"},
                "malformed delay '1.5' (a whole number of microseconds)"),
        Refused("DelayHex", {"--delay", "0x10"},
                "malformed delay '0x10' (a whole number of microseconds)"),
        Refused("DelayExponent", {"--delay", "1e6"},
                "malformed delay '1e6' (a whole number of microseconds)"),
        Refused("DelayLeadingSpace", {"--delay", " 5"},
                "malformed delay ' 5' (a whole number of microseconds)"),
        Refused("DelayTrailingNewline", {"--delay", "5\n"},
                "malformed delay '5\\x0a' (a whole number of microseconds)"),
        Refused("EmptyJoinedDelay", {"--delay="},
                "malformed delay '' (a whole number of microseconds)"),
        Refused("OptionAsDelay", {"--delay", "--root"},
                "malformed delay '--root' (a whole number of microseconds)"),
        Refused("DelayJustPastTenSeconds", {"--delay", "10000001"},
                "delay '10000001' is out of range (0 to 10000000 microseconds)"),
        // Digits enough to wrap any integer type round to a small value.
        Refused("DelayPastEveryInteger", {"--delay=18446744073709551617"},
                "delay '18446744073709551617' is out of range (0 to 10000000 microseconds)"),
        Refused("BadDelayAfterGoodOne", {"--delay", "100", "--delay", "x"},
                "malformed delay 'x' (a whole number of microseconds)"),
        Refused("BadDelayBesideHelp", {"--help", "-delay", "-5"},
                "malformed delay '-5' (a whole number of microseconds)"),
        Refused("SingleDashJoinedDelay", {"-delay=5"}, "unknown option '-delay=5'"),
        Refused("DelayAfterOptionsEnd", {"--", "--delay", "5"}, "unexpected argument '--delay'")),
    CaseName());

// What the program goes on to do.
struct OptionsCase : NamedCase {
    // Must be arguments the program accepts, because the test stops at any row that yields a
    // status.
    std::vector<std::string> args;
    // The one mode left after all arguments are read, whichever of them came last.
    ProgramOptions::Target target;
    // Compared only when the target is WindowId; the 0 in the other rows just fills the place.
    unsigned long windowId;
    // Independent of the target: rows ask for the message panel in a window, in the root window,
    // in a given window and as a background.
    bool message;
    // The names in the order given, repeats kept. The default lets rows without --output leave it
    // out and still expect an empty list.
    std::vector<std::string> outputs = {};
};

class ProgramOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

// Checks the options only after the call has agreed to go on, since their content after a refusal
// is not what this table describes.
TEST_P(ProgramOptionsTest, GoesOnWithTheOptions)
{
    const OptionsCase& c = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    ProgramOptions options;
    // No row expects 99, so a WindowId row can pass only if the call really stored the id it
    // parsed.
    options.windowId = 99;

    // A fatal assertion: going on would report wrong options where the real trouble is a refusal.
    // The complaint from standard error is added to the failure message.
    ASSERT_EQ(AnswerCommandLine(c.args, out, err, &options), std::nullopt) << err.str();

    EXPECT_EQ(options.target, c.target);
    // In the other modes the id has no meaning, and this test leaves open whether the call keeps
    // the 99 or overwrites it.
    if (c.target == ProgramOptions::Target::WindowId) {
        EXPECT_EQ(options.windowId, c.windowId);
    }
    EXPECT_EQ(options.message, c.message);
    // Compares length, order and content, so dropping the second DP-1 of the Outputs row would
    // fail.
    EXPECT_EQ(options.outputs, c.outputs);
}

using Target = ProgramOptions::Target;

// Ids are compared as numbers, not as text: 16 and 0x10 are the same window, so SameIdTwice is
// accepted where 1 and 2 are refused. A given id wins over --root in either order. In
// OutputNamedLikeAnOption, --fps is taken as the output's name, not as a request for the frame
// rate.
INSTANTIATE_TEST_SUITE_P(
    Args, ProgramOptionsTest,
    ::testing::Values(
        OptionsCase{{"Window"}, {}, Target::Window, 0, false},
        OptionsCase{{"WindowWithMessage"}, {"--message"}, Target::Window, 0, true},
        OptionsCase{{"Root"}, {"--root"}, Target::Root, 0, false},
        OptionsCase{{"SingleDashRoot"}, {"-root", "--message"}, Target::Root, 0, true},
        OptionsCase{
            {"HexWindowId"}, {"--window-id", "0x400008"}, Target::WindowId, 0x400008, false},
        OptionsCase{
            {"SingleDashDecimal"}, {"-window-id", "4194312"}, Target::WindowId, 4194312, false},
        OptionsCase{{"Joined"}, {"--message", "--window-id=0X1F"}, Target::WindowId, 0x1F, true},
        OptionsCase{{"SameIdTwice"},
                    {"--window-id", "16", "--window-id", "0x10"},
                    Target::WindowId,
                    16,
                    false},
        OptionsCase{{"RepeatedRoot"}, {"--root", "-root"}, Target::Root, 0, false},
        OptionsCase{{"Background"}, {"--background", "--message"}, Target::Background, 0, true},
        OptionsCase{{"Overlay"}, {"--overlay", "--overlay"}, Target::Overlay, 0, false},
        OptionsCase{{"Outputs"},
                    {"--output", "DP-1", "--background", "--output=HDMI-A-1", "--output", "DP-1"},
                    Target::Background,
                    0,
                    false,
                    {"DP-1", "HDMI-A-1", "DP-1"}},
        OptionsCase{{"OutputNamedLikeAnOption"},
                    {"--overlay", "--output", "--fps"},
                    Target::Overlay,
                    0,
                    false,
                    {"--fps"}},
        // As a settings dialog starts its preview: the window given wins.
        OptionsCase{{"WindowIdAfterRoot"},
                    {"--root", "--window-id", "0x400008"},
                    Target::WindowId,
                    0x400008,
                    false},
        OptionsCase{{"WindowIdBeforeRoot"},
                    {"-window-id", "0x10", "--message", "-root"},
                    Target::WindowId,
                    0x10,
                    true}),
    CaseName());

// The view's timer period that a good --delay gives, in ms: microseconds
// rounded to the nearest millisecond (halves up), never below 1.
struct DelayCase : NamedCase {
    // Also holds other options in some rows, to show that --delay works beside them.
    std::vector<std::string> args;
    // In milliseconds, while the argument is in microseconds. nullopt means no delay was given,
    // which is kept apart from asking for 50000 and getting 50.
    std::optional<unsigned> period;
};

class DelayOptionTest : public ::testing::TestWithParam<DelayCase> {};

// Covers accepted delays only; malformed ones and those out of range are rows of the first table.
TEST_P(DelayOptionTest, GivesTheTimerPeriod)
{
    const DelayCase& c = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    ProgramOptions options;

    ASSERT_EQ(AnswerCommandLine(c.args, out, err, &options), std::nullopt) << err.str();

    EXPECT_EQ(options.framePeriod, c.period);
    // Joining both texts lets one expectation show that an accepted delay prints nothing on either
    // stream.
    EXPECT_EQ(out.str() + err.str(), "");
}

// 1499 is nearest to 1 ms and 1500 lies halfway, so it goes up to 2. 0 and 499 would both round to
// 0 and are raised to 1. Leading zeros don't make a number octal: 0050000 gives 50. A repeated
// delay is no conflict, unlike two window ids: 1000 followed by 2000 gives 2.
INSTANTIATE_TEST_SUITE_P(
    Args, DelayOptionTest,
    ::testing::Values(DelayCase{{"NotGiven"}, {"--message"}, std::nullopt},
                      DelayCase{{"TheDefault"}, {"--delay", "50000"}, 50u},
                      DelayCase{{"Joined"}, {"--delay=100000"}, 100u},
                      DelayCase{{"SingleDash"}, {"-root", "-delay", "20000"}, 20u},
                      DelayCase{{"Zero"}, {"--delay", "0"}, 1u},
                      DelayCase{{"BelowHalfAMillisecond"}, {"--delay", "499"}, 1u},
                      DelayCase{{"JustBelowAHalf"}, {"--delay", "1499"}, 1u},
                      DelayCase{{"AHalfRoundsUp"}, {"--delay", "1500"}, 2u},
                      DelayCase{{"ThirtyFrames"}, {"--delay", "33333"}, 33u},
                      DelayCase{{"LeadingZeros"}, {"--delay", "0050000"}, 50u},
                      DelayCase{{"TenSeconds"}, {"--delay", "10000000"}, 10000u},
                      DelayCase{{"LastOneCounts"}, {"--delay", "1000", "--delay=2000"}, 2u},
                      DelayCase{{"BesideWindowId"},
                                {"--window-id", "0x10", "--delay", "200000", "--message"},
                                200u}),
    CaseName());

// The frame rate over the scene, in every mode, as launchers spell it.
struct FpsCase : NamedCase {
    std::vector<std::string> args;
    // False has its own row, NotAsked, so that a flag that is simply on by default would be
    // noticed.
    bool fps;
};

class FpsOptionTest : public ::testing::TestWithParam<FpsCase> {};

// Looks at the one flag alone; the target that the same arguments choose is the business of
// ProgramOptionsTest.
TEST_P(FpsOptionTest, GoesOnWithTheFrameRateAsked)
{
    std::ostringstream out;
    std::ostringstream err;
    ProgramOptions options;

    ASSERT_EQ(AnswerCommandLine(GetParam().args, out, err, &options), std::nullopt) << err.str();
    EXPECT_EQ(options.fps, GetParam().fps);
}

// Asking twice leaves the flag on, so it is set and not toggled. The other rows place it before
// and after the screensaver options, since neither the order nor the chosen mode may matter.
INSTANTIATE_TEST_SUITE_P(
    Args, FpsOptionTest,
    ::testing::Values(FpsCase{{"NotAsked"}, {"--message", "--fullscreen"}, false},
                      FpsCase{{"Window"}, {"--fps"}, true}, FpsCase{{"SingleDash"}, {"-fps"}, true},
                      FpsCase{{"Twice"}, {"--fps", "-fps"}, true},
                      FpsCase{{"LauncherOrder"}, {"-root", "-fps"}, true},
                      FpsCase{{"Preview"}, {"--fps", "--window-id", "0x400008", "--root"}, true}),
    CaseName());

} // namespace
