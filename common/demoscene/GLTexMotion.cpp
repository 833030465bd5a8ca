#include "demoscene/GLTexMotion.h"

#include "Constants.h"
#include "cgl/GL.h"

#include <cmath>

std::uint32_t CGLTexMotion::pauseCounter = 0;

void CGLTexMotion::Apply()
{
    if (pauseCounter == 0)
        params.position += params.step;
    glLoadIdentity();
    glTranslated(0, std::sin(params.position), -2 - params.position);
    glRotated(std::cos(params.position) * 180 / PI + 270, 1, 0, 0);
    if (pauseCounter == 0) {
        if (params.position >= params.limit) {
            Reverse();
        } else if (params.position <= 0) {
            Reverse();
            pauseCounter = 100;
        }
    }
    if (pauseCounter != 0)
        --pauseCounter;
}

void CGLTexMotion::Reverse()
{
    params.step *= -1.0;
}
