#include "PrivateDisplay.h"

#include <cstdlib>
#include <filesystem>

std::unique_ptr<PrivateDisplay> PrivateDisplay::Start(std::string* error)
{
    std::unique_ptr<PrivateDisplay> display(new PrivateDisplay);
    display->server = XvfbServer::Start(error);
    if (!display->server)
        return nullptr;
    display->screen = XScreen::Open(display->Name());
    if (!display->screen) {
        *error = "cannot open " + display->Name();
        return nullptr;
    }
    char dir[] = "/tmp/zenthar-runtime-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        *error = "cannot make a runtime directory under /tmp";
        return nullptr;
    }
    display->runtimeDir = dir;
    return display;
}

PrivateDisplay::~PrivateDisplay()
{
    screen.reset();
    server.reset();
    if (!runtimeDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtimeDir, ignored);
    }
}

ChildProcess::Environment PrivateDisplay::Environment() const
{
    return {{"DISPLAY", Name()},
            {"LIBGL_ALWAYS_SOFTWARE", "1"},
            {"XDG_RUNTIME_DIR", runtimeDir},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"TRACE", std::nullopt}};
}
