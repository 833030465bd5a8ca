#pragma once

#include "demoscene/GLTexMotion.h"

// The texture motions share one pause counter for the whole process. A parked
// motion (step 0 inside its range) never moves or turns but counts it down,
// so a test can start with no rest pending. The pause is at most 100 calls;
// the counter is left as it is if it does not reach 0 in twice that. Gives
// whether it reached 0.
[[nodiscard]] inline bool DrainTexMotionPause()
{
    CGLTexMotion parked(TexParams(0, 1, 10));
    for (int i = 0; i < 200 && CGLTexMotion::PauseCounter() != 0; ++i)
        parked.Apply();
    return CGLTexMotion::PauseCounter() == 0;
}
