#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

// One reading of the meter: frames finished per second, and the share of the
// wall time between frames that went into their work (0 to 1).
struct FrameRate {
    double perSecond = 0;
    double load = 0;
};

// Seconds on the steady clock.
double SteadySeconds();

// Frame rate and load from the times each frame's work begins and ends, read
// on a clock of seconds that only goes forward. A reading covers a period of
// at least kPeriod: from the beginning of the frame that opened it to the
// beginning of the frame that closes it, with the frames that ended in
// between. A frame begun again before it ended never finished: neither it
// nor its work counts.
class CFrameRateMeter {
public:
    using Clock = std::function<double()>;
    static constexpr double kPeriod = 1.0;

    explicit CFrameRateMeter(Clock clock = &SteadySeconds) : clock(std::move(clock)) {}

    // A frame's work begins. True when that closes a period: Rate holds a
    // new reading.
    bool Begin();
    // The frame begun last ends; nothing when none is open.
    void End();
    bool FrameOpen() const { return frameStart.has_value(); }
    // None until the first period closed.
    const std::optional<FrameRate>& Rate() const { return rate; }

private:
    Clock clock;
    std::optional<double> periodStart;
    std::optional<double> frameStart;
    int frames = 0;
    double work = 0;
    std::optional<FrameRate> rate;
};

// The frame-rate text's two lines, "FPS: 20.0\nLoad: 4.2%"; dashes for the figures
// before the first reading.
std::string FrameRateText(const std::optional<FrameRate>& rate);
// Every character FrameRateText writes, but the line break.
constexpr const char* kFrameRateCharacters = "FPS: Load%0123456789.-";
