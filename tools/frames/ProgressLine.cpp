/*
 * Draws a progress bar on standard error. Update limits how often Draw runs, End bypasses that
 * limit so that the final count is seen, and both leave the text to Format, which depends on its
 * arguments alone.
 */
#include "ProgressLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kBarWidth = 20;

// 75 gives "1:15" and 3725 gives "1:02:05".
std::string Clock(long seconds)
{
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
    return text;
}

} // namespace

ProgressLine::ProgressLine(int total, bool shown)
    : total(total), shown(shown), start(std::chrono::steady_clock::now())
{
}

std::string ProgressLine::Format(int done, int total, double seconds)
{
    // Widened before multiplying so that a large done cannot overflow; 50 of 200 fills 50 * 20 /
    // 200 = 5 places. done must lie between 0 and total, or a string length below would be
    // negative.
    const int filled =
        total > 0 ? static_cast<int>(static_cast<long long>(done) * kBarWidth / total) : 0;
    std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] ";
    line += std::to_string(done) + "/" + std::to_string(total) + " frames";
    // No rate exists yet, and the divisions below would be by zero.
    if (done == 0 || seconds <= 0)
        return line;
    const double rate = done / seconds;
    char text[64];
    std::snprintf(text, sizeof text, ", %.1f frames/s, ", rate);
    line += text;
    // With 100 of 300 frames done in 10 seconds the rate is 10, so 200 / 10 = 20 shows as "0:20
    // left".
    line += Clock(std::lround((total - done) / rate)) + " left";
    return line;
}

void ProgressLine::Update(int done)
{
    if (!shown)
        return;
    const auto now = std::chrono::steady_clock::now();
    // drawn lets the first call through, before lastDrawn holds a time.
    if (drawn && now - lastDrawn < std::chrono::milliseconds(100))
        return;
    lastDrawn = now;
    Draw(done);
}

void ProgressLine::End(int done)
{
    if (!shown)
        return;
    Draw(done);
    std::fputc('\n', stderr);
}

void ProgressLine::Draw(int done)
{
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // "\033[K" clears what a longer line before left at the end.
    std::fprintf(stderr, "\r%s\033[K", Format(done, total, seconds).c_str());
    std::fflush(stderr);
    drawn = true;
}
