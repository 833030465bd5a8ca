#pragma once

#include <chrono>
#include <string>

// One line on standard error, redrawn in place: frames done of the total,
// frames per second, time left. Drawn at most ten times a second.
class ProgressLine {
public:
    // shown false: Update and End do nothing.
    ProgressLine(int total, bool shown);

    void Update(int done);
    // Draws the last state and ends the line.
    void End(int done);

    // The line's text for done of total frames after seconds.
    static std::string Format(int done, int total, double seconds);

private:
    void Draw(int done);

    const int total;
    const bool shown;
    const std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point lastDrawn;
    bool drawn = false;
};
