// A display of the test's own: Xvfb, the test's connection to it and an empty
// runtime directory, with a Weston compositor in that X server for Wayland.

#include "PrivateDisplay.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

std::unique_ptr<PrivateDisplay> PrivateDisplay::Start(DisplayKind kind, std::string* error)
{
    std::unique_ptr<PrivateDisplay> display(new PrivateDisplay);
    display->kind = kind;
    display->server = XvfbServer::Start(error);
    if (!display->server)
        return nullptr;
    display->screen = XScreen::Open(display->Name());
    if (!display->screen) {
        *error = "cannot open " + display->Name();
        return nullptr;
    }
    // Under /tmp, not $TMPDIR: Weston's socket goes in here, and a Unix
    // socket's path must fit in 108 bytes.
    char dir[] = "/tmp/zenthar-runtime-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        *error = "cannot make a runtime directory under /tmp";
        return nullptr;
    }
    display->runtimeDir = dir;
    if (kind == DisplayKind::Wayland) {
        display->compositor = WestonServer::Start(display->Name(), display->runtimeDir, error);
        if (!display->compositor)
            return nullptr;
        // The X focus on the compositor's output before any client comes:
        // moved there while Weston activates a new surface, it can leave
        // Weston's keyboard focus on nothing, and focusing the output again
        // is then no event that could bring it back.
        const std::optional<unsigned long> output =
            display->screen->FindWindow(WestonServer::kOutputTitle, std::chrono::seconds(20));
        if (!output) {
            *error = "weston shows no output window";
            return nullptr;
        }
        display->screen->Focus(*output);
    }
    return display;
}

PrivateDisplay::~PrivateDisplay()
{
    compositor.reset();
    screen.reset();
    server.reset();
    if (!runtimeDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtimeDir, ignored);
    }
}

ChildProcess::Environment PrivateDisplay::Environment() const
{
    // No session bus and fonts without the machine's rules: libdbus and
    // fontconfig each keep a buffer they lose track of, and Debian strips
    // them too far for a suppression to name the function.
    ChildProcess::Environment environment{{"LIBGL_ALWAYS_SOFTWARE", "1"},
                                          {"XDG_RUNTIME_DIR", runtimeDir},
                                          {"TRACE", std::nullopt},
                                          {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
                                          {"FONTCONFIG_FILE", ZENTHAR_TEST_FONTS_CONF}};
    // Under the sanitizer the programs need the tests' suppressions too.
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment["ASAN_OPTIONS"] =
        std::string(asan != nullptr ? asan : "") + ":suppressions=" ZENTHAR_ASAN_SUPPRESSIONS;
    if (kind == DisplayKind::Wayland) {
        environment["DISPLAY"] = std::nullopt;
        environment["WAYLAND_DISPLAY"] = compositor->Socket();
        environment["XDG_SESSION_TYPE"] = "wayland";
    } else {
        environment["DISPLAY"] = Name();
        environment["WAYLAND_DISPLAY"] = std::nullopt;
        environment["XDG_SESSION_TYPE"] = "x11";
    }
    return environment;
}
