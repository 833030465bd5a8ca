/*
 * Times frames on the clock given to the meter: Begin opens a frame and may close a period, and
 * End adds the open frame's duration to the period's sums.
 */
#include "ratetext/FrameRateMeter.h"

#include <chrono>
#include <cstdio>

double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool CFrameRateMeter::Begin()
{
    const double now = clock();
    frameStart = now;
    if (!periodStart) {
        periodStart = now;
        return false;
    }
    const double elapsed = now - *periodStart;
    if (elapsed < kPeriod)
        return false;
    // 24 frames with 0.3 s of work in 1.2 s read as 20 per second and a load of 0.25.
    rate = FrameRate{frames / elapsed, work / elapsed};
    periodStart = now;
    frames = 0;
    work = 0;
    return true;
}

void CFrameRateMeter::End()
{
    if (!frameStart)
        return;
    const double now = clock();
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
