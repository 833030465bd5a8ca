// The pure BMP decoder, without OpenGL: every reason for refusal with the
// header fault that causes it (the first check in order wins), and accepted
// files whose RGBA output is written out by hand, byte by byte. Each file is a
// vector exactly as long as the data, so AddressSanitizer sees a read past it.

#include "cgl/BmpDecode.h"
#include "BmpFaults.h"
#include "BmpFile.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Concat(Bytes head, const Bytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// 2 x 2 pixels with the usual 4-byte row alignment: 6 pixel bytes and 2
// padding bytes (0xEE) per row, bottom row first, each pixel blue, green, red.
const Bytes kTwoByTwoRows = {
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xEE, 0xEE, // bottom: (0,0), (1,0)
    0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0xEE, 0xEE, // top: (0,1), (1,1)
};

Bytes TwoByTwo()
{
    return Concat(BmpHeader(70, 54, 2, 2), kTwoByTwoRows);
}

const Bytes kTwoByTwoRgba = {
    0x03, 0x02, 0x01, 0xFF, 0x06, 0x05, 0x04, 0xFF, // bottom row stays first
    0x09, 0x08, 0x07, 0xFF, 0x0C, 0x0B, 0x0A, 0xFF,
};

struct AcceptCase : NamedCase {
    Bytes file;
    std::int32_t width;
    std::int32_t height;
    Bytes rgba;
};

class BmpDecodeAcceptTest : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(BmpDecodeAcceptTest, SwapsToRgbaAndKeepsTheBottomRowFirst)
{
    const AcceptCase& c = GetParam();
    const BmpDecoded decoded = DecodeBmp(c.file.data(), static_cast<std::uint32_t>(c.file.size()));

    ASSERT_EQ(decoded.status, BmpStatus::Ok);
    ASSERT_EQ(decoded.width, c.width);
    ASSERT_EQ(decoded.height, c.height);
    ASSERT_NE(decoded.pixels, nullptr);
    const Bytes got(decoded.pixels.get(), decoded.pixels.get() + c.rgba.size());
    EXPECT_EQ(got, c.rgba);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BmpDecodeAcceptTest,
    ::testing::Values(AcceptCase{"TwoByTwoPaddedRows", TwoByTwo(), 2, 2, kTwoByTwoRgba},
                      // (71 - 54 - 12) / 2 is still 2: the stray byte drops out.
                      AcceptCase{"StrayByteAtTheEnd",
                                 Concat(BmpHeader(71, 54, 2, 2), Concat(kTwoByTwoRows, {0x77})), 2,
                                 2, kTwoByTwoRgba},
                      // The pixel area holds exactly 3 x width x height bytes.
                      AcceptCase{"OnePixelNoPadding",
                                 Concat(BmpHeader(57, 54, 1, 1), {0x10, 0x20, 0x30}),
                                 1,
                                 1,
                                 {0x30, 0x20, 0x10, 0xFF}},
                      // 4-byte alignment would give one padding byte; the sizes give three.
                      AcceptCase{
                          "PaddingFromTheSizesNotTheWidth",
                          Concat(BmpHeader(66, 54, 1, 2), {0x10, 0x20, 0x30, 0xA1, 0xA2, 0xA3, 0x40,
                                                           0x50, 0x60, 0xB1, 0xB2, 0xB3}),
                          1,
                          2,
                          {0x30, 0x20, 0x10, 0xFF, 0x60, 0x50, 0x40, 0xFF}},
                      // The pixel data need not follow the header directly.
                      AcceptCase{"PixelDataAfterAGap",
                                 Concat(BmpHeader(62, 56, 2, 1),
                                        {0xCC, 0xCC, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}),
                                 2,
                                 1,
                                 {0x03, 0x02, 0x01, 0xFF, 0x06, 0x05, 0x04, 0xFF}}),
    CaseName());

class BmpDecodeRefuseTest : public ::testing::TestWithParam<BmpFault> {};

TEST_P(BmpDecodeRefuseTest, NamesTheFirstFailingCheckAndGivesNoImage)
{
    const Bytes file = GetParam().Bytes();
    const BmpDecoded decoded = DecodeBmp(file.data(), static_cast<std::uint32_t>(file.size()));

    EXPECT_EQ(decoded.status, GetParam().reason);
    EXPECT_EQ(decoded.width, 0);
    EXPECT_EQ(decoded.height, 0);
    EXPECT_EQ(decoded.pixels, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Faults, BmpDecodeRefuseTest, ::testing::ValuesIn(BmpFaults()), CaseName());

TEST(BmpDecodeTest, NoDataIsShorterThanTheHeader)
{
    EXPECT_EQ(DecodeBmp(nullptr, 70).status, BmpStatus::ShorterThanHeader);
}

} // namespace
