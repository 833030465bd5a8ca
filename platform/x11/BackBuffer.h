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
// rows rows from top (counted from the top, within the buffer), width pixels
// wide from the left edge, top row first, as 0xAARRGGBB words into rows of
// bytesPerLine bytes. The buffer must be bound for reading.
void ReadRows(const CViewFramebuffer& back, int top, int rows, int width, std::uint8_t* pixels,
              std::size_t bytesPerLine);

} // namespace backbuffer
