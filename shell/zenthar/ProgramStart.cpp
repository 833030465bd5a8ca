/*
 * Settles the command line, then readies the process for drawing, but only when it goes on.
 */
#include "ProgramStart.h"

#include "RasteriserThreads.h"

std::optional<int> StartProgram(int argc, char** argv, ProgramOptions* options)
{
    const std::optional<int> answered = AnswerCommandLine(argc, argv, options);
    if (!answered)
        PreferRasterisingOnTheCallingThread();
    return answered;
}
