#pragma once

#include "TraceSink.h"

// The frame's own debug trace: the category "zenthar.frame", of the same kind
// as the view's and switched on the same way. The frame's failures are its
// own, not the view platform's.
const CTraceSink& FrameTrace();

#define FRAME_TRACE(text) FrameTrace().Line(text)
