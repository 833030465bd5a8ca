#pragma once

#include "FramebufferFunctions.h"

#include <QSize>
#include <QtGlobal>

// The back buffer the view renders into: a framebuffer object with an 8-bit
// RGB colour buffer and a depth buffer, belonging to the context that was
// current when it was made. The context's own default framebuffer is never
// drawn to. Every call needs that context current.
class CViewFramebuffer {
public:
    struct Bits {
        int red = 0;
        int green = 0;
        int blue = 0;
        int depth = 0;
    };

    CViewFramebuffer() = default;
    // Makes no GL call: the buffers go with their context.
    ~CViewFramebuffer() = default;
    CViewFramebuffer(const CViewFramebuffer&) = delete;
    CViewFramebuffer& operator=(const CViewFramebuffer&) = delete;

    // False when the current context cannot make a complete framebuffer with
    // depthBits of depth (16, 24 or 32).
    bool Create(int depthBits);
    // What the buffers really hold.
    Bits ReadBits() const;

    // Binds the framebuffer for drawing and reading as it is.
    void Bind() const;
    // Binds it, first giving it size if it has another; a resized buffer
    // starts black.
    void Bind(QSize size);
    QSize Size() const { return size; }
    // The colour buffer's top left part of at most area, top row first, as
    // 32-bit 0xAARRGGBB words (alpha 0xFF) into rows of bytesPerLine bytes.
    void Read(uchar* bits, qsizetype bytesPerLine, QSize area) const;

private:
    void Allocate(QSize newSize);

    const FramebufferFunctions* fb = nullptr;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    GLenum depthFormat = 0;
    QSize size;
};
