// What the layer surfaces take of the desktop's input. On a headless sway
// with two outputs, read on the wire (the program's WAYLAND_DEBUG lines):
// every background surface must have an empty input region before its first
// commit, so that clicks, scrolls and drops go through to what lies above
// it; every overlay surface must keep the whole surface, whose first touch
// ends it. On a headless phoc, which offers no seat at all without
// Xwayland, nothing could end the overlay: one line and status 1, while the
// background shows as anywhere.

#include "ChildProcess.h"
#include "NamedCase.h"
#include "PhocServer.h"
#include "SuppressionCopies.h"
#include "SwaySession.h"
#include "TempDir.h"
#include "UnprivilegedUser.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

namespace {

// One layer surface as the program's requests made it.
struct LayerSurface {
    std::string surface;
    // ZWLR_LAYER_SHELL_V1_LAYER_*: 0 background, 3 overlay.
    int layer = -1;
    // Before the surface's first commit: whether an input region was set,
    // and whether nothing was added to it.
    bool inputRegionSet = false;
    bool inputRegionEmpty = false;
};

// The layer surfaces in WAYLAND_DEBUG's account of the requests sent.
std::vector<LayerSurface> LayerSurfaces(const std::string& trace)
{
    static const std::regex request(R"(-> (\w+)@(\d+)\.(\w+)\((.*)\)$)");
    static const std::regex layerSurface(R"(new id \w+@\d+, wl_surface@(\d+), \w+@\d+, (\d+),)");
    // Regions by id, true while nothing was added; ids come back once freed.
    std::map<std::string, bool> regionEmpty;
    // Per surface: the input region set before its first commit, if any.
    std::map<std::string, std::optional<bool>> inputBeforeCommit;
    std::map<std::string, bool> committed;
    std::vector<LayerSurface> surfaces;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, request))
            continue;
        const std::string object = m[1].str() + "@" + m[2].str();
        const std::string what = m[3];
        const std::string args = m[4];
        std::smatch a;
        if (what == "create_region" && std::regex_search(args, a, std::regex(R"(wl_region@(\d+))")))
            regionEmpty["wl_region@" + a[1].str()] = true;
        else if (m[1] == "wl_region" && (what == "add"))
            regionEmpty[object] = false;
        else if (m[1] == "wl_surface" && what == "set_input_region" && !committed[object]) {
            const auto region = regionEmpty.find(args);
            inputBeforeCommit[object] = region != regionEmpty.end() && region->second;
        } else if (m[1] == "wl_surface" && what == "commit")
            committed[object] = true;
        else if (what == "get_layer_surface" && std::regex_search(args, a, layerSurface))
            surfaces.push_back(
                LayerSurface{"wl_surface@" + a[1].str(), std::stoi(a[2]), false, false});
    }
    for (LayerSurface& surface : surfaces) {
        const std::optional<bool> input = inputBeforeCommit[surface.surface];
        surface.inputRegionSet = input.has_value();
        surface.inputRegionEmpty = input.value_or(false);
    }
    return surfaces;
}

struct LayerCase : NamedCase {
    const char* option;
    int layer;
    // An empty input region, or none set (the whole surface).
    bool emptyInput;
};

class SwayLayerInputGuiTest : public SwaySession,
                              public ::testing::WithParamInterface<LayerCase> {};

TEST_P(SwayLayerInputGuiTest, EveryLayerSurfaceTakesTheInputItsLayerShould)
{
    const LayerCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(AddSecondOutput());
    const std::unique_ptr<ChildProcess> zenthar =
        Run({"env", "WAYLAND_DEBUG=1", program, c.option});
    ASSERT_NE(zenthar, nullptr);
    EXPECT_TRUE(SphereShown(30s, "HEADLESS-1")) << zenthar->Running();
    EXPECT_TRUE(SphereShown(30s, "HEADLESS-2", kSecondWidth, kSecondHeight)) << zenthar->Running();
    ASSERT_TRUE(zenthar->Signal(SIGTERM));
    EXPECT_EQ(zenthar->Wait(10s), 0);

    const std::vector<LayerSurface> surfaces = LayerSurfaces(zenthar->Stderr());
    ASSERT_EQ(surfaces.size(), 2u) << "one layer surface on each output";
    for (const LayerSurface& surface : surfaces) {
        EXPECT_EQ(surface.layer, c.layer) << surface.surface;
        EXPECT_EQ(surface.inputRegionSet, c.emptyInput)
            << surface.surface
            << (c.emptyInput ? ": no input region before its first commit"
                             : ": an input region, where the whole should do");
        EXPECT_EQ(surface.inputRegionEmpty, c.emptyInput)
            << surface.surface << ": its input region is not empty";
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, SwayLayerInputGuiTest,
                         ::testing::Values(LayerCase{{"Background"}, "--background", 0, true},
                                           LayerCase{{"Overlay"}, "--overlay", 3, false}),
                         CaseName());

class PhocGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeUserFolders(folder.Path(), &home, &runtimeDir);
        // The user may not reach the build tree.
        program = home + "/zenthar";
        std::filesystem::copy_file(ZENTHAR_EXECUTABLE, program);
        ASSERT_NO_FATAL_FAILURE(RunAsNobodyUnderRoot({home, runtimeDir}, &asUser));
        std::string error;
        phoc = PhocServer::Start(asUser, home, runtimeDir, &error);
        ASSERT_NE(phoc, nullptr) << error;
    }

    std::unique_ptr<ChildProcess> Run(const std::vector<std::string>& argv)
    {
        ChildProcess::Environment environment{{"XDG_RUNTIME_DIR", runtimeDir},
                                              {"WAYLAND_DISPLAY", phoc->Socket()},
                                              {"WAYLAND_SOCKET", std::nullopt},
                                              {"DISPLAY", std::nullopt},
                                              {"QT_LOGGING_RULES", "zenthar.wayland.debug=true"}};
        CopySuppressionsFor(&environment, folder.Path());
        return ChildProcess::Start(AsUserAtHome(asUser, home, argv), environment);
    }

    TempDir folder{"zenthar-phoc"};
    std::string home;
    std::string runtimeDir;
    std::string program;
    std::vector<std::string> asUser;
    std::unique_ptr<PhocServer> phoc;
};

// Without Xwayland headless phoc makes no seat: nothing could end the
// overlay there.
TEST_F(PhocGuiTest, WithNoSeatOverlayGivesOneLineAndStatusOne)
{
    const std::unique_ptr<ChildProcess> zenthar = Run({program, "--overlay"});
    ASSERT_NE(zenthar, nullptr);
    EXPECT_EQ(zenthar->Wait(10s), 1);
    EXPECT_EQ(zenthar->Stderr(),
              "zenthar: --overlay ends at the first key, button or touch, and this Wayland "
              "compositor has no seat (wl_seat) to give one\n");
}

// Background mode needs no seat: the scene shows there all the same.
TEST_F(PhocGuiTest, WithNoSeatBackgroundShowsFrames)
{
    const std::unique_ptr<ChildProcess> zenthar = Run({program, "--background"});
    ASSERT_NE(zenthar, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (zenthar->Running() && zenthar->Stderr().find(": frame shown\n") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    EXPECT_NE(zenthar->Stderr().find(": frame shown\n"), std::string::npos) << zenthar->Stderr();
    ASSERT_TRUE(zenthar->Signal(SIGTERM));
    EXPECT_EQ(zenthar->Wait(10s), 0) << zenthar->Stderr();
}

} // namespace
