#pragma once

// Asks Mesa's software rasteriser to draw on the thread that renders rather
// than on threads of its own, unless the user chose for themselves with
// LP_NUM_THREADS. Must run before the first OpenGL context is made; other
// drivers ignore it.
void PreferRasterisingOnTheCallingThread();
