#pragma once

#include "cgl/GLMotionControl.h"

#include <cstdint>

struct TexParams {
    TexParams(double step, double position, double limit)
        : step(step), position(position), limit(limit)
    {
    }

    double step;
    double position;
    double limit;
};

// Swings the message panel away along a sine-shaped path and back, then rests.
// The rest counter is shared by every texture motion of the process.
class CGLTexMotion : public CGLMotionControl {
public:
    explicit CGLTexMotion(const TexParams& params) : params(params) {}

    void Apply() override;
    void LoadNext() const override;
    virtual void Reverse();

    const TexParams& GetParams() const { return params; }
    static std::uint32_t PauseCounter() { return pauseCounter; }

    // Where a step takes the panel while the rest counter is at pause, and
    // the transformation that places it there.
    static double NextPosition(const TexParams& params, std::uint32_t pause);
    static void Load(double position);
    // Trades the process's rest counter for other.
    static void ExchangePauseCounter(std::uint32_t& other);

private:
    TexParams params;
    static std::uint32_t pauseCounter;
};
