/*
 * Makes an off-screen drawing target from two renderbuffers and copies its pixels out to a
 * caller's image. Create picks the formats and attaches the buffers; a later Bind with a size
 * gives the same buffers new storage in those formats. Read turns GL's bottom-up rows into
 * top-first ones, in the driver where it can, otherwise by swapping them afterwards. Create must
 * have succeeded before the other GL calls are used, as they go through the function table it
 * stores.
 */
#include "Framebuffer.h"

#include "EglContext.h"

#include <algorithm>
#include <cstring>

namespace {

// Any other depth gives 0, which Create takes as a refusal.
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

// Matches whole names only: the hit must start the list or follow a space, and end at a space or
// the terminator. A longer name that merely contains this one is passed over and the search goes
// on behind it.
bool HasExtension(const char* name)
{
    const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::size_t length = std::strlen(name);
    for (const char* at = list; at != nullptr && (at = std::strstr(at, name)) != nullptr;
         at += length) {
        const bool starts = at == list || at[-1] == ' ';
        if (starts && (at[length] == ' ' || at[length] == '\0'))
            return true;
    }
    return false;
}

} // namespace

bool CFramebuffer::Create(int depthBits, Colour colourKind, int newWidth, int newHeight)
{
    depthFormat = DepthFormat(depthBits);
    colourFormat = colourKind == Colour::Rgba ? GL_RGBA8 : GL_RGB8;
    fb = Framebuffers();
    // Refused before any GL name is generated, so Delete finds framebuffer still 0 and does
    // nothing.
    if (!CEglContext::AnyCurrent() || depthFormat == 0 || fb == nullptr || newWidth <= 0 ||
        newHeight <= 0)
        return false;

    packInvert = HasExtension("GL_MESA_pack_invert");
    fb->genFramebuffers(1, &framebuffer);
    fb->genRenderbuffers(1, &colour);
    fb->genRenderbuffers(1, &depth);
    // A generated name becomes a renderbuffer only once bound, which Allocate does, so this must
    // come before the attaching below.
    Allocate(newWidth, newHeight);
    fb->bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    fb->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    fb->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = fb->checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    return complete && glGetError() == GL_NO_ERROR;
}

void CFramebuffer::Delete()
{
    if (fb == nullptr || framebuffer == 0)
        return;
    fb->deleteFramebuffers(1, &framebuffer);
    fb->deleteRenderbuffers(1, &colour);
    fb->deleteRenderbuffers(1, &depth);
    framebuffer = colour = depth = 0;
}

CFramebuffer::Bits CFramebuffer::ReadBits() const
{
    Bits bits;
    fb->bindRenderbuffer(GL_RENDERBUFFER, colour);
    fb->getRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_RED_SIZE, &bits.red);
    fb->getRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_GREEN_SIZE, &bits.green);
    fb->getRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_BLUE_SIZE, &bits.blue);
    fb->getRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_ALPHA_SIZE, &bits.alpha);
    fb->bindRenderbuffer(GL_RENDERBUFFER, depth);
    fb->getRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_DEPTH_SIZE, &bits.depth);
    return bits;
}

void CFramebuffer::Allocate(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    fb->bindRenderbuffer(GL_RENDERBUFFER, colour);
    fb->renderbufferStorage(GL_RENDERBUFFER, colourFormat, width, height);
    fb->bindRenderbuffer(GL_RENDERBUFFER, depth);
    fb->renderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
}

void CFramebuffer::Bind() const
{
    fb->bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

bool CFramebuffer::Bind(int newWidth, int newHeight)
{
    Bind();
    // A size of zero or less, as a minimised window may give, keeps the old storage and picture.
    if ((newWidth == width && newHeight == height) || newWidth <= 0 || newHeight <= 0)
        return false;
    Allocate(newWidth, newHeight);
    // New storage holds whatever the driver left there. The scene's own
    // clear colour and scissor stay as it set them.
    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    // The scissor test limits glClear too, and would leave part of the new storage undefined.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    return true;
}

// The area counts rows from the top, GL from the bottom. With height 480 and an area from top 10
// to bottom 30, the read starts at GL row 450 and takes 20 rows. The pack settings changed here
// are put back afterwards.
void CFramebuffer::Read(unsigned char* bits, std::ptrdiff_t bytesPerLine,
                        const ScreenBox& area) const
{
    if (area.Empty())
        return;
    const int columns = area.Width();
    const int rows = area.Height();
    GLint rowLength = 0;
    GLint alignment = 0;
    GLint invert = GL_FALSE;
    glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // GL counts the row length in pixels of 4 bytes: 2560 bytes per line make 640.
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(bytesPerLine / 4));
    // A wider alignment could pad rows the caller's bytesPerLine does not.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL's rows go bottom-up. Mesa can turn them over as it packs them, at
    // no cost next to the second pass over the rows that swapping them takes.
    if (packInvert) {
        glGetIntegerv(GL_PACK_INVERT_MESA, &invert);
        glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
    }
    // These pixels are the native word 0xAARRGGBB of 32-bit images: no
    // conversion on either side.
    glReadPixels(area.left, height - area.bottom, columns, rows, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, bits);
    if (packInvert)
        glPixelStorei(GL_PACK_INVERT_MESA, invert);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
    if (packInvert)
        return;

    // Elsewhere only the rows read are swapped end for end.
    const std::ptrdiff_t rowBytes = std::ptrdiff_t(columns) * 4;
    // Five rows swap 0 with 4 and 1 with 3; the middle one stays. Only rowBytes of each line move,
    // so the caller's pixels beside the area are untouched.
    for (int high = 0, low = rows - 1; high < low; ++high, --low) {
        unsigned char* upperRow = bits + high * bytesPerLine;
        std::swap_ranges(upperRow, upperRow + rowBytes, bits + low * bytesPerLine);
    }
}
