/*
 * Runs one pixel format probe on a worker thread and hands its result over once, through Take, to
 * a caller asking for the same depth.
 */
#include "OpenGLStartup.h"

namespace {

// Process-wide: the one start-up begun, touched only on the GUI thread.
COpenGLStartup* begun = nullptr;

} // namespace

COpenGLStartup::COpenGLStartup(int depthBits)
    : depthBits(depthBits), worker([this] { result = ProbePixelFormat(this->depthBits); })
{
    begun = this;
}

COpenGLStartup::~COpenGLStartup()
{
    if (worker.joinable())
        worker.join();
    if (begun == this)
        begun = nullptr;
}

bool COpenGLStartup::Take(int depthBits, std::optional<ProbedPixelFormat>* probed)
{
    if (begun == nullptr || begun->taken || begun->depthBits != depthBits)
        return false;
    // After the join the worker no longer writes result, so it can be moved out without a lock.
    begun->worker.join();
    begun->taken = true;
    *probed = std::move(begun->result);
    return true;
}
