/*
 * Steps a pair of angles and builds the modelview matrix from them; Apply steps the stored angles,
 * LoadNext a copy, so looking ahead does not advance the motion.
 */
#include "demoscene/GLOrbMotion.h"

#include "cgl/GL.h"
#include "tracing/FatalAssert.h"

void CGLOrbMotion::Apply()
{
    Step(params);
    Load(params);
}

void CGLOrbMotion::LoadNext() const
{
    OrbParams next = params;
    Step(next);
    Load(next);
}

void CGLOrbMotion::Step(OrbParams& params)
{
    AnglePair& angles = params.angles;
    angles.x += params.speed;
    angles.y += params.speed;
    // Truncating remainder: with a negative speed the angles run through
    // -1 ... -359, never wrapping to positive values.
    angles.x %= 360;
    angles.y %= 360;
}

void CGLOrbMotion::Load(const OrbParams& params)
{
    const AnglePair& angles = params.angles;
    // GL applies the last call to the vertices first: the list turns, moves out 5 units, swings
    // round the y axis, then moves 7 away.
    glLoadIdentity();
    glTranslated(0, 0, -7);
    glRotated(angles.y, 0, 1, 0);
    glTranslated(0, 0, -5);
    glRotated(angles.x, 1, 0, 0);
    glRotated(angles.y, 0, 1, 0);
}

void CGLOrbMotion::Reverse()
{
    params.speed = -params.speed;
}

void CGLOrbMotion::GetMatrix(double* matrix)
{
    ZEN_ASSERT(matrix != nullptr, "pass room for the 16 values of the matrix");
    const AnglePair& angles = params.angles;
    // These must stay the rotations of Load, in the same order, or Pick would compare normals the
    // quads do not have.
    glLoadIdentity();
    glRotated(angles.y, 0, 1, 0);
    glRotated(angles.x, 1, 0, 0);
    glRotated(angles.y, 0, 1, 0);
    glGetDoublev(GL_MODELVIEW_MATRIX, matrix);
}
