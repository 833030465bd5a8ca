/*
 * Keeps the window's picture as rows of 32-bit words, which Present fills from the back buffer and
 * Pixel reads back. Resize and TickTimers stand in for the window system's events and pass them to
 * the base class.
 */
#include "NullPlatform.h"

#include "Framebuffer.h"

#include <algorithm>

CNullPlatform::CNullPlatform(int width, int height)
    : size{width, height}, screen(static_cast<std::size_t>(width) * height)
{
}

CNullPlatform::~CNullPlatform()
{
    // Done here because virtual calls from a base destructor would no longer reach this class's
    // overrides.
    DestroyWindowHandle();
}

void CNullPlatform::Resize(int width, int height)
{
    // New pixels start at zero; the overlapping top left part is kept. From width 4 to 6, pixel
    // (1, 1) moves from index 5 to 7.
    std::vector<std::uint32_t> resized(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < std::min(height, size.height); ++y) {
        const auto row = screen.begin() + static_cast<std::ptrdiff_t>(y) * size.width;
        std::copy(row, row + std::min(width, size.width),
                  resized.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    screen.swap(resized);
    size = PixelSize{width, height};
    WindowResized();
}

void CNullPlatform::TickTimers()
{
    // A copy, so that a tick that ends in CloseWindow cannot clear the set under the loop.
    const std::set<std::uintptr_t> running = timers;
    for (const std::uintptr_t id : running)
        WindowTimer(id);
}

std::uint32_t CNullPlatform::Pixel(int x, int y) const
{
    return screen[static_cast<std::size_t>(y) * size.width + x];
}

bool CNullPlatform::OpenWindow(const WNDCLASSDESC&, const CREATESTRUCT&)
{
    return true;
}

void CNullPlatform::CloseWindow()
{
    timers.clear();
    ForgetPaints();
}

bool CNullPlatform::StartTimer(std::uintptr_t id, unsigned)
{
    timers.insert(id);
    return true;
}

void CNullPlatform::Present(const CFramebuffer& back, const ScreenBox& shown,
                            const std::vector<ScreenBox>* parts)
{
    // In bytes, four to a pixel.
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(size.width) * 4;
    for (const ScreenBox& part : parts != nullptr ? *parts : std::vector<ScreenBox>{shown}) {
        auto* corner = reinterpret_cast<unsigned char*>(
            &screen[static_cast<std::size_t>(part.top) * size.width + part.left]);
        back.Read(corner, stride, part);
    }
}
