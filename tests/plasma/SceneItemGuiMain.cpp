// One private X server and one Qt 5 application on it for the whole run,
// made before the first test: listing the tests needs neither.

#include "WallpaperScene.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <qqml.h>

#include <cstdlib>
#include <memory>

namespace {

class QtOnXvfb : public ::testing::Environment {
public:
    QtOnXvfb(int argc, char** argv) : argc(argc), argv(argv) {}

    void SetUp() override
    {
        std::string error;
        xvfb = XvfbServer::Start(&error);
        ASSERT_NE(xvfb, nullptr) << error;
        setenv("DISPLAY", xvfb->Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("WAYLAND_DISPLAY");
        application = std::make_unique<QGuiApplication>(argc, argv);
        qmlRegisterType<CWallpaperScene>("io.github.zenthar.plasma", 1, 0, "Scene");
    }

    void TearDown() override
    {
        application.reset();
        xvfb.reset();
    }

private:
    int argc;
    char** argv;
    std::unique_ptr<XvfbServer> xvfb;
    std::unique_ptr<QGuiApplication> application;
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new QtOnXvfb(argc, argv));
    return RUN_ALL_TESTS();
}
