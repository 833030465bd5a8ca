#pragma once

#include <cstddef>
#include <cstdint>

class CViewFramebuffer;

// The view's back buffer as the X11 window code uses it, in plain types: the
// framebuffer object's own interface speaks Qt's geometry types, which this
// code keeps out of its headers. Every call needs the buffer's context
// current.
namespace backbuffer {

// Binds it for drawing, first giving it this size if it has another.
void Bind(CViewFramebuffer& back, int width, int height);
int Width(const CViewFramebuffer& back);
int Height(const CViewFramebuffer& back);
// The top left width x height part (at most the buffer), top row first, as
// 0xAARRGGBB words into rows of bytesPerLine bytes.
void Read(const CViewFramebuffer& back, std::uint8_t* pixels, std::size_t bytesPerLine, int width,
          int height);

} // namespace backbuffer
