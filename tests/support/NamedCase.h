#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Base of a parameterised test's case: GoogleTest shows the case by its name,
// in the test's name and wherever it prints the parameter (test lists and
// failures). The name comes first when a case is written in braces.
struct NamedCase {
    const char* name;
};

inline std::ostream& operator<<(std::ostream& out, const NamedCase& c)
{
    return out << c.name;
}

// The last argument of INSTANTIATE_TEST_SUITE_P for such cases.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};
