// The arguments Windows starts a screensaver program with: which mode each
// asks for, the handle it names, and the malformed ones refused with a cause
// rather than taken for something else.

#include "SaverArguments.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Mode = SaverArguments::Mode;

// One command line and what must come of it. The args leave out the program's name, so an empty
// list means a start with no arguments, and window 0 means that no handle was given.
struct Case : NamedCase {
    std::vector<std::string> args;
    Mode mode;
    std::uintptr_t window;
};

class SaverArgumentsTest : public ::testing::TestWithParam<Case> {};

TEST_P(SaverArgumentsTest, GivesTheModeAndHandleAsked)
{
    const SaverArguments parsed = ParseSaverArguments(GetParam().args);
    EXPECT_EQ(parsed.mode, GetParam().mode) << parsed.cause;
    // Checked for malformed lines too, where it must be 0: in "/p 12 34" the 12 must not come
    // through as a handle.
    EXPECT_EQ(parsed.window, GetParam().window);
    // Ties the cause to the mode both ways: a refusal must say why, and an accepted line must
    // leave the cause empty.
    EXPECT_EQ(parsed.cause.empty(), GetParam().mode != Mode::Malformed) << parsed.cause;
}

// 65570 is above 65535, so a handle cut to 16 bits would fail. 99999999999 is above 4294967295 yet
// fits a 64-bit uintptr_t, so the parser's limit must be narrower than the field's type. Zero is
// refused as a handle because it already stands for none.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SaverArgumentsTest,
    ::testing::Values(Case{{"NoArgumentIsSettings"}, {}, Mode::Settings, 0},
                      Case{{"FullScreen"}, {"/s"}, Mode::FullScreen, 0},
                      Case{{"UpperCase"}, {"/S"}, Mode::FullScreen, 0},
                      Case{{"DashForSlash"}, {"-s"}, Mode::FullScreen, 0},
                      Case{{"PreviewHandleApart"}, {"/p", "1234"}, Mode::Preview, 1234},
                      Case{{"PreviewHandleAfterColon"}, {"/p:65570"}, Mode::Preview, 65570},
                      Case{{"SettingsAlone"}, {"/c"}, Mode::Settings, 0},
                      Case{{"SettingsWithOwner"}, {"/c:4242"}, Mode::Settings, 4242},
                      Case{{"SettingsOwnerApart"}, {"/C", "77"}, Mode::Settings, 77},
                      Case{{"PreviewWithoutHandle"}, {"/p"}, Mode::Malformed, 0},
                      Case{{"PreviewEmptyAfterColon"}, {"/p:"}, Mode::Malformed, 0},
                      Case{{"HandleNotANumber"}, {"/p", "abc"}, Mode::Malformed, 0},
                      Case{{"HandleWithJunk"}, {"/p:12x"}, Mode::Malformed, 0},
                      Case{{"HandleWithSign"}, {"/p", "-5"}, Mode::Malformed, 0},
                      Case{{"HandleZero"}, {"/p", "0"}, Mode::Malformed, 0},
                      Case{{"HandleTooLarge"}, {"/p", "99999999999"}, Mode::Malformed, 0},
                      Case{{"UnknownLetter"}, {"/x"}, Mode::Malformed, 0},
                      Case{{"NotAnOption"}, {"hello"}, Mode::Malformed, 0},
                      Case{{"LongOption"}, {"/start"}, Mode::Malformed, 0},
                      Case{{"FullScreenWithColon"}, {"/s:1"}, Mode::Malformed, 0},
                      Case{{"ExtraArgument"}, {"/s", "now"}, Mode::Malformed, 0},
                      Case{{"ExtraAfterHandle"}, {"/p", "12", "34"}, Mode::Malformed, 0}),
    CaseName());

} // namespace
