/*
 * Reports where an invariant broke, then leaves through std::exit, so static destructors still
 * run.
 */
#include "tracing/FatalAssert.h"

#include <cstdlib>
#include <iostream>

void FatalAssertion(const char* file, int line)
{
    std::cerr << "Assertion failed in File " << file << " Line " << line << std::endl;
    std::exit(1);
}
