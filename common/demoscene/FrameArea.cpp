/*
 * Works out what a frame must redraw; Area has to be asked before Drew replaces the region it
 * reads.
 */
#include "demoscene/FrameArea.h"

void CFrameArea::SetWindow(int width, int height)
{
    window = ScreenBox{0, 0, width, height};
    last.reset();
}

ScreenRegion CFrameArea::Area(const ScreenRegion& next) const
{
    if (!last)
        return ScreenRegion(window);
    ScreenRegion area = last->PaddedWithin(kPadding, window);
    area.Add(next.PaddedWithin(kPadding, window));
    return area;
}
