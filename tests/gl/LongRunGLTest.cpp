// Ten whole animation cycles of the demo scene, frame by frame on a small
// viewport, as the view would run them for minutes. Cycles are observed, not
// computed: the frames in which quads come loose, the master reverses and
// quads re-attach. At the end of every cycle the registries must hold exactly
// the scene's controls, and every cycle must run as the first one did.

#include "GLTestContext.h"
#include "RegistryProbe.h"
#include "cgl/GL.h"
#include "demoscene/GLDemoScene.h"
#include "demoscene/GLOrbMotionLoose.h"
#include "demoscene/GLTexMotion.h"

#include <chrono>
#include <iostream>
#include <typeinfo>
#include <vector>

namespace {

constexpr int kCycles = 10;
constexpr int kViewportSide = 16;
// Frames allowed for the first cycle to end, far more than it needs; later
// cycles get twelve times as many frames as the first one took.
constexpr int kFirstCycleBound = 20000;

// One cycle's events, in frames counted from its first detach.
struct Cycle {
    int firstDetach = 0; // absolute frame
    int end = 0;         // absolute frame of the last re-attach
    std::vector<int> detaches;
    std::vector<int> reattaches;
    int reverse = -1;
    std::vector<int> timesDetached; // per list
};

bool IsLoose(const CGLList& list)
{
    const CGLMotionControl* control = list.GetMotionControl();
    return control != nullptr && typeid(*control) == typeid(CGLOrbMotionLoose);
}

class LongRunGLTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        glViewport(0, 0, kViewportSide, kViewportSide);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60, 1, 1, 15);
        glMatrixMode(GL_MODELVIEW);
        scene.Create();
    }

    // Between cycles every quad is back on an orbit of its own: the live
    // registry holds exactly the scene's controls, each once and referenced
    // once, nothing is loose and nothing is left finished.
    void CheckRegistries(int cycle)
    {
        SCOPED_TRACE("end of cycle " + std::to_string(cycle));
        const MotionControlArray* loose = FindLive(ClassKey<CGLOrbMotionLoose>());
        ASSERT_NE(loose, nullptr);
        EXPECT_TRUE(loose->empty()) << loose->size() << " loose controls still live";
        EXPECT_EQ(FinishedSize<CGLOrbMotionLoose>(), 0u);
        EXPECT_EQ(FinishedSize<CGLOrbMotion>(), 0u);
        EXPECT_EQ(FinishedSize<CGLTexMotion>(), 0u);

        const MotionControlArray* orbits = FindLive(ClassKey<CGLOrbMotion>());
        ASSERT_NE(orbits, nullptr);
        EXPECT_EQ(orbits->size(), scene.GetLists().size());
        for (std::size_t k = 0; k < scene.GetLists().size(); ++k) {
            const CGLMotionControl* control = scene.GetLists()[k].GetMotionControl();
            ASSERT_NE(control, nullptr) << "list " << k;
            EXPECT_TRUE(typeid(*control) == typeid(CGLOrbMotion)) << "list " << k;
            EXPECT_EQ(Occurrences(orbits, control), 1) << "list " << k;
            EXPECT_EQ(control->RefCount(), 1) << "list " << k;
        }
        const CGLMotionControl* panel = scene.GetMessageList().GetMotionControl();
        EXPECT_EQ(LiveSize<CGLTexMotion>(), 1u);
        EXPECT_EQ(Occurrences(FindLive(ClassKey<CGLTexMotion>()), panel), 1);
    }

    CGLDemoScene scene;
};

