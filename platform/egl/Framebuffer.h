#pragma once

#include "FramebufferFunctions.h"
#include "ScreenBox.h"

#include <cstddef>

// A framebuffer object with an 8-bit colour buffer and a depth buffer,
// belonging to the context that was current when it was made. The view, the
// tests and the frame writer all draw into one of these, never into the
// context's own default framebuffer. Every call needs that context current.
class CFramebuffer {
public:
    struct Bits {
        int red = 0;
        int green = 0;
        int blue = 0;
        int alpha = 0;
        int depth = 0;
    };
    enum class Colour { Rgb, Rgba };

    CFramebuffer() = default;
    // Makes no GL call: the buffers go with their context.
    ~CFramebuffer() = default;
    CFramebuffer(const CFramebuffer&) = delete;
    CFramebuffer& operator=(const CFramebuffer&) = delete;

    // False when the current context cannot make a complete framebuffer with
    // depthBits of depth (16, 24 or 32) at the given size.
    bool Create(int depthBits, Colour colour = Colour::Rgb, int width = 1, int height = 1);
    // Deletes the buffers; needs their context current.
    void Delete();
    // What the buffers really hold.
    Bits ReadBits() const;

    // Binds the framebuffer for drawing and reading as it is.
    void Bind() const;
    // Binds it, first giving it the size if it has another; a resized buffer
    // starts black with depth cleared. True when it was resized.
    bool Bind(int newWidth, int newHeight);
    int Width() const { return width; }
    int Height() const { return height; }

    // The part area of the colour buffer, which it must lie within, top row
    // first, as 32-bit 0xAARRGGBB words into rows of bytesPerLine bytes
    // starting at bits, which stands for the area's top left pixel. Nothing
    // is cut here: the caller made area within the buffer.
    void Read(unsigned char* bits, std::ptrdiff_t bytesPerLine, const ScreenBox& area) const;

private:
    void Allocate(int newWidth, int newHeight);

    const FramebufferFunctions* fb = nullptr;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    GLenum colourFormat = 0;
    GLenum depthFormat = 0;
    // The driver can pack rows top first itself.
    bool packInvert = false;
    int width = 0;
    int height = 0;
};
