// Screensaver mode draws into windows of whatever TrueColor visual their
// owner chose. The back buffer's 0x??RRGGBB words must land in each visual's
// own masks: 24-bit RGB (taken as is), BGR orders, 16-bit 5-6-5 and 15-bit
// 5-5-5, and 10-bit channels, where full intensity must stay full.

#include "PixelConversion.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

namespace {

struct Case : NamedCase {
    ChannelMasks masks;
    std::uint32_t argb;
    unsigned long pixel;
};

class PixelConversionTest : public ::testing::TestWithParam<Case> {};

TEST_P(PixelConversionTest, ConvertsIntoTheVisualsMasks)
{
    EXPECT_EQ(ConvertPixel(GetParam().argb, GetParam().masks), GetParam().pixel);
}

const ChannelMasks kRgb888{0xFF0000, 0x00FF00, 0x0000FF};
const ChannelMasks kBgr888{0x0000FF, 0x00FF00, 0xFF0000};
const ChannelMasks kRgb565{0xF800, 0x07E0, 0x001F};
const ChannelMasks kRgb555{0x7C00, 0x03E0, 0x001F};
const ChannelMasks kRgb101010{0x3FF00000, 0x000FFC00, 0x000003FF};

INSTANTIATE_TEST_SUITE_P(
    Visuals, PixelConversionTest,
    ::testing::Values(
        Case{{"Rgb888DropsAlpha"}, kRgb888, 0xFF123456u, 0x123456ul},
        Case{{"Bgr888SwapsRedAndBlue"}, kBgr888, 0xFF123456u, 0x563412ul},
        Case{{"Rgb565White"}, kRgb565, 0xFFFFFFFFu, 0xFFFFul},
        Case{{"Rgb565PureGreen"}, kRgb565, 0xFF00FF00u, 0x07E0ul},
        Case{{"Rgb565TruncatesLowBits"},
             kRgb565,
             0xFF0F0F0Fu,
             (0x0Ful >> 3 << 11) | (0x0Ful >> 2 << 5) | (0x0Ful >> 3)},
        Case{{"Rgb555Red"}, kRgb555, 0xFFFF0000u, 0x7C00ul},
        Case{{"TenBitWhiteIsFull"}, kRgb101010, 0xFFFFFFFFu, 0x3FFFFFFFul},
        Case{{"TenBitBlack"}, kRgb101010, 0xFF000000u, 0ul},
        Case{{"TenBitMidGrey"}, kRgb101010, 0xFF808080u, (514ul << 20) | (514ul << 10) | 514ul}),
    CaseName());

TEST(PlainRgbTest, OnlyTheRgb888MasksTakeTheWordsAsTheyAre)
{
    EXPECT_TRUE(IsPlainRgb(kRgb888));
    EXPECT_FALSE(IsPlainRgb(kBgr888));
    EXPECT_FALSE(IsPlainRgb(kRgb565));
    EXPECT_FALSE(IsPlainRgb(kRgb101010));
}

} // namespace
