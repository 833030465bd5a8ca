// The one headless context the frame tests share, made on first use and
// dropped after the last test.

#include "FramesContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<OffscreenContext> context;
std::string contextError;
bool tried = false;

// The context goes before static destruction, while EGL is still whole.
class ContextEnvironment : public ::testing::Environment {
public:
    void TearDown() override { context.reset(); }
};

::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ContextEnvironment);

} // namespace

OffscreenContext* FramesContext::Get(std::string* error)
{
    if (!tried) {
        tried = true;
        context = OffscreenContext::Create(kWidth, kHeight, &contextError);
    }
    if (!context) {
        *error = contextError;
        return nullptr;
    }
    if (!context->MakeCurrent()) {
        *error = "cannot make the context current";
        return nullptr;
    }
    return context.get();
}
