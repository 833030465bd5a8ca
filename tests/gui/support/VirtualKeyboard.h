#pragma once

#include "SeatClient.h"

#include <cstdint>
#include <memory>
#include <string>

struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

// A keyboard of the test's own on a compositor that has none, whose keys
// are pressed and let go one at a time: a key can be held down across
// whatever the test does meanwhile, as a person holds one. Its keymap has
// only the keys the tests use.
class VirtualKeyboard {
public:
    // Linux input event codes (KEY_ENTER, KEY_A) of the keys it has.
    static constexpr std::uint32_t kEnter = 28;
    static constexpr std::uint32_t kA = 30;

    // Null, with the reason in *error, when the compositor at socketPath
    // (the socket's full path) cannot be reached or makes no virtual
    // keyboards.
    static std::unique_ptr<VirtualKeyboard> Connect(const std::string& socketPath,
                                                    std::string* error);
    ~VirtualKeyboard();
    VirtualKeyboard(const VirtualKeyboard&) = delete;
    VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

    // Each waits until the compositor has taken the request in; false when
    // the connection failed.
    bool Press(std::uint32_t key);
    bool Release(std::uint32_t key);

private:
    VirtualKeyboard() = default;
    bool Key(std::uint32_t key, std::uint32_t state);

    SeatClient client;
    zwp_virtual_keyboard_manager_v1* manager = nullptr;
    zwp_virtual_keyboard_v1* keyboard = nullptr;
    std::uint32_t time = 0;
};
