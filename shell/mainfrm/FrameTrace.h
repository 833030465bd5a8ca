#pragma once

#include "TraceChannel.h"

// The frame's own debug trace: the logging category "zenthar.frame", of the
// same kind as the view's and switched on the same way. The frame's failures
// are its own, not the view platform's.
Q_DECLARE_LOGGING_CATEGORY(lcFrame)

#define FRAME_TRACE(text) TraceLine(lcFrame(), __FILE__, __LINE__, text)
