/*
 * Builds an off-screen render target from two renderbuffers of one size, colour and depth. Create
 * must succeed first, since the other calls use the function table and object names it stores. A
 * frame then goes from Bind with the wanted size, through the drawing, to Read, which copies from
 * whatever framebuffer is bound for reading and does not bind its own.
 */
#include "ViewFramebuffer.h"

#include "EglContext.h"

#include <algorithm>

namespace {

// 0 stands for an unsupported depth; Create turns it into false.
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
    depthFormat = DepthFormat(depthBits);
    fb = Framebuffers();
    if (!CEglContext::AnyCurrent() || depthFormat == 0 || fb == nullptr)
        return false;

    fb->genFramebuffers(1, &framebuffer);
    fb->genRenderbuffers(1, &colour);
    fb->genRenderbuffers(1, &depth);
    // Renderbuffers without storage would leave the framebuffer incomplete, so one pixel serves
    // until Bind brings the real size.
    Allocate(QSize(1, 1));
    fb->bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    fb->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    fb->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = fb->checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    return complete && glGetError() == GL_NO_ERROR;
}

CViewFramebuffer::Bits CViewFramebuffer::ReadBits() const
{
    Bits bits;
    fb->bindRenderbuffer(GL_RENDERBUFFER, colour);
    fb->getRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_RED_SIZE, &bits.red);
    fb->getRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_GREEN_SIZE, &bits.green);
    fb->getRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_BLUE_SIZE, &bits.blue);
    fb->bindRenderbuffer(GL_RENDERBUFFER, depth);
    fb->getRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_DEPTH_SIZE, &bits.depth);
    return bits;
}

void CViewFramebuffer::Allocate(QSize newSize)
{
    size = newSize;
    fb->bindRenderbuffer(GL_RENDERBUFFER, colour);
    fb->renderbufferStorage(GL_RENDERBUFFER, GL_RGB8, size.width(), size.height());
    fb->bindRenderbuffer(GL_RENDERBUFFER, depth);
    fb->renderbufferStorage(GL_RENDERBUFFER, depthFormat, size.width(), size.height());
}

void CViewFramebuffer::Bind() const
{
    fb->bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void CViewFramebuffer::Bind(QSize newSize)
{
    Bind();
    // An empty size, such as 0 by 600, keeps the old storage; the framebuffer is bound all the
    // same.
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

void CViewFramebuffer::Read(uchar* bits, qsizetype bytesPerLine, QSize area) const
{
    const QSize part = size.boundedTo(area);
    if (part.isEmpty())
        return;
    // GL counts rows from the bottom: for an 800x600 buffer and a 640x480 area the read starts at
    // y 120, which leaves out the lowest 120 rows.
    const qsizetype rowBytes = qsizetype(part.width()) * 4;
    GLint rowLength = 0;
    glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    // Counted in pixels, not bytes: rows of 2560 bytes give 640. Without it a part narrower than
    // the destination row would be packed tight and its rows would land in the wrong places.
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(bytesPerLine / 4));
    // These pixels are the native word 0xAARRGGBB of QImage's 32-bit
    // formats: no conversion on either side.
    glReadPixels(0, size.height() - part.height(), part.width(), part.height(), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, bits);
    glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);

    // GL's rows go bottom-up.
    for (int top = 0, bottom = part.height() - 1; top < bottom; ++top, --bottom) {
        uchar* upper = bits + top * bytesPerLine;
        std::swap_ranges(upper, upper + rowBytes, bits + bottom * bytesPerLine);
    }
}
