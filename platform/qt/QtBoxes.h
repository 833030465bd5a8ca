#pragma once

#include "ScreenBox.h"

#include <QRect>

// Our boxes at Qt's calls and back: Qt's rectangles hold their right and
// bottom edges, ours do not.
inline QRect ToQRect(const ScreenBox& box)
{
    return QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
}

inline ScreenBox ToBox(const QRect& rect)
{
    return ScreenBox{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
}
