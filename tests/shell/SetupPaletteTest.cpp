// The logical palette of palette-based pixel formats, built against the fake
// platform, which describes whatever format a test gives it: the intensity
// ramps of each field width as a table, the 3-3-2 layout with its twelve
// overrides, true-colour formats, a palette the system cannot make and depths
// other than 8.

#include "SetupPalette.h"

#include "FakePlatform.h"
#include "ViewFixture.h"
#include "Wnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using ::testing::ElementsAre;
using ::testing::EndsWith;

namespace {

// Checks how palette entries are worked out from a pixel format's colour fields, first one
// component at a time and then as a whole palette. The parameterised cases call ComponentFromIndex
// directly. The fixture has the fake platform describe a format, runs SetupPalette on a window's
// device context and reads back the palette data the fake recorded. The whole-palette loop takes
// its expected values from ComponentFromIndex, so it relies on the fixed ramp numbers in the
// parameterised cases.
struct Component {
    int i;
    std::uint32_t bits;
    std::uint32_t shift;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name a failing case; without
// it the parameter would be shown as raw bytes.
void PrintTo(const Component& c, std::ostream* os)
{
    *os << "value " << c.i << ", " << c.bits << " bits at " << c.shift;
}

class ComponentFromIndexTest : public ::testing::TestWithParam<Component> {};

TEST_P(ComponentFromIndexTest, GivesTheRampIntensityOfTheField)
{
    const Component& c = GetParam();
    EXPECT_EQ(ComponentFromIndex(c.i, c.bits, c.shift), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ramps, ComponentFromIndexTest,
    ::testing::Values(
        // 1 bit
        Component{0, 1, 0, 0}, Component{1, 1, 0, 255}, Component{2, 1, 1, 255},
        Component{2, 1, 0, 0},
        // 2 bits
        Component{0x40, 2, 6, 85}, Component{0x80, 2, 6, 170}, Component{0xC0, 2, 6, 255},
        // 3 bits, every step
        Component{0, 3, 0, 0}, Component{1, 3, 0, 36}, Component{2, 3, 0, 73},
        Component{3, 3, 0, 109}, Component{4, 3, 0, 146}, Component{5, 3, 0, 182},
        Component{6, 3, 0, 219}, Component{7, 3, 0, 255}, Component{0x38, 3, 3, 255},
        // only the field's own bits count
        Component{0xFF, 3, 3, 255}, Component{0x0F, 3, 3, 36},
        // the value is taken as 8 bits after the shift
        Component{0x107, 3, 0, 255}, Component{0x100, 1, 0, 0},
        // widths without a ramp
        Component{0xFF, 0, 0, 0}, Component{0xFF, 4, 0, 0}, Component{0xFF, 8, 0, 0}));

// Packs the four fields into one tuple, so that one comparison covers a whole entry and a failure
// shows all its values, flags included.
std::tuple<int, int, int, int> Entry(const LOGPALETTE& palette, int i)
{
    const PALETTEENTRY& e = palette.palPalEntry[i];
    return {e.peRed, e.peGreen, e.peBlue, e.peFlags};
}

// SetupPalette on the device context of a window whose pixel format the
// fake describes as the test says.
class SetupPaletteTest : public ::testing::Test {
protected:
    // Returns what SetupPalette returns: true when a palette was made, false both for true colour
    // and when creation fails. Tests that need a failing platform must change the script before
    // calling this.
    bool SetUpWith(const PIXELFORMATDESCRIPTOR& described)
    {
        platform.script.described = described;
        CClientDC dc(&wnd);
        PIXELFORMATDESCRIPTOR request;
        platform.SetPixelFormat(dc.GetSafeHdc(), 1, &request);
        // Drops the calls made while preparing the window, so that later call checks see only what
        // SetupPalette did.
        platform.calls.clear();
        return SetupPalette(dc, palette);
    }

    // Needs a palette to have been created, as back() on an empty container is undefined; the
    // tests assert that SetUpWith succeeded first.
    const LOGPALETTE& Made() const { return platform.createdPalettes.back(); }

    // Declared before wnd, which is constructed from it, and destroyed after both wnd and palette,
    // since members go in reverse order.
    CFakePlatform platform;
    CWnd wnd{platform};
    std::unique_ptr<CPalette> palette;
};

TEST_F(SetupPaletteTest, TrueColourMakesNoPaletteAndTracesNothing)
{
    EXPECT_FALSE(SetUpWith(CFakePlatform::TrueColourFormat()));

    EXPECT_EQ(palette, nullptr);
    EXPECT_TRUE(platform.traces.empty());
    EXPECT_EQ(platform.CallCount("CreatePalette"), 0);
}

// A false result leaves the caller's palette alone, so a non-null pointer afterwards does not show
// that this call made one.
TEST_F(SetupPaletteTest, TrueColourKeepsAPaletteAlreadyThere)
{
    palette = std::make_unique<CPalette>(platform);
    const CPalette* before = palette.get();

    EXPECT_FALSE(SetUpWith(CFakePlatform::TrueColourFormat()));

    EXPECT_EQ(palette.get(), before);
}

TEST_F(SetupPaletteTest, ThreeThreeTwoGetsRampsAndTheTwelveOverrides)
{
    ASSERT_TRUE(SetUpWith(PaletteFormat(8, 3, 0, 3, 3, 2, 6)));

    EXPECT_THAT(platform.TraceTexts(), ElementsAre("Creating palette\r\n"));
    ASSERT_NE(palette, nullptr);
    EXPECT_NE(palette->GetSafeHandle(), nullptr);
    const LOGPALETTE& made = Made();
    EXPECT_EQ(made.palVersion, 0x300);
    EXPECT_EQ(made.palNumEntries, 256);

    EXPECT_EQ(Entry(made, 0), std::make_tuple(0, 0, 0, 0));
    EXPECT_EQ(Entry(made, 255), std::make_tuple(255, 255, 255, 0));
    EXPECT_EQ(Entry(made, 7), std::make_tuple(255, 0, 0, 0));
    EXPECT_EQ(Entry(made, 56), std::make_tuple(0, 255, 0, 0));
    EXPECT_EQ(Entry(made, 192), std::make_tuple(0, 0, 255, 0));
    // Red is the low three bits: 4 gives step 4 of the ramp, 146.
    EXPECT_EQ(Entry(made, 4), std::make_tuple(146, 0, 0, 0)) << "not overridden";

    // Each row is entry, red, green, blue, flags. Entry 173 would be (182, 182, 170) by the ramps,
    // but is fixed at (192, 192, 192).
    const std::tuple<int, int, int, int, int> overrides[] = {
        {3, 128, 0, 0, 0},       {24, 0, 128, 0, 0},      {27, 128, 128, 0, 0},
        {64, 0, 0, 128, 0},      {67, 128, 0, 128, 0},    {88, 0, 128, 128, 0},
        {173, 192, 192, 192, 0}, {181, 192, 220, 192, 0}, {236, 166, 202, 240, 0},
        {247, 255, 251, 240, 0}, {164, 160, 160, 164, 0}, {91, 128, 128, 128, 0},
    };
    std::set<int> overridden;
    for (const auto& [entry, red, green, blue, flags] : overrides) {
        EXPECT_EQ(Entry(made, entry), std::make_tuple(red, green, blue, flags)) << entry;
        overridden.insert(entry);
    }
    for (int i = 0; i < 256; ++i) {
        if (overridden.count(i) != 0)
            continue;
        // For example, entry 100 has red 100 & 7 = 4, green (100 >> 3) & 7 = 4 and blue 100 >> 6 =
        // 1, giving (146, 146, 85).
        EXPECT_EQ(Entry(made, i),
                  std::make_tuple(ComponentFromIndex(i, 3, 0), ComponentFromIndex(i, 3, 3),
                                  ComponentFromIndex(i, 2, 6), 0))
            << i;
    }
}

TEST_F(SetupPaletteTest, OtherEightBitLayoutGetsPlainRamps)
{
    // Blue in the low bits: the same widths, other shifts, no overrides.
    ASSERT_TRUE(SetUpWith(PaletteFormat(8, 3, 5, 3, 2, 2, 0)));

    const LOGPALETTE& made = Made();
    EXPECT_EQ(Entry(made, 3), std::make_tuple(0, 0, 255, 0));
    EXPECT_EQ(Entry(made, 24), std::make_tuple(0, 219, 0, 0));
    // 173 is binary 101 011 01: red 5 gives 182, green 3 gives 109 and blue 1 gives 85.
    EXPECT_EQ(Entry(made, 173), std::make_tuple(182, 109, 85, 0));
}

TEST_F(SetupPaletteTest, FieldWidthsWithoutARampGiveZero)
{
    ASSERT_TRUE(SetUpWith(PaletteFormat(8, 0, 0, 4, 0, 3, 4)));

    const LOGPALETTE& made = Made();
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(made.palPalEntry[i].peRed, 0) << i;
        EXPECT_EQ(made.palPalEntry[i].peGreen, 0) << i;
    }
    // Blue still has a ramp beside the fields that have none: 0x70 >> 4 is 7, the top of three
    // bits.
    EXPECT_EQ(made.palPalEntry[0x70].peBlue, 255);
}

TEST_F(SetupPaletteTest, ReplacesAPaletteAlreadyThere)
{
    ASSERT_TRUE(SetUpWith(PaletteFormat(8, 3, 0, 3, 3, 2, 6)));
    const HPALETTE first = palette->GetSafeHandle();
    // Forgets the first creation, so that the order checked below belongs to the replacement
    // alone.
    platform.calls.clear();

    CClientDC dc(&wnd);
    ASSERT_TRUE(SetupPalette(dc, palette));

    EXPECT_NE(palette->GetSafeHandle(), first);
    EXPECT_EQ(platform.LivePalettes(), 1) << "the old palette was deleted";
    std::vector<std::string> order;
    for (const std::string& call : platform.calls) {
        if (call == "DeleteObject" || call == "CreatePalette")
            order.push_back(call);
    }
    // The old handle is deleted before the new one is created, so the two never exist together.
    EXPECT_THAT(order, ElementsAre("DeleteObject", "CreatePalette"));
}

TEST_F(SetupPaletteTest, PaletteTheSystemCannotMakeIsKeptEmpty)
{
    platform.script.createPalette = false;

    EXPECT_FALSE(SetUpWith(PaletteFormat(8, 3, 0, 3, 3, 2, 6)));

    // The object exists even though creation failed; only its null handle or the false result
    // tells.
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetSafeHandle(), nullptr);
}

TEST_F(SetupPaletteTest, DepthOtherThanEightIsReportedAndFillsWhatItHas)
{
    // The result is still true: a depth other than 8 raises one debug assertion but does not stop
    // the palette being made.
    ASSERT_TRUE(SetUpWith(PaletteFormat(4, 1, 0, 2, 1, 1, 3)));

    ASSERT_EQ(platform.assertions.size(), 1u);
    EXPECT_THAT(platform.assertions.front().first, EndsWith("SetupPalette.cpp"));
    const LOGPALETTE& made = Made();
    // 15 sets every field bit: red bit 0, green bits 1 and 2, blue bit 3, so each ramp is at its
    // top.
    EXPECT_EQ(Entry(made, 15), std::make_tuple(255, 255, 255, 0));
    EXPECT_EQ(Entry(made, 16), std::make_tuple(0, 0, 0, 0)) << "beyond 2^4 entries";
}

} // namespace
