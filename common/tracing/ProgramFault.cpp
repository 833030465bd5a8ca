/*
 * Writes a fault's cause as one flushed line and hands back the status it was given.
 */
#include "tracing/ProgramFault.h"

#include <iostream>
#include <ostream>

int ProgramFault(int status, const std::string& cause, std::ostream& err)
{
    err << "zenthar: " << cause << '\n' << std::flush;
    return status;
}

int ProgramFault(int status, const std::string& cause)
{
    return ProgramFault(status, cause, std::cerr);
}
