#pragma once

#include "FrameCopy.h"

#include <QQuickItem>

// A Qt Quick item that shows the frames a view draws off screen: each
// finished frame (or only its changed parts) is read back into memory and,
// when the scene graph next syncs, put into the item's texture, again only
// the parts that changed. One texel is one device pixel.
class CQuickFrameItem : public QQuickItem {
    Q_OBJECT

public:
    explicit CQuickFrameItem(QQuickItem* parent = nullptr);

    // The item's size in device pixels, in its window's ratio.
    QSize PixelSize() const;
    // Takes a finished frame, whole when parts is null, and asks for the
    // scene graph to show it.
    void TakeFrame(const CFramebuffer& back, const ScreenBox& shown,
                   const std::vector<ScreenBox>* parts);
    const CFrameCopy& Frame() const { return frame; }

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    CFrameCopy frame;
};
