#pragma once

struct _XDisplay;

// The desktop's scale on display, from the Xft.dpi resource that desktops
// set for a screen of more pixels (192 at scale 2) over the 96 of scale 1;
// 1 where no such resource is set.
double ResourceScale(_XDisplay* display);