TEST_F(LongRunGLTest, TenCyclesEndCleanAndRunAlike)
{
    const auto started = std::chrono::steady_clock::now();
    const std::size_t quads = scene.GetLists().size();
    std::vector<bool> wasLoose(quads, false);
    int previousSpeed = scene.GetMasterMotion()->GetParams().speed;
    std::vector<Cycle> cycles;
    bool inCycle = false;
    int frame = 0;
    // Ends with the first detach after the last cycle, which shows how that
    // cycle's successor starts. The bound only stops a scene that never ends
    // a cycle.
    int limit = kFirstCycleBound;

    while (static_cast<int>(cycles.size()) <= kCycles && frame < limit) {
        scene.Render();
        ++frame;
        int looseNow = 0;
        for (std::size_t k = 0; k < quads; ++k) {
            const bool loose = IsLoose(scene.GetLists()[k]);
            looseNow += loose ? 1 : 0;
            if (loose == wasLoose[k])
                continue;
            wasLoose[k] = loose;
            if (loose && !inCycle) {
                if (static_cast<int>(cycles.size()) == kCycles) {
                    cycles.push_back({frame, 0, {}, {}, -1, {}});
                    break;
                }
                inCycle = true;
                cycles.push_back({frame, 0, {}, {}, -1, std::vector<int>(quads, 0)});
            }
            ASSERT_TRUE(inCycle) << "frame " << frame << ": list " << k
                                 << " changed between cycles";
            Cycle& cycle = cycles.back();
            if (loose) {
                cycle.detaches.push_back(frame - cycle.firstDetach);
                ++cycle.timesDetached[k];
            } else {
                cycle.reattaches.push_back(frame - cycle.firstDetach);
            }
        }
        if (static_cast<int>(cycles.size()) > kCycles)
            break;

        const int speed = scene.GetMasterMotion()->GetParams().speed;
        if (speed != previousSpeed) {
            ASSERT_TRUE(inCycle) << "frame " << frame << ": the master reversed between cycles";
            EXPECT_EQ(cycles.back().reverse, -1) << "frame " << frame << ": a second reversal";
            cycles.back().reverse = frame - cycles.back().firstDetach;
            previousSpeed = speed;
        }

        if (inCycle && looseNow == 0 && !cycles.back().reattaches.empty()) {
            inCycle = false;
            cycles.back().end = frame;
            if (cycles.size() == 1)
                limit = (kCycles + 2) * (frame + 1);
            CheckRegistries(static_cast<int>(cycles.size()));
            if (HasFatalFailure())
                return;
        }
    }

    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    std::cout << "[ long run ] " << frame << " frames at " << kViewportSide << " x "
              << kViewportSide << " in " << elapsed.count() << " ms; cycles ended at";
    for (const Cycle& cycle : cycles)
        if (cycle.end != 0)
            std::cout << ' ' << cycle.end;
    std::cout << std::endl;

    ASSERT_EQ(static_cast<int>(cycles.size()), kCycles + 1)
        << "only " << cycles.size() << " cycles began within " << frame << " frames";
    const Cycle& first = cycles.front();
    EXPECT_EQ(first.detaches.size(), quads);
    EXPECT_EQ(first.reattaches.size(), quads);
    EXPECT_GT(first.reverse, first.detaches.back());
    EXPECT_LT(first.reverse, first.reattaches.front());
    for (int c = 0; c < kCycles; ++c) {
        const Cycle& cycle = cycles[static_cast<std::size_t>(c)];
        SCOPED_TRACE("cycle " + std::to_string(c + 1));
        EXPECT_EQ(cycle.timesDetached, std::vector<int>(quads, 1)) << "each quad leaves once";
        EXPECT_EQ(cycle.detaches, first.detaches);
        EXPECT_EQ(cycle.reverse, first.reverse);
        EXPECT_EQ(cycle.reattaches, first.reattaches);
        EXPECT_EQ(cycle.end - cycle.firstDetach, first.end - first.firstDetach);
        // The pause before the next cycle's first detach never drifts.
        const Cycle& next = cycles[static_cast<std::size_t>(c) + 1];
        EXPECT_EQ(next.firstDetach - cycle.end, cycles[1].firstDetach - first.end);
    }
}

} // namespace
