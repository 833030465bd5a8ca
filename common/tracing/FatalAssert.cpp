#include "tracing/FatalAssert.h"

#include <cstdlib>
#include <iostream>

// The fix of the check that failed, where a core dump shows it even when
// FatalAssertion's frame is optimised away.
const char* volatile failedAssertionFix = nullptr;

void FatalAssertion(const char* file, int line)
{
    std::cerr << "Assertion failed in File " << file << " Line " << line << std::endl;
    std::exit(1);
}

void FatalAssertion(const char* file, int line, const char* fix)
{
    failedAssertionFix = fix;
    FatalAssertion(file, line);
}
