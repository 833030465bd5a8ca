#pragma once

#include "WindowsApi.h"

// Takes the view's sunken edge away (the scene alone, full screen or as a
// screensaver) or gives it back; the window's frame is redrawn.
void SetClientEdge(HWND window, bool shown);
