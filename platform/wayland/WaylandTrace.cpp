/*
 * Builds the shared trace sink on the first call and returns it.
 */
#include "WaylandTrace.h"

const CTraceSink& WaylandTrace()
{
    static const CTraceSink sink("zenthar.wayland");
    return sink;
}
