/*
 * Keeps one text image and draws it as a textured quad over the frame. Two flags track separate
 * things: uploaded, whether the texture holds the image, and changed, whether the text or its
 * margin differs from the last Draw. Draw clears changed, so Stale has to be asked before it.
 */
#include "ratetext/TextSprite.h"

#include "cgl/GL.h"

#include <utility>

void CTextSprite::Show(TextImage text)
{
    image = std::move(text);
    uploaded = false;
    changed = true;
}

void CTextSprite::SetMargin(int pixels)
{
    // An equal margin must not set changed, or the same area would be redrawn for nothing. A new
    // one only moves the quad, so the texture stays as it is.
    if (pixels == margin)
        return;
    margin = pixels;
    changed = true;
}

ScreenBox CTextSprite::Box(const ScreenBox& window) const
{
    // In a window 600 high, a margin of 4 and an image 30 high give rows 566 to 596.
    const int bottom = window.Height() - margin;
    return ScreenBox{margin, bottom - image.height, margin + image.width, bottom};
}

ScreenRegion CTextSprite::Stale(const ScreenBox& window) const
{
    ScreenRegion stale;
    if (!changed)
        return stale;
    if (drawn)
        stale.Add(*drawn);
    stale.Add(Box(window).Intersected(window));
    return stale;
}

void CTextSprite::Draw(const ScreenBox& window)
{
    const ScreenBox box = Box(window);
    // Recorded even when the return below draws nothing, as the next Stale starts from here.
    drawn = box;
    changed = false;
    if (box.Empty() || window.Empty())
        return;

    // GL_TRANSFORM_BIT saves the matrix mode but not the matrices, which are pushed separately
    // below.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT |
                 GL_TRANSFORM_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    if (texture == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        texture = name;
        glBindTexture(GL_TEXTURE_2D, texture);
        // One texel to a pixel: nothing to filter, and nothing may wrap in.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        uploaded = false;
    } else {
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    if (!uploaded) {
        // The scene's own unpack settings would otherwise apply, while the image's rows follow one
        // another without padding.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, image.bufferWidth, image.bufferHeight, 0,
                     GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, image.pixels.data());
        uploaded = true;
    }

    glDisable(GL_LIGHTING);
    // Else the white below would become the scene's material too.
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, window.Width(), 0, window.Height(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // Only the text's part of the buffer is shown: 50 texels of 64 end at s = 0.78125.
    const double s = static_cast<double>(image.width) / image.bufferWidth;
    const double t = static_cast<double>(image.height) / image.bufferHeight;
    // Rows from the bottom, as OpenGL counts them.
    const int lowest = window.Height() - box.bottom;
    const int highest = window.Height() - box.top;
    // The image's first row is its top one, so t = 0 goes to the upper corners.
    glBegin(GL_QUADS);
    glTexCoord2d(0, t);
    glVertex2i(box.left, lowest);
    glTexCoord2d(s, t);
    glVertex2i(box.right, lowest);
    glTexCoord2d(s, 0);
    glVertex2i(box.right, highest);
    glTexCoord2d(0, 0);
    glVertex2i(box.left, highest);
    glEnd();

    // Pops the modelview stack, still selected here; glPopAttrib comes after both pops because it
    // restores the caller's matrix mode.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

void CTextSprite::ContextLost()
{
    // The name went with its context, so there is nothing to delete; image is kept for the next
    // upload.
    texture = 0;
    uploaded = false;
}
