// The pure BMP decoder, without OpenGL: every reason for refusal with the
// header fault that causes it (the first check in order wins), and accepted
// files whose RGBA output is written out by hand, byte by byte. Each file is a
// vector exactly as long as the data, so AddressSanitizer sees a read past it.

#include "cgl/BmpDecode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

void Put16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

// A 54-byte header: "BM", the fields that matter, an info header size of 40,
// one plane, 24 bits, no compression, everything else 0.
Bytes Header(std::uint32_t size, std::uint32_t offset, std::int32_t width, std::int32_t height)
{
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, size);
    Put32(b, 10, offset);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(width));
    Put32(b, 22, static_cast<std::uint32_t>(height));
    Put16(b, 26, 1);
    Put16(b, 28, 24);
    return b;
}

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
    return Concat(Header(70, 54, 2, 2), kTwoByTwoRows);
}

const Bytes kTwoByTwoRgba = {
    0x03, 0x02, 0x01, 0xFF, 0x06, 0x05, 0x04, 0xFF, // bottom row stays first
    0x09, 0x08, 0x07, 0xFF, 0x0C, 0x0B, 0x0A, 0xFF,
};

struct AcceptCase {
    const char* name;
    Bytes file;
    std::int32_t width;
    std::int32_t height;
    Bytes rgba;
};

void PrintTo(const AcceptCase& c, std::ostream* out)
{
    *out << c.name;
}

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
    ::testing::Values(
        AcceptCase{"TwoByTwoPaddedRows", TwoByTwo(), 2, 2, kTwoByTwoRgba},
        // (71 - 54 - 12) / 2 is still 2: the stray byte drops out.
        AcceptCase{"StrayByteAtTheEnd", Concat(Header(71, 54, 2, 2), Concat(kTwoByTwoRows, {0x77})),
                   2, 2, kTwoByTwoRgba},
        // The pixel area holds exactly 3 x width x height bytes.
        AcceptCase{"OnePixelNoPadding",
                   Concat(Header(57, 54, 1, 1), {0x10, 0x20, 0x30}),
                   1,
                   1,
                   {0x30, 0x20, 0x10, 0xFF}},
        // 4-byte alignment would give one padding byte; the sizes give three.
        AcceptCase{"PaddingFromTheSizesNotTheWidth",
                   Concat(Header(66, 54, 1, 2),
                          {0x10, 0x20, 0x30, 0xA1, 0xA2, 0xA3, 0x40, 0x50, 0x60, 0xB1, 0xB2, 0xB3}),
                   1,
                   2,
                   {0x30, 0x20, 0x10, 0xFF, 0x60, 0x50, 0x40, 0xFF}},
        // The pixel data need not follow the header directly.
        AcceptCase{"PixelDataAfterAGap",
                   Concat(Header(62, 56, 2, 1), {0xCC, 0xCC, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}),
                   2,
                   1,
                   {0x03, 0x02, 0x01, 0xFF, 0x06, 0x05, 0x04, 0xFF}}),
    [](const ::testing::TestParamInfo<AcceptCase>& info) { return std::string(info.param.name); });

struct RefuseCase {
    const char* name;
    void (*breakIt)(Bytes& file);
    BmpStatus expected;
};

