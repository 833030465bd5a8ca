/*
 * Tries out a pixel format by building it: an offscreen surface, a context on it and a framebuffer
 * in that context, whose real bit counts are then read back. MakeContext does the building and
 * leaves no context current; ProbePixelFormat makes it current again to read, and turns the counts
 * into a descriptor. Failure at any step gives nothing.
 */
#include "PixelFormatProbe.h"

#include "PixelFormatRequest.h"

namespace {

// Qt's complaints about a format it cannot meet are expected while probing;
// the caller reports the outcome itself.
class QuietMessages {
public:
    // The handler is process-wide. Instances nest: the one in MakeContext puts back Drop, the
    // outer one in ProbePixelFormat the handler from before.
    QuietMessages() : previous(qInstallMessageHandler(&Drop)) {}
    ~QuietMessages() { qInstallMessageHandler(previous); }
    QuietMessages(const QuietMessages&) = delete;
    QuietMessages& operator=(const QuietMessages&) = delete;

private:
    static void Drop(QtMsgType, const QMessageLogContext&, const QString&) {}
    QtMessageHandler previous;
};

// Negative counts become 0 instead of wrapping, as -1 would to 255.
std::uint8_t Bits(int value)
{
    return static_cast<std::uint8_t>(value < 0 ? 0 : value);
}

} // namespace

QSurfaceFormat ContextFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(0);
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    return format;
}

bool MakeContext(QOffscreenSurface& surface, int depthBits,
                 std::unique_ptr<QOpenGLContext>& context,
                 std::unique_ptr<CViewFramebuffer>& framebuffer)
{
    QuietMessages quiet;
    auto made = std::make_unique<QOpenGLContext>();
    made->setFormat(surface.requestedFormat());
    if (!made->create() || !made->makeCurrent(&surface))
        return false;
    // Needs the context current, hence its place between makeCurrent and doneCurrent.
    auto buffer = std::make_unique<CViewFramebuffer>();
    const bool created = buffer->Create(depthBits);
    made->doneCurrent();
    if (!created)
        return false;
    // The caller's pointers change only on success.
    context = std::move(made);
    framebuffer = std::move(buffer);
    return true;
}

std::optional<ProbedPixelFormat> ProbePixelFormat(int depthBits)
{
    QuietMessages quiet;
    ProbedPixelFormat probed;
    probed.depthBits = depthBits;
    probed.surface = std::make_unique<QOffscreenSurface>();
    probed.surface->setFormat(ContextFormat());
    probed.surface->create();
    if (!probed.surface->isValid() ||
        !MakeContext(*probed.surface, depthBits, probed.context, probed.framebuffer))
        return std::nullopt;

    probed.context->makeCurrent(probed.surface.get());
    const CViewFramebuffer::Bits bits = probed.framebuffer->ReadBits();
    probed.context->doneCurrent();
    // A format without depth is refused too, not just one lacking a colour.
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
    pfd.cBlueShift = 0;
    // Colours are packed upwards from blue: 8 bits each gives shifts 0, 8 and 16, while 5-6-5
    // gives 0, 5 and 11.
    pfd.cGreenShift = pfd.cBlueBits;
    pfd.cRedShift = static_cast<std::uint8_t>(pfd.cBlueBits + pfd.cGreenBits);
    pfd.cDepthBits = Bits(bits.depth);
    return probed;
}

bool OpenGLAvailable()
{
    QuietMessages quiet;
    QOpenGLContext context;
    return context.create();
}
