#include "RasteriserThreads.h"

#include <cstdlib>

void PreferRasterisingOnTheCallingThread()
{
    // At 20 frames a second nothing waits for a frame, so its threads buy no
    // speed, only their wake-ups and hand-overs: a whole 3840 x 2160 clear
    // costs some two and a half times the CPU time on two threads that it
    // costs on one. The demo runs for hours as a screensaver, where CPU
    // time is what counts.
#if !defined(_WIN32)
    setenv("LP_NUM_THREADS", "0", 0);
#endif
}