void PrintTo(const RefuseCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each case breaks the well-formed 2 x 2 file (70 bytes); the size passed
// to the decoder is the length of the bytes.
const RefuseCase kRefuseCases[] = {
    {"Empty", [](Bytes& f) { f.clear(); }, BmpStatus::ShorterThanHeader},
    {"OneByteShortOfTheHeader",
     [](Bytes& f) {
         f.resize(53);
         Put32(f, 2, 53);
     },
     BmpStatus::ShorterThanHeader},
    {"SizeFieldLarger", [](Bytes& f) { Put32(f, 2, 71); }, BmpStatus::SizeFieldDiffers},
    {"SizeFieldSmaller", [](Bytes& f) { Put32(f, 2, 69); }, BmpStatus::SizeFieldDiffers},
    {"SizeFieldHighByte", [](Bytes& f) { Put32(f, 2, 0x01000046); }, BmpStatus::SizeFieldDiffers},
    {"RunLengthCompressed", [](Bytes& f) { Put32(f, 30, 1); }, BmpStatus::Compressed},
    {"CompressionHighWord", [](Bytes& f) { Put32(f, 30, 0x10000); }, BmpStatus::Compressed},
    {"ThirtyTwoBits", [](Bytes& f) { Put16(f, 28, 32); }, BmpStatus::NotTwentyFourBits},
    {"BitsHighByte", [](Bytes& f) { Put16(f, 28, 0x0118); }, BmpStatus::NotTwentyFourBits},
    {"TwoPlanes", [](Bytes& f) { Put16(f, 26, 2); }, BmpStatus::NotOnePlane},
    {"PlanesHighByte", [](Bytes& f) { Put16(f, 26, 0x0101); }, BmpStatus::NotOnePlane},
    {"ZeroWidth", [](Bytes& f) { Put32(f, 18, 0); }, BmpStatus::SideNotPositive},
    {"ZeroHeight", [](Bytes& f) { Put32(f, 22, 0); }, BmpStatus::SideNotPositive},
    {"NegativeWidth", [](Bytes& f) { Put32(f, 18, 0xFFFFFFFE); }, BmpStatus::SideNotPositive},
    {"TopDown", [](Bytes& f) { Put32(f, 22, 0xFFFFFFFE); }, BmpStatus::SideNotPositive},
    {"MostNegativeHeight", [](Bytes& f) { Put32(f, 22, 0x80000000); }, BmpStatus::SideNotPositive},
    {"OffsetOnePastTheEnd", [](Bytes& f) { Put32(f, 10, 71); }, BmpStatus::PixelOffsetBeyondEnd},
    // size - offset would wrap round to a small area in 32 bits.
    {"OffsetLargest", [](Bytes& f) { Put32(f, 10, 0xFFFFFFFF); }, BmpStatus::PixelOffsetBeyondEnd},
    {"OffsetAtTheEnd", [](Bytes& f) { Put32(f, 10, 70); }, BmpStatus::PixelAreaTooSmall},
    // 16 bytes left for 12 pixel bytes would pass; 10 do not.
    {"OffsetLeavesTooFewBytes", [](Bytes& f) { Put32(f, 10, 60); }, BmpStatus::PixelAreaTooSmall},
    {"RowsTooLong", [](Bytes& f) { Put32(f, 18, 3); }, BmpStatus::PixelAreaTooSmall},
    {"TooManyRows", [](Bytes& f) { Put32(f, 22, 3); }, BmpStatus::PixelAreaTooSmall},
    // 3 x 65536 x 65536 is 0 in 32 bits.
    {"PixelBytesWrapIn32Bits",
     [](Bytes& f) {
         Put32(f, 18, 65536);
         Put32(f, 22, 65536);
     },
     BmpStatus::PixelAreaTooSmall},
    {"LargestSides",
     [](Bytes& f) {
         Put32(f, 18, 0x7FFFFFFF);
         Put32(f, 22, 0x7FFFFFFF);
     },
     BmpStatus::PixelAreaTooSmall},
    // With two faults the earlier check reports.
    {"SizeBeforeCompression",
     [](Bytes& f) {
         Put32(f, 30, 1);
         Put32(f, 2, 71);
     },
     BmpStatus::SizeFieldDiffers},
    {"CompressionBeforeBits",
     [](Bytes& f) {
         Put16(f, 28, 32);
         Put32(f, 30, 1);
     },
     BmpStatus::Compressed},
    {"BitsBeforePlanes",
     [](Bytes& f) {
         Put16(f, 26, 2);
         Put16(f, 28, 32);
     },
     BmpStatus::NotTwentyFourBits},
    {"PlanesBeforeSides",
     [](Bytes& f) {
         Put32(f, 22, 0xFFFFFFFE);
         Put16(f, 26, 2);
     },
     BmpStatus::NotOnePlane},
    {"SidesBeforeOffset",
     [](Bytes& f) {
         Put32(f, 10, 71);
         Put32(f, 18, 0);
     },
     BmpStatus::SideNotPositive},
    {"OffsetBeforeArea",
     [](Bytes& f) {
         Put32(f, 10, 71);
         Put32(f, 22, 3);
     },
     BmpStatus::PixelOffsetBeyondEnd},
};

class BmpDecodeRefuseTest : public ::testing::TestWithParam<RefuseCase> {};

TEST_P(BmpDecodeRefuseTest, NamesTheFirstFailingCheckAndGivesNoImage)
{
    Bytes file = TwoByTwo();
    GetParam().breakIt(file);
    const BmpDecoded decoded = DecodeBmp(file.data(), static_cast<std::uint32_t>(file.size()));

    EXPECT_EQ(decoded.status, GetParam().expected);
    EXPECT_EQ(decoded.width, 0);
    EXPECT_EQ(decoded.height, 0);
    EXPECT_EQ(decoded.pixels, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Faults, BmpDecodeRefuseTest, ::testing::ValuesIn(kRefuseCases),
                         [](const ::testing::TestParamInfo<RefuseCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(BmpDecodeTest, NoDataIsShorterThanTheHeader)
{
    EXPECT_EQ(DecodeBmp(nullptr, 70).status, BmpStatus::ShorterThanHeader);
}

} // namespace
