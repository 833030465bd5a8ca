#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testcompositor {
class World;
} // namespace testcompositor

// What the compositor saw on one output from its coming on.
struct OutputRecord {
    // Unique in the compositor: an output added again under the same name
    // gets a record of its own.
    int id = 0;
    std::string name;
    int width = 0;
    int height = 0;
    // Its global is announced (not yet removed).
    bool present = false;
    // Layer surfaces asked for on it, and those of them not yet destroyed.
    int surfacesMade = 0;
    int surfacesLive = 0;
    // Commits of a new buffer on its layer surfaces while open (configured,
    // not closed), and the pixels that are not black in the last of them.
    int frames = 0;
    int litPixels = 0;
    // Times a client let go of its wl_output while a layer surface it made
    // on that output still lived.
    int releasedUnderSurface = 0;
    // Buffers whose pixels changed while the compositor held them: from
    // their commit until it released them, as it does only at the commit of
    // another buffer.
    int changedWhileHeld = 0;
};

// One committed buffer's picture, as the compositor would show it.
struct CommittedPicture {
    int width = 0;
    int height = 0;
    // 0xXXRRGGBB, top row first.
    std::vector<std::uint32_t> pixels;
};

// No colour: the alpha byte is never set in Picture()'s words.
constexpr std::uint32_t kUndecidedPixel = 0xFF000000;

// The compositor's whole account, copied at one moment.
struct CompositorRecord {
    // Every output ever added, in the order added.
    std::vector<OutputRecord> outputs;
    // Each protocol error sent to a client, as "interface: code: message".
    std::vector<std::string> protocolErrors;
    int clientsConnected = 0;
    int clientsGone = 0;

    // The record of the output with that id, else an empty one.
    OutputRecord OutputById(int id) const;
    int TotalFrames() const;
    int SurfacesLive() const;
};

// How an output goes.
enum class OutputRemoval {
    // Its layer surfaces get closed, then its global is removed, as real
    // compositors do it.
    ClosedFirst,
    // Only its global is removed: the client has to see to its surfaces.
    GlobalOnly,
};

// A small Wayland compositor in the test's process, for the tests only: it
// offers what background mode binds (wl_compositor 4, wl_shm 1, wl_output 4,
// zxdg_output_manager_v1 3, zwlr_layer_shell_v1 4) and a seat with no input
// devices (wl_seat 7), which overlay mode needs to start; shows nothing,
// and keeps an account of what its clients do on each output. Outputs come,
// go and lose their surfaces on the test's command. Its loop runs on a
// thread of its own, where every command runs too; stopped on destruction.
class TestCompositor {
public:
    // Listens on a socket in runtimeDir (the client's XDG_RUNTIME_DIR).
    // Null, with the reason in *error, when that fails.
    static std::unique_ptr<TestCompositor> Start(const std::string& runtimeDir, std::string* error);
    ~TestCompositor();
    TestCompositor(const TestCompositor&) = delete;
    TestCompositor& operator=(const TestCompositor&) = delete;

    // The WAYLAND_DISPLAY name of its socket in the runtime directory.
    const std::string& Socket() const { return socket; }

    // A new output global of width x height pixels at scale 1; its id.
    int AddOutput(const std::string& name, int width, int height);
    // The present output of that name goes; false when there is none.
    bool RemoveOutput(const std::string& name, OutputRemoval how = OutputRemoval::ClosedFirst);
    // Adds an output and removes it again before its clients can answer:
    // they learn of both at once. Its id.
    int AddAndRemoveOutput(const std::string& name, int width, int height);
    // The output of that name, present now or added later, goes as soon as
    // it has sent the first configure to a layer surface on it, while the client is still
    // making that surface.
    void RemoveOnFirstConfigure(const std::string& name, OutputRemoval how);
    // The same, but only that surface is closed and the output stays.
    void CloseOnFirstConfigure(const std::string& name);
    // Closes the open layer surfaces on the present output of that name and
    // keeps the output; how many it closed.
    int CloseSurfaces(const std::string& name);
    // The present output of that name takes a new size, as a mode change
    // would give it, and configures its layer surfaces anew; false when
    // there is none.
    bool ResizeOutput(const std::string& name, int width, int height);
    // What the open layer surface last made on the present output of that
    // name shows, as its last buffer and the damage of each commit leave
    // it, in 0x00RRGGBB words; empty when there is none or it has shown
    // nothing yet. A pixel the last buffer has otherwise than where the
    // damage left it is kUndecidedPixel: a compositor that repaints only
    // damage shows one colour there, one that takes the whole buffer the
    // other.
    CommittedPicture Picture(const std::string& name);
    // Keeps the pictures of the first count buffers committed on layer
    // surfaces on outputs of that name from now on, and hands them out.
    void KeepPictures(const std::string& name, int count);
    std::vector<CommittedPicture> Pictures(const std::string& name);

    CompositorRecord Record();
    // Polls the record until condition holds or timeout passes; whether it
    // held.
    bool WaitUntil(const std::function<bool(const CompositorRecord&)>& condition,
                   std::chrono::milliseconds timeout);

private:
    TestCompositor() = default;
    void Loop();
    // Runs task on the compositor's thread and waits for it.
    void Call(const std::function<void(testcompositor::World&)>& task);

    struct Shared;
    std::string socketPath;
    std::string socket;
    std::unique_ptr<Shared> shared;
};
