/*
 * Moves the panel between 0 and a limit: each step loads the new position, then reverses at either
 * end and starts a rest at 0.
 */
#include "demoscene/GLTexMotion.h"

#include "Constants.h"
#include "cgl/GL.h"

#include <cmath>
#include <utility>

std::uint32_t CGLTexMotion::pauseCounter = 0;

void CGLTexMotion::Apply()
{
    params.position = NextPosition(params, pauseCounter);
    Load(params.position);
    if (pauseCounter == 0) {
        if (params.position >= params.limit) {
            Reverse();
        } else if (params.position <= 0) {
            Reverse();
            // This call already counts one off, so with a single motion the next 99 calls stand
            // still. The end tests are skipped meanwhile, or the unchanged position would reverse
            // the step each time.
            pauseCounter = 100;
        }
    }
    if (pauseCounter != 0)
        --pauseCounter;
}

void CGLTexMotion::LoadNext() const
{
    Load(NextPosition(params, pauseCounter));
}

double CGLTexMotion::NextPosition(const TexParams& params, std::uint32_t pause)
{
    return pause == 0 ? params.position + params.step : params.position;
}

void CGLTexMotion::Load(double position)
{
    glLoadIdentity();
    glTranslated(0, std::sin(position), -2 - position);
    glRotated(std::cos(position) * 180 / PI + 270, 1, 0, 0);
}

void CGLTexMotion::Reverse()
{
    params.step *= -1.0;
}

void CGLTexMotion::ExchangePauseCounter(std::uint32_t& other)
{
    std::swap(pauseCounter, other);
}
