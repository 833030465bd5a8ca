// A window that leaks on purpose, for the sanitizer build's leak check: its
// timer slot and its paint event each drop a new int[100], with all of Qt's
// event delivery below them on the stack, as any leak in the program's own
// handlers would have. The leak check runs before the application goes, as
// in the program.
//
// On Wayland it also makes two proxies on a connection of its own and
// destroys one: the leak check may pass over destroyed proxies (see
// DestroyedWaylandProxies.cpp), never over the one left when the connection
// closes.

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <wayland-client.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Volatile, so that no optimiser may drop the allocations.
int* volatile dropped = nullptr;

__attribute__((noinline)) void LeakCanaryTimerSlot()
{
    dropped = new int[100];
    dropped = nullptr;
}

__attribute__((noinline)) void LeakCanaryPaintEvent()
{
    dropped = new int[100];
    dropped = nullptr;
}

class CanaryWindow : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        LeakCanaryPaintEvent();
        ++paints;
        QPainter(this).fillRect(rect(), Qt::darkGreen);
    }
};

void DropAProxyAfterDestroyingOne()
{
    wl_display* const display = wl_display_connect(nullptr);
    if (!display)
        std::abort();
    wl_callback* const destroyed = wl_display_sync(display);
    wl_display_sync(display);
    wl_display_roundtrip(display);
    wl_callback_destroy(destroyed);
    wl_display_disconnect(display);
}

} // namespace

int main(int argc, char** argv)
{
    int status = 0;
    {
        QApplication application(argc, argv);
        CanaryWindow window;
        window.setWindowTitle(QStringLiteral("Leak canary"));
        window.resize(160, 120);
        window.show();

        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            LeakCanaryTimerSlot();
            window.update();
            if ((++ticks >= 5 && window.paints >= 2) || ticks == 500)
                application.quit();
        });
        timer.start(20);
        status = QApplication::exec();
        // On a thread of its own, which takes its stack with it: a copy of the
        // dropped pointer left there would keep the proxy in sight.
        const char* const platform = std::getenv("QT_QPA_PLATFORM");
        if (platform && std::strcmp(platform, "wayland") == 0)
            std::thread(DropAProxyAfterDestroyingOne).join();
#if defined(__SANITIZE_ADDRESS__)
        __lsan_do_leak_check();
#endif
    }
    return status;
}
