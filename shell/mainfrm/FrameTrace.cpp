/*
 * Makes one sink on the first call and returns it thereafter.
 */
#include "FrameTrace.h"

const CTraceSink& FrameTrace()
{
    static const CTraceSink sink("zenthar.frame");
    return sink;
}
