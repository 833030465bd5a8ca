#pragma once

#include <cstdint>

struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_touch;

// One seat's keyboard, pointer and touch, watched for the first sign of a
// person: a key pressed (not one already held when the keys came to us), a
// button, a touch, or the pointer moved more than kMotionSlack surface units
// from where it came in. Hides the pointer over our surfaces.
class CWaylandSeat {
public:
    static constexpr double kMotionSlack = 10.0;

    explicit CWaylandSeat(wl_seat* seat);
    ~CWaylandSeat();
    CWaylandSeat(const CWaylandSeat&) = delete;
    CWaylandSeat& operator=(const CWaylandSeat&) = delete;

    bool Touched() const { return touched; }

    // The seat's and its devices' events.
    void Capabilities(std::uint32_t capabilities);
    void Touch() { touched = true; }
    void PointerEntered(wl_pointer* from, std::uint32_t serial, double x, double y);
    void PointerMoved(double x, double y);

private:
    wl_seat* seat;
    wl_keyboard* keyboard = nullptr;
    wl_pointer* pointer = nullptr;
    wl_touch* touch = nullptr;
    bool entered = false;
    double enteredX = 0;
    double enteredY = 0;
    bool touched = false;
};
