#pragma once

#include <cstdint>

// An uncompressed, bottom-up, 24-bit BMP held in memory, turned into an RGBA
// buffer whose sides are powers of two, ready for glTexImage2D.
class CGLTexImage {
public:
    CGLTexImage() = default;
    ~CGLTexImage();
    CGLTexImage(const CGLTexImage&) = delete;
    CGLTexImage& operator=(const CGLTexImage&) = delete;

    // Needs a current GL context: the largest texture size is queried.
    void LoadBMP(const unsigned char* data, std::uint32_t size);
    void Upload() const;

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    const unsigned char* GetPixels() const { return pixels; }

private:
    int width = 0;
    int height = 0;
    unsigned char* pixels = nullptr;
};

// The smallest power of two not below n, unless that reaches max; then max.
int PowerOfTwo(int n, int max);
