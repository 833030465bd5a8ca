#include "ViewFramebuffer.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace {

GLenum DepthFormat(int depthBits)
{
    switch (depthBits) {
    case 16:
        return GL_DEPTH_COMPONENT16;
    case 24:
        return GL_DEPTH_COMPONENT24;
    case 32:
        return GL_DEPTH_COMPONENT32;
    default:
        return 0;
    }
}

} // namespace

bool CViewFramebuffer::Create(int depthBits)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    depthFormat = DepthFormat(depthBits);
    if (context == nullptr || depthFormat == 0)
        return false;
    gl = context->functions();
    if (!gl->hasOpenGLFeature(QOpenGLFunctions::Framebuffers))
        return false;

    gl->glGenFramebuffers(1, &framebuffer);
    gl->glGenRenderbuffers(1, &colour);
    gl->glGenRenderbuffers(1, &depth);
    Allocate(QSize(1, 1));
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    return complete && gl->glGetError() == GL_NO_ERROR;
}

CViewFramebuffer::Bits CViewFramebuffer::ReadBits() const
{
    Bits bits;
    gl->glBindRenderbuffer(GL_RENDERBUFFER, colour);
    gl->glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_RED_SIZE, &bits.red);
    gl->glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_GREEN_SIZE, &bits.green);
    gl->glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_BLUE_SIZE, &bits.blue);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, depth);
    gl->glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_DEPTH_SIZE, &bits.depth);
    return bits;
}

void CViewFramebuffer::Allocate(QSize newSize)
{
    size = newSize;
    gl->glBindRenderbuffer(GL_RENDERBUFFER, colour);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, size.width(), size.height());
    gl->glBindRenderbuffer(GL_RENDERBUFFER, depth);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, size.width(), size.height());
}

void CViewFramebuffer::Bind(QSize newSize)
{
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (newSize == size || newSize.isEmpty())
        return;
    Allocate(newSize);
    // New storage holds whatever the driver left there. The scene's own
    // clear colour stays as it set it.
    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
}

void CViewFramebuffer::Read(QImage& picture) const
{
    if (picture.size() != size || picture.format() != QImage::Format_RGB32)
        picture = QImage(size, QImage::Format_RGB32);
    // Format_RGB32 pixels are the native word 0xffRRGGBB, which is what this
    // format and type pack: no conversion on either side.
    gl->glReadPixels(0, 0, size.width(), size.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     picture.bits());
    // GL's rows go bottom-up.
    picture.mirror();
}
