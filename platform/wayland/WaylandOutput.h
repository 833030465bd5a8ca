#pragma once

#include <cstdint>
#include <string>

struct wl_output;

// One output the compositor announced, with what the scene needs of it: its
// scale (device pixels per surface unit) and its name for messages.
class CWaylandOutput {
public:
    CWaylandOutput(wl_output* output, std::uint32_t globalName);
    ~CWaylandOutput();
    CWaylandOutput(const CWaylandOutput&) = delete;
    CWaylandOutput& operator=(const CWaylandOutput&) = delete;

    wl_output* Handle() const { return output; }
    std::uint32_t GlobalName() const { return globalName; }
    int Scale() const { return scale; }
    // The compositor's name for it ("HEADLESS-1"), or a number when the
    // compositor names none.
    const std::string& Name() const { return name; }

    // The output's events.
    void Scaled(int factor) { scale = factor > 0 ? factor : 1; }
    void Named(const char* text) { name = text; }

private:
    wl_output* output;
    std::uint32_t globalName;
    int scale = 1;
    std::string name;
};
