/*
 * Types keys into a compositor through the virtual keyboard protocol. Connect binds the manager
 * through the seat client, creates a keyboard on its seat and uploads the keymap before a key can
 * be sent. Press and Release both go through Key, which stamps the event and waits in a round
 * trip, so a failed connection shows in its result.
 */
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

// The keymap in a file of its own, with its terminating zero, as the
// compositor maps it; -1 when that fails.
int KeymapFile()
{
    const int fd = memfd_create("zenthar-test-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    // sizeof counts the terminating zero, and the same size is announced with the keymap. A short
    // write counts as failure.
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
    if (!made->client.Connect(socketPath, zwp_virtual_keyboard_manager_v1_interface,
                              "virtual keyboards", error))
        return nullptr;
    made->manager = static_cast<zwp_virtual_keyboard_manager_v1*>(made->client.Manager());
    made->keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(made->manager, made->client.Seat());
    const int keymap = KeymapFile();
    if (keymap < 0) {
        *error = std::string("no file for the keymap: ") + std::strerror(errno);
        return nullptr;
    }
    zwp_virtual_keyboard_v1_keymap(made->keyboard, kXkbV1, keymap, sizeof kKeymap);
    // libwayland duplicates a descriptor when it queues the request, so ours can be closed before
    // anything is flushed.
    close(keymap);
    // Requests are only queued until now; the round trip sends them and fails if the compositor
    // answered with a protocol error.
    if (wl_display_roundtrip(made->client.Display()) < 0) {
        *error = "the compositor at " + socketPath + " made no virtual keyboard of the keymap";
        return nullptr;
    }
    return made;
}

VirtualKeyboard::~VirtualKeyboard()
{
    // Either pointer is still null when Connect gave up early. This body runs before the client
    // member is destroyed.
    if (keyboard != nullptr)
        zwp_virtual_keyboard_v1_destroy(keyboard);
    if (manager != nullptr)
        zwp_virtual_keyboard_manager_v1_destroy(manager);
}

bool VirtualKeyboard::Key(std::uint32_t key, std::uint32_t state)
{
    // Time rises by 10 with each event: a first press is stamped 10, its release 20. The key goes
    // out without the XKB offset: kEnter is 28, which the keymap finds as 28 + 8 = 36, <RTRN>.
    zwp_virtual_keyboard_v1_key(keyboard, time += 10, key, state);
    return wl_display_roundtrip(client.Display()) >= 0;
}

bool VirtualKeyboard::Press(std::uint32_t key)
{
    return Key(key, kPressed);
}

bool VirtualKeyboard::Release(std::uint32_t key)
{
    return Key(key, kReleased);
}
