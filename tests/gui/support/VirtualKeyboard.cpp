#include "VirtualKeyboard.h"

#include "virtual-keyboard-client-protocol.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// XKB keycodes are the input event codes plus 8. The compositor compiles
// this with the system's XKB data, where the included parts are found.
constexpr char kKeymap[] = R"(xkb_keymap {
    xkb_keycodes "tests" {
        minimum = 8;
        maximum = 255;
        <RTRN> = 36;
        <AC01> = 38;
    };
    xkb_types "tests" { include "basic" };
    xkb_compat "tests" { include "basic" };
    xkb_symbols "tests" {
        key <RTRN> { [ Return ] };
        key <AC01> { [ a, A ] };
    };
};
)";

constexpr std::uint32_t kXkbV1 = 1;
constexpr std::uint32_t kReleased = 0;
constexpr std::uint32_t kPressed = 1;

void Global(void* data, wl_registry*, std::uint32_t name, const char* interface,
            std::uint32_t version)
{
    static_cast<VirtualKeyboard*>(data)->Announced(name, interface, version);
}

void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistry = {Global, GlobalRemove};

// The keymap in a file of its own, with its terminating zero, as the
// compositor maps it; -1 when that fails.
int KeymapFile()
{
    const int fd = memfd_create("zenthar-test-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    if (write(fd, kKeymap, sizeof kKeymap) != static_cast<ssize_t>(sizeof kKeymap)) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::unique_ptr<VirtualKeyboard> VirtualKeyboard::Connect(const std::string& socketPath,
                                                          std::string* error)
{
    std::unique_ptr<VirtualKeyboard> made(new VirtualKeyboard);
    made->display = wl_display_connect(socketPath.c_str());
    if (made->display == nullptr) {
        *error = "cannot connect to " + socketPath + ": " + std::strerror(errno);
        return nullptr;
    }
    made->registry = wl_display_get_registry(made->display);
    wl_registry_add_listener(made->registry, &kRegistry, made.get());
    if (wl_display_roundtrip(made->display) < 0) {
        *error = "the compositor at " + socketPath + " broke the connection";
        return nullptr;
    }
    if (made->manager == nullptr || made->seat == nullptr) {
        *error = "the compositor at " + socketPath + " makes no virtual keyboards";
        return nullptr;
    }
    made->keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(made->manager, made->seat);
    const int keymap = KeymapFile();
    if (keymap < 0) {
        *error = std::string("no file for the keymap: ") + std::strerror(errno);
        return nullptr;
    }
    zwp_virtual_keyboard_v1_keymap(made->keyboard, kXkbV1, keymap, sizeof kKeymap);
    close(keymap);
    if (wl_display_roundtrip(made->display) < 0) {
        *error = "the compositor at " + socketPath + " made no virtual keyboard of the keymap";
        return nullptr;
    }
    return made;
}

VirtualKeyboard::~VirtualKeyboard()
{
    if (keyboard != nullptr)
        zwp_virtual_keyboard_v1_destroy(keyboard);
    if (manager != nullptr)
        zwp_virtual_keyboard_manager_v1_destroy(manager);
    if (seat != nullptr)
        wl_seat_destroy(seat);
    if (registry != nullptr)
        wl_registry_destroy(registry);
    if (display != nullptr)
        wl_display_disconnect(display);
}

void VirtualKeyboard::Announced(unsigned name, const char* interface, unsigned)
{
    if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat == nullptr)
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
}

bool VirtualKeyboard::Key(std::uint32_t key, std::uint32_t state)
{
    zwp_virtual_keyboard_v1_key(keyboard, time += 10, key, state);
    return wl_display_roundtrip(display) >= 0;
}

bool VirtualKeyboard::Press(std::uint32_t key)
{
    return Key(key, kPressed);
}

bool VirtualKeyboard::Release(std::uint32_t key)
{
    return Key(key, kReleased);
}
