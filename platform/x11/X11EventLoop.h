#pragma once

class CX11Platform;
struct _XDisplay;

enum class LoopEnd { Stopped, WindowGone };

// Runs the platform's window: its X events, timers and paints, one at a time
// on this thread, until a byte can be read from stopFd or the window is
// destroyed.
LoopEnd RunX11EventLoop(_XDisplay* display, CX11Platform& platform, int stopFd);
