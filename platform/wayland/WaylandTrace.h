#pragma once

#include "TraceSink.h"

// The trace of the Wayland surfaces, category "zenthar.wayland": each
// output's surfaces made, sized and gone, and each frame the compositor has
// shown.
const CTraceSink& WaylandTrace();
