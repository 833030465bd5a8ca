#include "QtOnXvfb.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

std::unique_ptr<XScreen> QtOnXvfb::screen;

QtOnXvfb::QtOnXvfb(int argc, char** argv) : argc(argc), argv(argv) {}

void QtOnXvfb::SetUp()
{
    std::string error;
    server = XvfbServer::Start(&error);
    ASSERT_NE(server, nullptr) << error;
    char dir[] = "/tmp/zenthar-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    runtimeDir = dir;

    setenv("DISPLAY", server->Display().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("TRACE");
    screen = XScreen::Open(server->Display());
    ASSERT_NE(screen, nullptr);
    application = std::make_unique<QApplication>(argc, argv);
}

void QtOnXvfb::TearDown()
{
#if defined(__SANITIZE_ADDRESS__)
    // As the program does: before the display closes and Mesa unloads its
    // driver, after which the leak checker could not name its allocations.
    __lsan_do_leak_check();
#endif
    application.reset();
    screen.reset();
    server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(runtimeDir, ignored);
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= timeout.count())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void Pump(std::chrono::milliseconds duration)
{
    WaitUntil([] { return false; }, duration);
}
