#pragma once

#include "OffscreenContext.h"

#include <string>

// One 640 x 480 headless context for the whole test program. The scene sets
// up its lighting only on the first frame of the process, so every scene of
// the program must draw into this same context to be lit.
class FramesContext {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    // Null, with the reason in *error, when no context can be had. Made
    // current on every call.
    static OffscreenContext* Get(std::string* error);
};
