#pragma once

#include "OffscreenContext.h"

#include <gtest/gtest.h>

#include <memory>

// Base for tests that need a real OpenGL context. One headless Mesa context
// per test suite, current for every test; a machine without one fails the
// suite loudly rather than skipping it.
class GLTest : public ::testing::Test {
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static OffscreenContext& Context() { return *context; }

private:
    static std::unique_ptr<OffscreenContext> context;
    static std::string error;
};
