#include "PixelFormatProbe.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWindow>

namespace {

// Qt's complaints about a format it cannot meet are expected while probing;
// the caller reports the outcome itself.
class QuietMessages {
public:
    QuietMessages() : previous(qInstallMessageHandler(&Drop)) {}
    ~QuietMessages() { qInstallMessageHandler(previous); }
    QuietMessages(const QuietMessages&) = delete;
    QuietMessages& operator=(const QuietMessages&) = delete;

private:
    static void Drop(QtMsgType, const QMessageLogContext&, const QString&) {}
    QtMessageHandler previous;
};

std::uint8_t Bits(GLint value)
{
    return static_cast<std::uint8_t>(value < 0 ? 0 : value);
}

} // namespace

QSurfaceFormat WindowFormat(int depthBits)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(0);
    format.setDepthBufferSize(depthBits);
    format.setStencilBufferSize(0);
    return format;
}

std::optional<ProbedPixelFormat> ProbePixelFormat(const QSurfaceFormat& format)
{
    QuietMessages quiet;
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    if (!context->create())
        return std::nullopt;

    QWindow window;
    window.setSurfaceType(QSurface::OpenGLSurface);
    window.setFormat(format);
    window.resize(16, 16);
    window.create();
    if (window.handle() == nullptr || !context->makeCurrent(&window))
        return std::nullopt;

    QOpenGLFunctions* gl = context->functions();
    GLint red = 0;
    GLint green = 0;
    GLint blue = 0;
    GLint alpha = 0;
    GLint depth = 0;
    GLint stencil = 0;
    GLboolean doubleBuffer = GL_FALSE;
    gl->glGetIntegerv(GL_RED_BITS, &red);
    gl->glGetIntegerv(GL_GREEN_BITS, &green);
    gl->glGetIntegerv(GL_BLUE_BITS, &blue);
    gl->glGetIntegerv(GL_ALPHA_BITS, &alpha);
    gl->glGetIntegerv(GL_DEPTH_BITS, &depth);
    gl->glGetIntegerv(GL_STENCIL_BITS, &stencil);
    gl->glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffer);
    const GLenum error = gl->glGetError();
    context->doneCurrent();

    if (error != GL_NO_ERROR || doubleBuffer != GL_TRUE || red <= 0 || green <= 0 || blue <= 0)
        return std::nullopt;
    if (format.depthBufferSize() > 0 && depth <= 0)
        return std::nullopt;

    ProbedPixelFormat probed;
    probed.format = format;
    PIXELFORMATDESCRIPTOR& pfd = probed.described;
    pfd.nSize = 40;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cRedBits = Bits(red);
    pfd.cGreenBits = Bits(green);
    pfd.cBlueBits = Bits(blue);
    pfd.cColorBits = Bits(red + green + blue);
    pfd.cBlueShift = 0;
    pfd.cGreenShift = pfd.cBlueBits;
    pfd.cRedShift = static_cast<std::uint8_t>(pfd.cBlueBits + pfd.cGreenBits);
    pfd.cAlphaBits = Bits(alpha);
    pfd.cDepthBits = Bits(depth);
    pfd.cStencilBits = Bits(stencil);
    pfd.iLayerType = PFD_MAIN_PLANE;
    probed.context = std::move(context);
    return probed;
}

bool OpenGLAvailable()
{
    QuietMessages quiet;
    QOpenGLContext context;
    return context.create();
}
