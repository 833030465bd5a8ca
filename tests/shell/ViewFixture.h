#pragma once

#include "ChildView.h"
#include "FakePlatform.h"
#include "OffscreenContext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A CChildView on the fake platform. Making a context current on the fake
// makes a real headless Mesa context current, so the view can build and
// render its scene; the size handler's GL calls reach it too.
class ViewTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    static constexpr unsigned kViewStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;
    static constexpr unsigned kViewID = 59648;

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
    static int LitPixels(const std::vector<std::uint8_t>& rgba);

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
