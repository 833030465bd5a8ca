#pragma once

// The program's invariant check. Never compiled out: a broken invariant ends
// the process with "Assertion failed in File <file> Line <line>" on std::cerr
// and exit status 1, in every build type.
[[noreturn]] void FatalAssertion(const char* file, int line);

#define ZEN_ASSERT(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            FatalAssertion(__FILE__, __LINE__);                                                    \
    } while (false)
