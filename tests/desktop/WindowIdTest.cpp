// Window ids as launchers write them, on the command line and in
// XSCREENSAVER_WINDOW: hexadecimal with 0x or decimal, and nothing else. A
// text that strtoul would half accept (spaces, a sign, trailing junk, "0x"
// alone) must be refused, not read as some other window.

#include "WindowId.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Case : NamedCase {
    std::string text;
    std::optional<unsigned long> id;
};

class WindowIdTest : public ::testing::TestWithParam<Case> {};

TEST_P(WindowIdTest, ParsesExactlyAsListed)
{
    EXPECT_EQ(ParseWindowId(GetParam().text), GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WindowIdTest,
    ::testing::Values(
        Case{{"DaemonHex"}, "0x400008", 0x400008ul},
        Case{{"UpperCaseHex"}, "0X4ABCDEF", 0x4ABCDEFul},
        Case{{"MixedCaseDigits"}, "0xaBcD", 0xABCDul}, Case{{"Decimal"}, "4194312", 4194312ul},
        Case{{"LeadingZeros"}, "0007", 7ul}, Case{{"LargestId"}, "0x1fffffff", 0x1FFFFFFFul},
        Case{{"PastTwentyNineBits"}, "0x20000000", std::nullopt},
        Case{{"FarTooLarge"}, "99999999999999999999999", std::nullopt},
        Case{{"Empty"}, "", std::nullopt}, Case{{"HexPrefixOnly"}, "0x", std::nullopt},
        Case{{"Zero"}, "0", std::nullopt}, Case{{"HexZero"}, "0x0", std::nullopt},
        Case{{"LeadingSpace"}, " 12", std::nullopt},
        Case{{"TrailingNewline"}, "12\n", std::nullopt}, Case{{"Plus"}, "+12", std::nullopt},
        Case{{"Minus"}, "-12", std::nullopt}, Case{{"HexDigitsWithoutPrefix"}, "4ab", std::nullopt},
        Case{{"NotHex"}, "0x12g", std::nullopt}, Case{{"Octal"}, "0o17", std::nullopt}),
    CaseName());

} // namespace
