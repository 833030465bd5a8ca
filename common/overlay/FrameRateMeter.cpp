/*
 * Counts finished frames and sums the seconds of work between Begin and End, turns both into a
 * rate once kPeriod has passed, and formats that rate as two lines of text.
 */
#include "overlay/FrameRateMeter.h"

#include <cstdio>

bool CFrameRateMeter::Begin(double now)
{
    frameStart = now;
    if (!periodStart) {
        periodStart = now;
        return false;
    }
    const double elapsed = now - *periodStart;
    if (elapsed < kPeriod)
        return false;
    rate = FrameRate{frames / elapsed, work / elapsed};
    periodStart = now;
    frames = 0;
    work = 0;
    return true;
}

void CFrameRateMeter::End(double now)
{
    // With no frame open there is no start to measure from.
    if (!frameStart)
        return;
    ++frames;
    work += now - *frameStart;
    frameStart.reset();
}

std::string FrameRateText(const std::optional<FrameRate>& rate)
{
    if (!rate)
        return "FPS: --\nLoad: --";
    char text[64];
    std::snprintf(text, sizeof(text), "FPS: %.1f\nLoad: %.1f%%", rate->perSecond, rate->load * 100);
    return text;
}
