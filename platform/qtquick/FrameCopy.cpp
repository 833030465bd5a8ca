/*
 * Keeps a copy of a framebuffer in memory and passes only changed boxes through it. Take reads
 * boxes into pixels and queues them in changed; Upload sends the queued boxes to the bound texture
 * and empties the queue, so several Takes may come before one Upload.
 */
#include "FrameCopy.h"

#include "Framebuffer.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// Beyond this many parts waiting (the scene graph fell behind), one upload
// of their bounding box costs less than many small ones.
constexpr std::size_t kMostParts = 16;

ScreenBox Bounds(const std::vector<ScreenBox>& parts)
{
    ScreenBox bounds;
    for (const ScreenBox& part : parts)
        bounds = bounds.United(part);
    return bounds;
}

} // namespace

void CFrameCopy::Take(const CFramebuffer& back, const ScreenBox& shown,
                      const std::vector<ScreenBox>* parts)
{
    if (back.Width() != width || back.Height() != height) {
        width = back.Width();
        height = back.Height();
        // The old pixels are gone, so the caller's parts no longer suffice and the whole shown box
        // is read.
        pixels.assign(static_cast<std::size_t>(width) * height, 0);
        parts = nullptr;
    }
    const std::vector<ScreenBox> all{shown};
    for (const ScreenBox& part : parts != nullptr ? *parts : all) {
        auto* corner = reinterpret_cast<unsigned char*>(
            &pixels[static_cast<std::size_t>(part.top) * width + part.left]);
        back.Read(corner, static_cast<std::ptrdiff_t>(width) * 4, part);
        changed.push_back(part);
    }
    if (changed.size() > kMostParts)
        changed = {Bounds(changed)};
}

void CFrameCopy::Upload(bool whole)
{
    if (Empty())
        return;
    // Replaces the queued boxes, among them any left from a former size.
    if (whole)
        changed = {ScreenBox{0, 0, width, height}};
    GLint rowLength = 0;
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // With the full width as row length, GL finds each next row of a part: for one 100 wide in a
    // copy 800 wide it skips 700 pixels.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (const ScreenBox& part : changed) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, part.left, part.top, part.right - part.left,
                        part.bottom - part.top, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                        &pixels[static_cast<std::size_t>(part.top) * width + part.left]);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    changed.clear();
}
