/*
 * Probes a pixel format on a worker thread and hands the result over once, to a caller asking for
 * the same depth. The constructor registers the object in begun; Take joins the worker before it
 * moves result out, and that join replaces a lock.
 */
#include "OpenGLStartup.h"

#include "EglContext.h"

namespace {

void RunWarmUp(ProbedPixelFormat& probed, COpenGLStartup::WarmUp warmUp)
{
    if (!probed.context->MakeCurrent())
        return;
    probed.framebuffer->Bind();
    warmUp();
    // A context can be current on one thread only, so this thread must let go before another can
    // use it.
    CEglContext::ReleaseCurrent();
}

// Process-wide: the one start-up begun, touched only on the GUI thread.
COpenGLStartup* begun = nullptr;

} // namespace

COpenGLStartup::COpenGLStartup(int depthBits, WarmUp warmUp)
    : depthBits(depthBits), worker([this, warmUp] {
          result = ProbePixelFormat(this->depthBits);
          if (result && warmUp != nullptr)
              RunWarmUp(*result, warmUp);
      })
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
    begun->worker.join();
    begun->taken = true;
    *probed = std::move(begun->result);
    return true;
}
