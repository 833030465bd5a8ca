#include "ProgramMode.h"

#include "OpenGLStartup.h"
#include "PixelFormatRequest.h"
#include "demoscene/SceneWarmUp.h"
#include "tracing/ProgramFault.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <string>

CProgramMode::CProgramMode(const ProgramOptions& options, bool severalViews)
    : options(options), views(options, severalViews)
{
}

CProgramMode::~CProgramMode() = default;

int CProgramMode::Start()
{
    if (const std::optional<int> refused = Open())
        return *refused;
    const std::string noFont = views.Prepare();
    if (!noFont.empty())
        return ProgramFault(1, noFont);

    // Mesa loads its driver while the mode connects and makes its surfaces.
    COpenGLStartup openGL(ViewPixelFormatRequest().cDepthBits, &WarmUpSceneDrawing);
    const int status = Run();
#if defined(__SANITIZE_ADDRESS__)
    // Closing the connection makes Mesa unload its driver; the leak check at
    // exit could then no longer tell the driver's own allocations from ours.
    // Check while it is still loaded.
    __lsan_do_leak_check();
#endif
    return status;
}
