#pragma once

// A headless Mesa context of the test's own, current, with the platform's
// framebuffer bound at a size, for tests of what comes out of that buffer:
// each pixel is given a colour of its own, so a pixel from a wrong row,
// column or frame shows.

#include "EglContext.h"
#include "Framebuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

class CPaintedFramebuffer {
public:
    // Fails the test where Mesa gives no context or no framebuffer.
    void Start(int width, int height)
    {
        std::string error;
        context = CEglContext::Create(&error);
        ASSERT_NE(context, nullptr) << error << " (install libegl-mesa0 and libgl1-mesa-dri)";
        ASSERT_TRUE(context->MakeCurrent());
        ASSERT_TRUE(framebuffer.Create(24));
        ASSERT_TRUE(framebuffer.Bind(width, height)) << "a new size allocates the buffer";
    }

    void Stop()
    {
        framebuffer.Delete();
        CEglContext::ReleaseCurrent();
    }

    // Gives pixel (x, y), y counted from the top, the native word
    // colour(x, y) (0xAARRGGBB).
    template <typename Colour>
    void Paint(Colour colour)
    {
        glEnable(GL_SCISSOR_TEST);
        for (int y = 0; y < framebuffer.Height(); ++y) {
            for (int x = 0; x < framebuffer.Width(); ++x) {
                const std::uint32_t c = colour(x, y);
                glScissor(x, framebuffer.Height() - 1 - y, 1, 1);
                glClearColor(float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f,
                             float(c & 0xFF) / 255.0f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT);
            }
        }
        glDisable(GL_SCISSOR_TEST);
    }

    std::unique_ptr<CEglContext> context;
    CFramebuffer framebuffer;
};
