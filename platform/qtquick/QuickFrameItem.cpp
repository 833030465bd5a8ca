/*
 * Shows the copied frames as a texture node in a Qt Quick scene. TakeFrame fills the copy and
 * calls update(), upon which Qt calls updatePaintNode at its next sync; that uploads what is
 * pending and returns the node to draw.
 */
#include "QuickFrameItem.h"

#include <QQuickWindow>
#include <QSGSimpleTextureNode>

#include <GL/gl.h>

#include <cmath>

namespace {

// A texture of width x height that nothing shares, bound, its texels
// undefined.
GLuint NewTexture(int width, int height)
{
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // This format and type match the copy's 0xAARRGGBB words and are those Upload uses.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 nullptr);
    return id;
}

} // namespace

CQuickFrameItem::CQuickFrameItem(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag Qt does not call updatePaintNode.
    setFlag(ItemHasContents);
}

QSize CQuickFrameItem::PixelSize() const
{
    // Without a window the ratio is 1. A width of 100.5 at ratio 1.5 is 150.75, rounded to 151.
    const qreal ratio = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1;
    return QSize(static_cast<int>(std::lround(width() * ratio)),
                 static_cast<int>(std::lround(height() * ratio)));
}

void CQuickFrameItem::TakeFrame(const CFramebuffer& back, const ScreenBox& shown,
                                const std::vector<ScreenBox>* parts)
{
    frame.Take(back, shown, parts);
    update();
}

// On the scene graph's thread, with its context current and the GUI thread
// blocked.
QSGNode* CQuickFrameItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGSimpleTextureNode*>(oldNode);
    if (frame.Empty() || window() == nullptr) {
        delete node;
        return nullptr;
    }
    const QSize size(frame.Width(), frame.Height());
    // A texture of another size is replaced, not resized. The new one's texels are undefined, so
    // Upload is then told to send the whole copy.
    const bool fresh = node == nullptr || node->texture()->textureSize() != size;
    if (fresh) {
        delete node;
        node = new QSGSimpleTextureNode;
        GLuint id = NewTexture(size.width(), size.height());
        // Opaque: the scene is drawn over nothing and needs no blending.
        node->setTexture(window()->createTextureFromNativeObject(
            QQuickWindow::NativeObjectTexture, &id, 0, size, QQuickWindow::TextureOwnsGLTexture));
        // The node now deletes the texture object, which deletes the GL texture, so deleting the
        // node frees all three.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Nearest);
    } else {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(node->texture()->textureId()));
    }
    frame.Upload(fresh);
    node->setRect(boundingRect());
    // Qt cannot see that the texels changed, so it is told to draw the node again.
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}
