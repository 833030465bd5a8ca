/*
 * Reads the view's framebuffer back top row first, though OpenGL counts rows from the bottom, and
 * gives its Qt size as plain integers. ReadRows clips the request, reads the matching band
 * straight into the caller's memory, then reverses its rows in place. Padding at the row ends is
 * left untouched.
 */
#include "BackBuffer.h"

#include "ViewFramebuffer.h"

#include <algorithm>

namespace backbuffer {

void Bind(CViewFramebuffer& back, int width, int height)
{
    back.Bind(QSize(width, height));
}

int Width(const CViewFramebuffer& back)
{
    return back.Size().width();
}

int Height(const CViewFramebuffer& back)
{
    return back.Size().height();
}

void ReadRows(const CViewFramebuffer& back, int top, int rows, int width, std::uint8_t* pixels,
              std::size_t bytesPerLine)
{
    // With height 100, top 10 and rows 20, GL reads y = 70 to 89, which are rows 29 to 10 from the
    // top.
    const int height = back.Size().height();
    rows = std::min(rows, height - top);
    width = std::min(width, back.Size().width());
    if (rows <= 0 || width <= 0 || top < 0)
        return;
    GLint rowLength = 0;
    glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    // GL counts this length in pixels, not bytes; the old value is put back after the read, as it
    // is context-wide state.
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(bytesPerLine / 4));
    // Native 0xAARRGGBB words, as the window's usual visual takes them.
    glReadPixels(0, height - top - rows, width, rows, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);

    // GL's rows go bottom-up.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int upper = 0, lower = rows - 1; upper < lower; ++upper, --lower) {
        std::uint8_t* first = pixels + static_cast<std::size_t>(upper) * bytesPerLine;
        std::swap_ranges(first, first + rowBytes,
                         pixels + static_cast<std::size_t>(lower) * bytesPerLine);
    }
}

} // namespace backbuffer
