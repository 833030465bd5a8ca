// Preloaded into the program by the fatal-assertion tests. It stands in for
// a broken invariant at the place ZENTHAR_FAULT names: it calls the
// program's own fatal assertion from inside the call that the program makes
// there, so the exit runs from the real handler with the real stack below.

#include "FaultPoints.h"

#include <GL/gl.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

using FatalAssertionFn = void (*)(const char*, int);

bool FaultIs(const char* place)
{
    const char* requested = std::getenv("ZENTHAR_FAULT");
    return requested != nullptr && std::strcmp(requested, place) == 0;
}

void Fire(int line)
{
    // The program exports its fatal assertion for this.
    auto fatal = reinterpret_cast<FatalAssertionFn>(dlsym(RTLD_DEFAULT, "_Z14FatalAssertionPKci"));
    if (fatal == nullptr)
        std::abort();
    fatal(fault::kFile, line);
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool painted = false;

} // namespace

extern "C" void glNewList(GLuint list, GLenum mode)
{
    // The scene makes its lists on the GUI thread; the start-up thread has
    // made and deleted one of its own before, to warm the driver up.
    if (FaultIs("startup") && gettid() == getpid())
        Fire(fault::kStartupLine);
    static const auto next = Next<void (*)(GLuint, GLenum)>("glNewList");
    next(list, mode);
}

extern "C" void glFlush()
{
    static int frames = 0;
    painted = true;
    if (FaultIs("paint") && ++frames == 5)
        Fire(fault::kPaintLine);
    static const auto next = Next<void (*)()>("glFlush");
    next();
}

// QWidget::update() and update(const QRect&), one of which the view's redraw
// timer calls on every tick: the whole window, or the part that changes.
namespace {
void CountUpdate()
{
    static int updates = 0;
    if (FaultIs("timer") && painted && ++updates == 10)
        Fire(fault::kTimerLine);
}
} // namespace

extern "C" void _ZN7QWidget6updateEv(void* widget)
{
    CountUpdate();
    static const auto next = Next<void (*)(void*)>("_ZN7QWidget6updateEv");
    next(widget);
}

extern "C" void _ZN7QWidget6updateERK5QRect(void* widget, const void* rect)
{
    CountUpdate();
    static const auto next = Next<void (*)(void*, const void*)>("_ZN7QWidget6updateERK5QRect");
    next(widget, rect);
}
