/*
 * Finds pixel formats for one window and owns the rendering contexts made on the one it settles
 * on. The order is Choose, which appends a format and gives its number, then Set, then Create,
 * which fails while no format is set. A handle is the address of a Context in contexts; Find and
 * Delete only compare it, so an unknown handle is turned down without being followed.
 */
#include "ViewContexts.h"

#include "OpenGLStartup.h"

#include <algorithm>
#include <cstdio>

namespace {

// Depth requests, best first. The request's own depth comes first; below it
// we settle for less depth rather than for no context.
const int kDepthFallbacks[] = {32, 24, 16};

} // namespace

std::string ViewFailureCause(std::uint32_t error)
{
    switch (error) {
    case kErrorNoOpenGL:
        return "no usable OpenGL context: OpenGL is not available on this display";
    case kErrorNoDoubleBufferedFormat:
        return "no usable OpenGL context: no double-buffered RGBA pixel format";
    case kErrorContextCreation:
        return "no usable OpenGL context: the rendering context cannot be created";
    default: {
        // Room for the longest text, 0xffffffff, and its NUL: 11 characters.
        char code[16];
        std::snprintf(code, sizeof(code), "%#x", error);
        return std::string("the OpenGL view cannot be created (error ") + code + ")";
    }
    }
}

int CViewContexts::Choose(const PIXELFORMATDESCRIPTOR& request, std::uint32_t* error)
{
    if ((request.dwFlags & PFD_SUPPORT_OPENGL) == 0 || request.iPixelType != PFD_TYPE_RGBA) {
        *error = kErrorInvalidPixelFormat;
        return 0;
    }
    // Only depths below the request's own are added, so none is tried twice: a request for 32
    // tries 32, 24, 16, one for 24 tries 24, 16, and one for 16 tries nothing else.
    std::vector<int> depths{request.cDepthBits};
    for (int depth : kDepthFallbacks) {
        if (depth < request.cDepthBits)
            depths.push_back(depth);
    }
    for (int depth : depths) {
        std::optional<ProbedPixelFormat> probed;
        // When Take succeeds, its result stands even if it is empty: this depth is not probed
        // again and the loop moves on to the next.
        if (!COpenGLStartup::Take(depth, &probed))
            probed = ProbePixelFormat(depth);
        if (probed) {
            formats.push_back(std::move(*probed));
            // The format was just appended, so the new size is its number: the first is 1 and lies
            // at index 0.
            return static_cast<int>(formats.size());
        }
    }
    *error = OpenGLAvailable() ? kErrorNoDoubleBufferedFormat : kErrorNoOpenGL;
    return 0;
}

bool CViewContexts::Set(int iPixelFormat, std::uint32_t* error)
{
    // pixelFormat stays nonzero after the first success, so a second Set fails even with the same
    // number.
    if (pixelFormat != 0 || iPixelFormat < 1 || iPixelFormat > static_cast<int>(formats.size())) {
        *error = kErrorInvalidPixelFormat;
        return false;
    }
    pixelFormat = iPixelFormat;
    return true;
}

int CViewContexts::Describe(int iPixelFormat, unsigned nBytes, PIXELFORMATDESCRIPTOR* ppfd,
                            std::uint32_t* error) const
{
    if (iPixelFormat < 1 || iPixelFormat > static_cast<int>(formats.size())) {
        *error = kErrorInvalidPixelFormat;
        return 0;
    }
    // With ppfd null or nBytes too small nothing is copied, but the call still succeeds and gives
    // the highest number.
    if (ppfd != nullptr && nBytes >= sizeof(PIXELFORMATDESCRIPTOR))
        *ppfd = formats[static_cast<std::size_t>(iPixelFormat - 1)].described;
    return static_cast<int>(formats.size());
}

HGLRC CViewContexts::Create(std::uint32_t* error)
{
    if (pixelFormat == 0) {
        *error = kErrorInvalidPixelFormat;
        return nullptr;
    }
    // The probe's context already matches the window's format: making a
    // second one would cost start-up time for nothing.
    ProbedPixelFormat& format = formats[static_cast<std::size_t>(pixelFormat - 1)];
    auto made = std::make_unique<Context>();
    // The move leaves the format's pointers null, so only the first Create gets the probed pair;
    // later calls make a new pair with the same depth.
    made->context = std::move(format.context);
    made->framebuffer = std::move(format.framebuffer);
    if (!made->context && !MakeContext(format.depthBits, made->context, made->framebuffer)) {
        *error = kErrorContextCreation;
        return nullptr;
    }
    contexts.push_back(std::move(made));
    // The vector holds pointers, so its growth does not move a Context, and a handle stays valid
    // until Delete or Clear.
    return reinterpret_cast<HGLRC>(contexts.back().get());
}

CViewContexts::Context* CViewContexts::Find(HGLRC hRC) const
{
    for (const auto& context : contexts) {
        if (reinterpret_cast<HGLRC>(context.get()) == hRC)
            return context.get();
    }
    return nullptr;
}

bool CViewContexts::Delete(HGLRC hRC, std::uint32_t* error)
{
    const auto found = std::find_if(contexts.begin(), contexts.end(), [hRC](const auto& context) {
        return reinterpret_cast<HGLRC>(context.get()) == hRC;
    });
    if (found == contexts.end()) {
        *error = kErrorInvalidHandle;
        return false;
    }
    // Must come before the erase, which destroys the Context this pointer would still name.
    if (lastMadeCurrent == found->get())
        lastMadeCurrent = nullptr;
    contexts.erase(found);
    return true;
}
