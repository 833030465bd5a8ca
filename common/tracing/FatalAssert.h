#pragma once

// The program's invariant check. Never compiled out: a broken invariant ends
// the process with "Assertion failed in File <file> Line <line>" on std::cerr
// and exit status 1, in every build type.
//
// ZEN_ASSERT(condition) or ZEN_ASSERT(condition, "what to do about it"): the
// second, a string literal, tells whoever lands on the line how to fix the
// caller. It stays out of the line on stderr, which is the same either way;
// a debugger's backtrace and a core dump show it as the argument of
// FatalAssertion's frame.
[[noreturn]] void FatalAssertion(const char* file, int line);
[[noreturn]] void FatalAssertion(const char* file, int line, const char* fix);

#define ZEN_ASSERT_BARE(condition)                                                                 \
    do {                                                                                           \
        if (!(condition))                                                                          \
            FatalAssertion(__FILE__, __LINE__);                                                    \
    } while (false)

#define ZEN_ASSERT_FIX(condition, fix)                                                             \
    do {                                                                                           \
        if (!(condition))                                                                          \
            FatalAssertion(__FILE__, __LINE__, "" fix);                                            \
    } while (false)

// The third argument names the form for one argument or two; "unused" keeps
// the variadic part from being empty, which C++17 does not allow.
#define ZEN_ASSERT_PICK(first, second, form, ...) form
#define ZEN_ASSERT(...)                                                                            \
    ZEN_ASSERT_PICK(__VA_ARGS__, ZEN_ASSERT_FIX, ZEN_ASSERT_BARE, unused)(__VA_ARGS__)
