// One QApplication for a whole GUI test program on a private display, and
// ways to let Qt work while a test waits for what it expects.

#include "QtOnXvfb.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

std::unique_ptr<PrivateDisplay> QtOnXvfb::display;

QtOnXvfb::QtOnXvfb(int argc, char** argv, DisplayKind kind) : argc(argc), argv(argv), kind(kind) {}

void QtOnXvfb::SetUp()
{
    std::string error;
    display = PrivateDisplay::Start(kind, &error);
    ASSERT_NE(display, nullptr) << error;

    ChildProcess::Environment environment = display->Environment();
    environment["QT_QPA_PLATFORM"] = kind == DisplayKind::Wayland ? "wayland" : "xcb";
    for (const auto& [name, value] : environment) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    // For xdotool, which the tests run themselves; Qt is told its platform.
    setenv("DISPLAY", display->Name().c_str(), 1);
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
    display.reset();
}

WindowRect QtOnXvfb::ScreenRect()
{
    if (display->Kind() == DisplayKind::Wayland) {
        const auto output =
            Screen().FindWindow(WestonServer::kOutputTitle, std::chrono::seconds(5));
        if (output)
            return Screen().Rect(*output);
        return WindowRect();
    }
    return Screen().RootRect();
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
