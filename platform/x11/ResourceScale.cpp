/*
 * Looks up one entry in the resource string that Xlib read when the display was opened, so a later
 * change is not seen on this connection.
 */
#include "ResourceScale.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr double kBaseDpi = 96;

} // namespace

double ResourceScale(Display* display)
{
    const char* resources = XResourceManagerString(display);
    if (resources == nullptr)
        return 1;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (database == nullptr)
        return 1;
    double scale = 1;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && type != nullptr &&
        std::strcmp(type, "String") == 0 && value.addr != nullptr) {
        char* end = nullptr;
        const double dpi = std::strtod(value.addr, &end);
        // Text that starts with no number leaves end at value.addr; 144 gives 1.5.
        if (end != value.addr && dpi > 0)
            scale = dpi / kBaseDpi;
    }
    // Only now, as value.addr points into the database.
    XrmDestroyDatabase(database);
    return scale;
}
