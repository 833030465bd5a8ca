// The platform's promises on a Wayland compositor with the layer shell, as
// background mode draws: a layer surface on one output of the tests' own
// compositor, which resizes the output on command and shows what the
// surface's buffers and their damage leave, with the host's loop turned by
// the test.

#include "HostTurns.h"
#include "PlatformPromises.h"
#include "TempDir.h"
#include "TestCompositor.h"
#include "WaylandHost.h"
#include "WaylandOutput.h"
#include "WaylandPlatform.h"
#include "WaylandSurfaceOwner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr const char* kOutput = "TEST-1";

class CWaylandDriver : public CPlatformDriver, private CWaylandSurfaceOwner {
public:
    // The compositor with one output, the host connected to it and a
    // surface attached on the output; null, with the cause in *error, when
    // any of it cannot be had.
    static std::unique_ptr<CWaylandDriver> Start(std::string* error)
    {
        std::unique_ptr<CWaylandDriver> driver(new CWaylandDriver);
        chmod(driver->runtimeDir.Path().c_str(), 0700);
        driver->compositor = TestCompositor::Start(driver->runtimeDir.Path(), error);
        if (driver->compositor == nullptr)
            return nullptr;
        driver->compositor->AddOutput(kOutput, 96, 72);
        setenv("XDG_RUNTIME_DIR", driver->runtimeDir.Path().c_str(), 1);
        setenv("WAYLAND_DISPLAY", driver->compositor->Socket().c_str(), 1);
        unsetenv("WAYLAND_SOCKET");
        if (!driver->host.Open("the contract", false, error))
            return nullptr;
        for (const CWaylandOutput* output : driver->host.Outputs()) {
            if (output->Name() == kOutput)
                driver->platform = driver->host.AddSurface(*output, WaylandLayer::Background);
        }
        if (driver->platform == nullptr) {
            *error = std::string("no surface on ") + kOutput;
            return nullptr;
        }
        *error = driver->platform->Attach();
        if (!error->empty())
            return nullptr;
        return driver;
    }

    ~CWaylandDriver() override
    {
        if (compositor == nullptr)
            return;
        const CompositorRecord record = compositor->Record();
        for (const std::string& protocolError : record.protocolErrors)
            ADD_FAILURE() << "protocol error: " << protocolError;
    }

    CPlatform& Platform() override { return *platform; }

    bool Show(int width, int height, const std::function<bool()>& done) override
    {
        Resize(width, height);
        // The size the compositor gives is the one the surface is shown at.
        if (!host.Globals().Roundtrip())
            return false;
        platform->Show();
        return RunUntil(done, std::chrono::seconds(3));
    }

    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) override
    {
        return TurnHostUntil(
            done, timeout, [&](std::chrono::milliseconds most) { return host.Turn(*this, most); });
    }

    void Resize(int width, int height) override
    {
        EXPECT_TRUE(compositor->ResizeOutput(kOutput, width, height));
    }

    WindowPicture Picture() override
    {
        const CommittedPicture shown = compositor->Picture(kOutput);
        return WindowPicture{shown.width, shown.height, shown.pixels};
    }

private:
    CWaylandDriver() = default;

    void OutputReady(const CWaylandOutput&) override {}
    void SurfaceGoing(CWaylandPlatform&) override
    {
        ADD_FAILURE() << "the compositor took the surface away";
        platform = nullptr;
    }

    TempDir runtimeDir{"zenthar-wayland-contract"};
    std::unique_ptr<TestCompositor> compositor;
    CWaylandHost host;
    CWaylandPlatform* platform = nullptr;
};

class WaylandPlatformContract : public ::testing::TestWithParam<PlatformPromise> {};

TEST_P(WaylandPlatformContract, Holds)
{
    std::string error;
    const std::unique_ptr<CWaylandDriver> driver = CWaylandDriver::Start(&error);
    ASSERT_NE(driver, nullptr) << error;
    GetParam().check(*driver);
}

INSTANTIATE_TEST_SUITE_P(Promises, WaylandPlatformContract, ::testing::ValuesIn(PlatformPromises()),
                         CaseName());

} // namespace
