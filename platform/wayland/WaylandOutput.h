#pragma once

#include <cstdint>
#include <string>

struct wl_callback;
struct wl_display;
struct wl_output;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

// One output the compositor announced, with what the scene needs of it: its
// scale (device pixels per surface unit) and its name, for --output and for
// messages. Ready once the compositor has answered everything about it that
// binding it asked for; changed when its scale changes after that.
class CWaylandOutput {
public:
    // xdgOutputs may be null: the name then comes from wl_output itself
    // (version 4), when at all.
    CWaylandOutput(wl_display* display, wl_output* output, std::uint32_t globalName,
                   zxdg_output_manager_v1* xdgOutputs);
    ~CWaylandOutput();
    CWaylandOutput(const CWaylandOutput&) = delete;
    CWaylandOutput& operator=(const CWaylandOutput&) = delete;

    wl_output* Handle() const { return output; }
    std::uint32_t GlobalName() const { return globalName; }
    int Scale() const { return scale; }
    // The compositor's name for it ("HEADLESS-1"), or "output N" when the
    // compositor names none.
    const std::string& Name() const { return name; }
    bool Ready() const { return ready; }
    // Whether the program has been told of it, since it was ready.
    bool Announced() const { return announced; }
    void MarkAnnounced() { announced = true; }
    // True once after each change of scale since it was ready.
    bool TakeChange();

    // The output's events.
    void Scaled(int factor) { pendingScale = factor > 0 ? factor : 1; }
    void Named(const char* text) { name = text; }
    void Done();
    void Answered();

private:
    wl_output* output;
    std::uint32_t globalName;
    zxdg_output_v1* xdgOutput = nullptr;
    // Until the compositor has answered what was asked at binding.
    wl_callback* sync = nullptr;
    int scale = 1;
    int pendingScale = 1;
    std::string name;
    bool ready = false;
    bool announced = false;
    bool changed = false;
};
