// The desktop program's command line, as plain code: each row gives the
// arguments and the exact text on standard output and standard error with the
// exit status, or that the program goes on to open its window.

#include "CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kHint = "; try 'zenthar --help'\n";

struct Case {
    const char* name;
    std::vector<std::string> args;
    // nullopt: the window opens; nothing is printed.
    std::optional<int> status;
    // "HELP" stands for the whole help text, which must start with a usage line.
    std::string out;
    std::string err;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, AnswersExactlyAsListed)
{
    const Case& c = GetParam();
    std::ostringstream out;
    std::ostringstream err;

    const std::optional<int> status = AnswerCommandLine(c.args, out, err);

    EXPECT_EQ(status, c.status);
    EXPECT_EQ(err.str(), c.err);
    if (c.out == "HELP") {
        EXPECT_EQ(out.str().rfind("Usage: zenthar [OPTION]\n", 0), 0u) << out.str();
        EXPECT_NE(out.str().find("  -h, --help"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("  -V, --version"), std::string::npos) << out.str();
        EXPECT_EQ(out.str().back(), '\n');
    } else {
        EXPECT_EQ(out.str(), c.out);
    }
}

const std::string kVersion = "zenthar 1.1.0\n";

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
        Case{"UnknownLong",
             {"--foo"},
             2,
             "",
             std::string("zenthar: unknown option '--foo'") + kHint},
        Case{"UnknownShort", {"-x"}, 2, "", std::string("zenthar: unknown option '-x'") + kHint},
        Case{"JoinedShorts", {"-hV"}, 2, "", std::string("zenthar: unknown option '-hV'") + kHint},
        Case{"Abbreviation",
             {"--vers"},
             2,
             "",
             std::string("zenthar: unknown option '--vers'") + kHint},
        Case{"UpperCaseShortHelp",
             {"-H"},
             2,
             "",
             std::string("zenthar: unknown option '-H'") + kHint},
        // Qt's own options are not ours, and must not reach Qt either.
        Case{"QtPlatform",
             {"-platform", "offscreen"},
             2,
             "",
             std::string("zenthar: unknown option '-platform'") + kHint},
        Case{"QtStyle",
             {"-style=fusion"},
             2,
             "",
             std::string("zenthar: unknown option '-style=fusion'") + kHint},
        Case{"ValueForHelp",
             {"--help=all"},
             2,
             "",
             std::string("zenthar: option '--help' takes no value") + kHint},
        Case{"ValueForVersion",
             {"--version="},
             2,
             "",
             std::string("zenthar: option '--version' takes no value") + kHint},
        Case{"StrayArgument",
             {"scene.png"},
             2,
             "",
             std::string("zenthar: unexpected argument 'scene.png'") + kHint},
        Case{"Dash", {"-"}, 2, "", std::string("zenthar: unexpected argument '-'") + kHint},
        Case{"EmptyArgument", {""}, 2, "", std::string("zenthar: unexpected argument ''") + kHint},
        Case{"OptionAfterOptionsEnd",
             {"--", "--help"},
             2,
             "",
             std::string("zenthar: unexpected argument '--help'") + kHint},
        Case{"SecondOptionsEnd",
             {"--", "--"},
             2,
             "",
             std::string("zenthar: unexpected argument '--'") + kHint},
        // The first fault is named, and a fault wins over --help wherever it stands.
        Case{"FaultAfterHelp",
             {"--help", "--foo"},
             2,
             "",
             std::string("zenthar: unknown option '--foo'") + kHint},
        Case{"FirstOfTwoFaults",
             {"--bar", "baz"},
             2,
             "",
             std::string("zenthar: unknown option '--bar'") + kHint},
        // The complaint stays one line whatever the argument holds.
        Case{"ControlCharacters",
             {"--a\nb\t\x1b"},
             2,
             "",
             std::string("zenthar: unknown option '--a\\x0ab\\x09\\x1b'") + kHint},
        Case{"Utf8PassesThrough",
             {"caf\xc3\xa9"},
             2,
             "",
             std::string("zenthar: unexpected argument 'caf\xc3\xa9'") + kHint}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
