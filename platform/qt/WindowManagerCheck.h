#pragma once

// Whether the window system makes a window full screen when Qt asks it to.
// Wayland compositors do. On X11 that is the window manager's job, and with
// none running (a bare X server, a kiosk) the request goes unanswered.
bool WindowSystemDoesFullScreen();
