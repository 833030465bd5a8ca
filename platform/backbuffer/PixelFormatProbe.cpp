/*
 * Finds out what a depth request really yields by making a context and a framebuffer and reading
 * back the bit counts. MakeContext does the making, also for later contexts on a known format;
 * ProbePixelFormat turns the counts into a description and keeps both objects beside it.
 */
#include "PixelFormatProbe.h"

#include "PixelFormatRequest.h"

#include <string>

namespace {

std::uint8_t Bits(int value)
{
    return static_cast<std::uint8_t>(value < 0 ? 0 : value);
}

} // namespace

bool MakeContext(int depthBits, std::unique_ptr<CEglContext>& context,
                 std::unique_ptr<CFramebuffer>& framebuffer, CFramebuffer::Bits* bits)
{
    std::string ignored;
    std::unique_ptr<CEglContext> made = CEglContext::Create(&ignored);
    if (!made || !made->MakeCurrent())
        return false;
    auto buffer = std::make_unique<CFramebuffer>();
    const bool created = buffer->Create(depthBits);
    if (created && bits != nullptr)
        *bits = buffer->ReadBits();
    // Comes before the check of created, so that a failed framebuffer leaves no context current
    // either.
    CEglContext::ReleaseCurrent();
    if (!created)
        return false;
    // The caller's pointers are written only on success.
    context = std::move(made);
    framebuffer = std::move(buffer);
    return true;
}

std::optional<ProbedPixelFormat> ProbePixelFormat(int depthBits)
{
    ProbedPixelFormat probed;
    probed.depthBits = depthBits;
    CFramebuffer::Bits bits;
    if (!MakeContext(depthBits, probed.context, probed.framebuffer, &bits))
        return std::nullopt;
    // A framebuffer without depth or without one of the colours counts as no format; its context
    // goes with probed.
    if (bits.red <= 0 || bits.green <= 0 || bits.blue <= 0 || bits.depth <= 0)
        return std::nullopt;

    // Double-buffered as asked: the framebuffer is the back buffer, the
    // picture on the widget the front.
    PIXELFORMATDESCRIPTOR& pfd = probed.described;
    pfd = ViewPixelFormatRequest();
    pfd.cRedBits = Bits(bits.red);
    pfd.cGreenBits = Bits(bits.green);
    pfd.cBlueBits = Bits(bits.blue);
    pfd.cColorBits = Bits(bits.red + bits.green + bits.blue);
    // Blue sits lowest, then green, then red: with 8 bits each the shifts are 0, 8 and 16.
    pfd.cBlueShift = 0;
    pfd.cGreenShift = pfd.cBlueBits;
    pfd.cRedShift = static_cast<std::uint8_t>(pfd.cBlueBits + pfd.cGreenBits);
    pfd.cDepthBits = Bits(bits.depth);
    return probed;
}

bool OpenGLAvailable()
{
    std::string ignored;
    return CEglContext::Create(&ignored) != nullptr;
}
