// The platform's promises on the window system that is nothing but memory:
// the core's bookkeeping alone, with nothing of a real window system to
// hide or excuse a fault of it.

#include "NullPlatform.h"
#include "PlatformPromises.h"

#include <gtest/gtest.h>

namespace {

class CNullDriver : public CPlatformDriver {
public:
    CPlatform& Platform() override { return platform; }

    bool Show(int width, int height, const std::function<bool()>& done) override
    {
        platform.Resize(width, height);
        platform.Show();
        return RunUntil(done, std::chrono::milliseconds(100));
    }

    // One turn per 10 ms of the timeout, each turn a timer tick and a paint
    // if one was asked for; no time passes.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) override
    {
        for (auto turns = timeout.count() / 10; turns > 0; --turns) {
            if (done())
                return true;
            platform.TickTimers();
            platform.PaintIfAsked();
        }
        return done();
    }

    void Resize(int width, int height) override { platform.Resize(width, height); }

    WindowPicture Picture() override
    {
        WindowPicture picture{platform.Width(), platform.Height(), {}};
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x)
                picture.pixels.push_back(platform.Pixel(x, y) & 0xFFFFFF);
        }
        return picture;
    }

private:
    CNullPlatform platform{1, 1};
};

class NullPlatformContract : public ::testing::TestWithParam<PlatformPromise> {};

TEST_P(NullPlatformContract, Holds)
{
    CNullDriver driver;
    GetParam().check(driver);
}

INSTANTIATE_TEST_SUITE_P(Promises, NullPlatformContract, ::testing::ValuesIn(PlatformPromises()),
                         CaseName());

} // namespace
