#pragma once

#include "ChildView.h"
#include "FakePlatform.h"
#include "OffscreenContext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

// The projection state of a context: what the size handler sets.
struct ProjectionState {
    GLint matrixMode = 0;
    // Column by column, as OpenGL gives it.
    std::array<GLdouble, 16> projection{};
    std::array<GLint, 4> viewport{};
};

// A CChildView on the fake platform. Making a context current on the fake
// makes a real headless Mesa context current, so the view builds and renders
// its scene and sets its projection there, and the tests read that back.
class ViewTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    static constexpr unsigned kViewStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Creates the view's window as the frame does.
    bool CreateView();
    // Forgets what the fake recorded so far.
    void ClearRecords();
    // Puts the process-wide key-sequence position back to the start.
    void ResetKeySequence();
    void Type(const std::string& characters);

    // The frame shown in the offscreen framebuffer, as RGBA bytes.
    std::vector<std::uint8_t> Framebuffer();
    void ClearFramebuffer();

    // Makes the context current with the modelview matrix selected and a
    // projection and viewport that no size change sets (kMarked), and leaves
    // it current: GL calls the view makes without a MakeCurrent of its own
    // land there too.
    void MarkProjection();
    static const ProjectionState kMarked;
    // The context's projection state; leaves no context current.
    ProjectionState ReadProjection();

    CFakePlatform platform;
    std::unique_ptr<CChildView> view;

private:
    static std::unique_ptr<OffscreenContext> context;
    static std::string error;
};

// A pixel format that needs a palette, with the colour fields as given.
PIXELFORMATDESCRIPTOR PaletteFormat(int colourBits, int redBits, int redShift, int greenBits,
                                    int greenShift, int blueBits, int blueShift);

// The calls among names that the fake saw, in order.
std::vector<std::string> CallsAmong(const CFakePlatform& platform,
                                    const std::vector<std::string>& names);
