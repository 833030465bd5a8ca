/*
 * Turns a BMP in memory into a texture GL accepts. LoadBMP decodes it, fits both sides to GL's
 * size limit and keeps one RGBA buffer that the object owns. Upload then hands that buffer to GL,
 * so it needs a LoadBMP first.
 */
#include "cgl/GLTexImage.h"

#include "cgl/BmpDecode.h"
#include "cgl/GL.h"
#include "tracing/FatalAssert.h"

CGLTexImage::~CGLTexImage()
{
    delete[] pixels;
}

void CGLTexImage::LoadBMP(const unsigned char* data, std::uint32_t size)
{
    BmpDecoded decoded = DecodeBmp(data, size);
    // One check per line, in the decoder's order, so the line names the fault.
    ZEN_ASSERT(decoded.status != BmpStatus::ShorterThanHeader);
    ZEN_ASSERT(decoded.status != BmpStatus::SizeFieldDiffers);
    ZEN_ASSERT(decoded.status != BmpStatus::Compressed);
    ZEN_ASSERT(decoded.status != BmpStatus::NotTwentyFourBits);
    ZEN_ASSERT(decoded.status != BmpStatus::NotOnePlane);
    ZEN_ASSERT(decoded.status != BmpStatus::SideNotPositive);
    ZEN_ASSERT(decoded.status != BmpStatus::PixelOffsetBeyondEnd);
    ZEN_ASSERT(decoded.status != BmpStatus::PixelAreaTooSmall);
    const std::int32_t imageWidth = decoded.width;
    const std::int32_t imageHeight = decoded.height;

    GLint nMaxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &nMaxTextureSize);
    width = PowerOfTwo(imageWidth, nMaxTextureSize);
    height = PowerOfTwo(imageHeight, nMaxTextureSize);

    // Freed only after the checks above, so a second load replaces the old picture without leaking
    // it. When no scaling is needed, the decoded buffer itself is taken over.
    delete[] pixels;
    if (width == imageWidth && height == imageHeight) {
        pixels = decoded.pixels.release();
        return;
    }
    pixels =
        new unsigned char[static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4];
    gluScaleImage(GL_RGBA, imageWidth, imageHeight, GL_UNSIGNED_BYTE, decoded.pixels.get(), width,
                  height, GL_UNSIGNED_BYTE, pixels);
}

void CGLTexImage::Upload() const
{
    glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

int PowerOfTwo(int n, int max)
{
    // For n = 100 and max = 1024, r doubles up to 128; for n = 300 and max = 256 the loop runs out
    // and 256 is returned.
    int r = 1;
    while (r < max) {
        if (r >= n)
            return r;
        r *= 2;
    }
    return max;
}
