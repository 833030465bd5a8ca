#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// What the program is asked to do when it goes on past the command line.
struct ProgramOptions {
    enum class Target {
        // A window of its own, with menu and status bar.
        Window,
        // Screensaver mode in the window XSCREENSAVER_WINDOW names, else the
        // root window.
        Root,
        // Screensaver mode in the window windowId.
        WindowId,
        // The scene as the background of every output of a Wayland
        // compositor with the layer shell.
        Background,
        // The scene over everything on every output of such a compositor,
        // until the first touch of a key or the pointer.
        Overlay,
    };
    Target target = Target::Window;
    unsigned long windowId = 0;
    // The message panel from the first frame: no keys reach a screensaver.
    bool message = false;
    // Full screen from the start, in window mode.
    bool fullScreen = false;
    // The view's timer period in ms (--delay, given in microseconds); none:
    // the view's own.
    std::optional<unsigned> framePeriod;
    // The frame rate and load over the scene.
    bool fps = false;
    // The outputs a background or overlay goes on, by name; empty: all.
    std::vector<std::string> outputs;
};

// The view's timer period in ms for a delay in microseconds: the nearest
// (halves up), but at least 1.
unsigned FramePeriod(int delay);

// --help and --version answer on out and end the program; the other options
// (each as --help lists it) go into *options (when not null): --window-id
// wins over --root, --background and --overlay go with neither nor with each
// other, --output only with one of them, and the last delay counts. Anything
// else, a malformed id or a delay that is not a plain decimal number from 0
// to 10000000 is one line on err and status 2. args leaves out the program
// name. nullopt: go on.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                     std::ostream& err, ProgramOptions* options = nullptr);
// The same for a main's own arguments, answering on standard output and
// standard error.
std::optional<int> AnswerCommandLine(int argc, char** argv, ProgramOptions* options);
