#pragma once

#include <string>

struct wl_display;
struct wl_interface;
struct wl_registry;
struct wl_seat;

// A connection of the test's own to a compositor with its first seat and
// one manager global bound: what a virtual input device is made from. The
// device destroys its manager (some managers have a destroy request of
// their own) before this goes.
class SeatClient {
public:
    SeatClient() = default;
    ~SeatClient();
    SeatClient(const SeatClient&) = delete;
    SeatClient& operator=(const SeatClient&) = delete;

    // False, with the reason in *error, when the compositor at socketPath
    // (the socket's full path) cannot be reached or has no seat or no
    // manager of that interface; devices names them in that reason.
    bool Connect(const std::string& socketPath, const wl_interface& managerInterface,
                 const std::string& devices, std::string* error);
    // The manager bound at version 1, as the devices' protocols have it.
    void* Manager() const { return manager; }
    wl_seat* Seat() const { return seat; }
    wl_display* Display() const { return display; }

    // The registry's side.
    void Announced(unsigned name, const char* interface);

private:
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    const wl_interface* wanted = nullptr;
    void* manager = nullptr;
};
