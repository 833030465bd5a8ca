#pragma once

#include "GLTestContext.h"
#include "NamedCase.h"

// Base for suites with death tests. The threadsafe style re-runs the test
// binary for the child instead of forking a process that holds a live Mesa
// context. The child therefore starts with fresh process-wide statics (list
// names, first frame, registries), which some tests rely on.
class DeathGLTest : public GLTest {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        GLTest::SetUp();
    }
};

// One way to break an invariant, run in a death test's child.
struct FatalCase : NamedCase {
    void (*breakIt)();
};
