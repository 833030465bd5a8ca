// The ways the decoder and loader tests break a well-formed BMP file, one
// table for both: each fault as header fields set and, for some, a length to
// cut to, with the reason the decoder must give.

#include "BmpFaults.h"

#include "BmpFile.h"

std::vector<unsigned char> BmpFault::Bytes() const
{
    std::vector<unsigned char> bytes = MakeBmp(2, 2, 2);
    for (const BmpPatch& patch : patches) {
        if (patch.field == bmp::kPlanesField || patch.field == bmp::kBitsField)
            PutU16(bytes, patch.field, static_cast<std::uint16_t>(patch.value));
        else
            PutU32(bytes, patch.field, patch.value);
    }
    if (cut)
        bytes.resize(*cut);
    return bytes;
}

const std::vector<BmpFault>& BmpFaults()
{
    using namespace bmp;
    using S = BmpStatus;
    static const std::vector<BmpFault> faults = {
        {"Empty", {}, S::ShorterThanHeader, 0},
        {"OneByteShortOfTheHeader", {{kSizeField, 53}}, S::ShorterThanHeader, 53},
        {"SizeFieldLarger", {{kSizeField, 71}}, S::SizeFieldDiffers},
        {"SizeFieldSmaller", {{kSizeField, 69}}, S::SizeFieldDiffers},
        {"SizeFieldHighByte", {{kSizeField, 0x01000046}}, S::SizeFieldDiffers},
        {"RunLengthCompressed", {{kCompressionField, 1}}, S::Compressed},
        {"CompressionHighWord", {{kCompressionField, 0x10000}}, S::Compressed},
        {"ThirtyTwoBits", {{kBitsField, 32}}, S::NotTwentyFourBits},
        {"BitsHighByte", {{kBitsField, 0x0118}}, S::NotTwentyFourBits},
        {"TwoPlanes", {{kPlanesField, 2}}, S::NotOnePlane},
        {"PlanesHighByte", {{kPlanesField, 0x0101}}, S::NotOnePlane},
        {"ZeroWidth", {{kWidthField, 0}}, S::SideNotPositive},
        {"ZeroHeight", {{kHeightField, 0}}, S::SideNotPositive},
        {"NegativeWidth", {{kWidthField, 0xFFFFFFFE}}, S::SideNotPositive},
        {"TopDown", {{kHeightField, 0xFFFFFFFE}}, S::SideNotPositive},
        {"MostNegativeHeight", {{kHeightField, 0x80000000}}, S::SideNotPositive},
        {"OffsetOnePastTheEnd", {{kOffsetField, 71}}, S::PixelOffsetBeyondEnd},
        // size - offset would wrap round to a small area in 32 bits.
        {"OffsetLargest", {{kOffsetField, 0xFFFFFFFF}}, S::PixelOffsetBeyondEnd},
        {"OffsetAtTheEnd", {{kOffsetField, 70}}, S::PixelAreaTooSmall},
        // 16 bytes left for 12 pixel bytes would pass; 10 do not.
        {"OffsetLeavesTooFewBytes", {{kOffsetField, 60}}, S::PixelAreaTooSmall},
        {"RowsTooLong", {{kWidthField, 3}}, S::PixelAreaTooSmall},
        {"TooManyRows", {{kHeightField, 3}}, S::PixelAreaTooSmall},
        // 3 x 65536 x 65536 is 0 in 32 bits.
        {"PixelBytesWrapIn32Bits",
         {{kWidthField, 65536}, {kHeightField, 65536}},
         S::PixelAreaTooSmall},
        {"LargestSides",
         {{kWidthField, 0x7FFFFFFF}, {kHeightField, 0x7FFFFFFF}},
         S::PixelAreaTooSmall},
        // With two faults the earlier check reports.
        {"SizeBeforeCompression", {{kCompressionField, 1}, {kSizeField, 71}}, S::SizeFieldDiffers},
        {"CompressionBeforeBits", {{kBitsField, 32}, {kCompressionField, 1}}, S::Compressed},
        {"BitsBeforePlanes", {{kPlanesField, 2}, {kBitsField, 32}}, S::NotTwentyFourBits},
        {"PlanesBeforeSides", {{kHeightField, 0xFFFFFFFE}, {kPlanesField, 2}}, S::NotOnePlane},
        {"SidesBeforeOffset", {{kOffsetField, 71}, {kWidthField, 0}}, S::SideNotPositive},
        {"OffsetBeforeArea", {{kOffsetField, 71}, {kHeightField, 3}}, S::PixelOffsetBeyondEnd},
    };
    return faults;
}
