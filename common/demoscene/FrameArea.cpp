#include "demoscene/FrameArea.h"

void CFrameArea::SetWindow(int width, int height)
{
    window = ScreenBox{0, 0, width, height};
    last.reset();
}

ScreenBox CFrameArea::Area(const ScreenBox& next) const
{
    if (!last)
        return window;
    return last->Padded(kPadding).United(next.Padded(kPadding)).Intersected(window);
}
