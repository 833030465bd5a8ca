// One QApplication for a whole GUI test program on a private display, and
// ways to let Qt work while a test waits for what it expects.

#include "QtOnXvfb.h"

#include <QElapsedTimer>
#include <QThread>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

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
    // Qt 6.4's Wayland plug-in may wait for good in its teardown, for an
    // event thread left waiting on a read that no thread makes. Should it
    // still wait after a while, the servers go and the process ends without
    // it; not before, as the event thread would take the servers' end for a
    // broken connection and end the process with a failure.
    const int status = ::testing::UnitTest::GetInstance()->Passed() ? 0 : 1;
    std::mutex mutex;
    std::condition_variable changed;
    bool tornDown = false;
    std::thread watch([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (changed.wait_for(lock, std::chrono::seconds(20), [&] { return tornDown; }))
            return;
        display.reset();
        std::fflush(nullptr);
        std::_Exit(status);
    });
    application.reset();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        tornDown = true;
    }
    changed.notify_one();
    watch.join();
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
