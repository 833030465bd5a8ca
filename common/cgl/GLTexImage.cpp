#include "cgl/GLTexImage.h"

#include "cgl/GL.h"
#include "tracing/FatalAssert.h"

namespace {

constexpr std::uint32_t kHeaderSize = 54;

std::uint32_t ReadU32(const unsigned char* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::int32_t ReadI32(const unsigned char* at)
{
    return static_cast<std::int32_t>(ReadU32(at));
}

std::uint16_t ReadU16(const unsigned char* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

} // namespace

CGLTexImage::~CGLTexImage()
{
    delete[] pixels;
}

void CGLTexImage::LoadBMP(const unsigned char* data, std::uint32_t size)
{
    // Nothing may be read before we know the header is there.
    ZEN_ASSERT(data != nullptr && size >= kHeaderSize);
    ZEN_ASSERT(ReadU32(data + 2) == size);
    ZEN_ASSERT(ReadU32(data + 30) == 0);
    ZEN_ASSERT(ReadU16(data + 28) == 24);
    ZEN_ASSERT(ReadU16(data + 26) == 1);
    const std::int32_t imageWidth = ReadI32(data + 18);
    const std::int32_t imageHeight = ReadI32(data + 22);
    ZEN_ASSERT(imageWidth > 0 && imageHeight > 0);

    // The pixel rows must lie inside the data. Checked in 64 bits, where
    // 3 x width x height cannot overflow for any 32-bit width and height.
    const std::uint32_t offset = ReadU32(data + 10);
    ZEN_ASSERT(offset <= size);
    const std::uint64_t pixelBytes =
        3ull * static_cast<std::uint64_t>(imageWidth) * static_cast<std::uint64_t>(imageHeight);
    ZEN_ASSERT(pixelBytes <= size - offset);

    const std::uint64_t padding =
        (size - offset - pixelBytes) / static_cast<std::uint64_t>(imageHeight);
    const std::size_t pixelCount =
        static_cast<std::size_t>(imageWidth) * static_cast<std::size_t>(imageHeight);
    auto* work = new unsigned char[pixelCount * 4];
    const unsigned char* in = data + offset;
    unsigned char* out = work;
    for (std::int32_t row = 0; row < imageHeight; ++row) {
        for (std::int32_t column = 0; column < imageWidth; ++column) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
            in += 3;
            out += 4;
        }
        in += padding;
    }

    GLint nMaxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &nMaxTextureSize);
    width = PowerOfTwo(imageWidth, nMaxTextureSize);
    height = PowerOfTwo(imageHeight, nMaxTextureSize);

    delete[] pixels;
    if (width == imageWidth && height == imageHeight) {
        pixels = work;
        return;
    }
    pixels =
        new unsigned char[static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4];
    gluScaleImage(GL_RGBA, imageWidth, imageHeight, GL_UNSIGNED_BYTE, work, width, height,
                  GL_UNSIGNED_BYTE, pixels);
    delete[] work;
}

void CGLTexImage::Upload() const
{
    glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

int PowerOfTwo(int n, int max)
{
    int r = 1;
    while (r < max) {
        if (r >= n)
            return r;
        r *= 2;
    }
    return max;
}
