// One whole animation cycle of a fresh demo scene on a real headless Mesa
// context, rendered frame by frame and compared frame with frame: which quad
// leaves or comes back in which frame, with which motion, and what every loose
// quad does in between. Frame numbers are counted from the scene's first frame.

#include "GLTestContext.h"
#include "Matrix4.h"
#include "RegistryProbe.h"
#include "SceneMatrices.h"
#include "SceneSnapshot.h"
#include "cgl/GL.h"
#include "demoscene/GLDemoScene.h"
#include "demoscene/GLTexMotion.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Event {
    int frame;
    std::size_t list;
};

bool SameOrbit(const OrbParams& a, const OrbParams& b)
{
    return a.speed == b.speed && a.angles.x == b.angles.x && a.angles.y == b.angles.y;
}

// The sphere's polar axis after a frame whose master angles are given.
std::array<double, 3> PolarAxis(const AnglePair& angles)
{
    return OrbitRotation(angles.x, angles.y).TurnDirection(0, 1, 0);
}

std::array<double, 3> UnitDifference(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    std::array<double, 3> d{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& c : d)
        c /= length;
    return d;
}

// Runs a fresh scene, one Render per frame, through a whole cycle and into
// the first detach of the next, and checks from the lists and the registries
// what changes in which frame.
class DemoSceneTimelineGLTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60, 1, 1, 15);
        glMatrixMode(GL_MODELVIEW);
        scene.Create();
    }

    // Compares two consecutive frames; records detaches and re-attaches and
    // fails on any other change of control.
    void Compare(int frame, const SceneSnapshot& before, const SceneSnapshot& after)
    {
        int reattachesThisFrame = 0;
        for (std::size_t k = 0; k < after.lists.size(); ++k) {
            const ListSnapshot& was = before.lists[k];
            const ListSnapshot& is = after.lists[k];
            ASSERT_TRUE(is.kind == ListSnapshot::Orbit || is.kind == ListSnapshot::Loose)
                << "frame " << frame << " list " << k;
            ASSERT_EQ(is.refCount, 1) << "frame " << frame << " list " << k;
            // Attached quads turn with the master.
            if (is.kind == ListSnapshot::Orbit) {
                ASSERT_TRUE(SameOrbit(is.orbit, after.master))
                    << "frame " << frame << " list " << k;
            }

            const bool changed = was.kind != is.kind || was.control != is.control;
            if (!changed) {
                if (is.kind == ListSnapshot::Loose)
                    CheckLooseStep(frame, k, was.loose, is.loose);
                continue;
            }
            if (was.kind == ListSnapshot::Orbit && is.kind == ListSnapshot::Loose) {
                detaches.push_back({frame, k});
                CheckDetached(frame, k, before, after);
            } else if (was.kind == ListSnapshot::Loose && is.kind == ListSnapshot::Orbit) {
                reattaches.push_back({frame, k});
                ++reattachesThisFrame;
            } else {
                ADD_FAILURE() << "frame " << frame << " list " << k << " changed from kind "
                              << was.kind << " to " << is.kind;
            }
        }
        EXPECT_LE(reattachesThisFrame, 1) << "frame " << frame;
    }

    // A loose quad keeps its frozen orbit, pivot, direction and list, and
    // moves by its step every frame.
    static void CheckLooseStep(int frame, std::size_t k, const LooseOrbParams& was,
                               const LooseOrbParams& is)
    {
        EXPECT_EQ(is.homeAngles.x, was.homeAngles.x) << "frame " << frame << " list " << k;
        EXPECT_EQ(is.homeAngles.y, was.homeAngles.y) << "frame " << frame << " list " << k;
        EXPECT_EQ(is.homeSpeed, was.homeSpeed);
        EXPECT_EQ(is.pivot.x, was.pivot.x);
        EXPECT_EQ(is.direction.x, was.direction.x);
        EXPECT_EQ(is.list, was.list);
        // This frame's Apply used the step the motion had before Animate.
        EXPECT_EQ(is.travelled, was.travelled + was.step) << "frame " << frame << " list " << k;
        EXPECT_EQ(std::abs(is.spinSpeed), 5);
        EXPECT_EQ(std::abs(is.step), 0.07);
    }

    void CheckDetached(int frame, std::size_t k, const SceneSnapshot& before,
                       const SceneSnapshot& after)
    {
        const LooseOrbParams& p = after.lists[k].loose;
        const std::string where = "frame " + std::to_string(frame) + " list " + std::to_string(k);
        // The quad leaves with the orbit it had in this frame, the master's.
        EXPECT_TRUE(SameOrbit(OrbParams(p.homeSpeed, p.homeAngles), after.master)) << where;
        EXPECT_EQ(p.spinSpeed, 5) << where;
        EXPECT_EQ(p.spinAngles.x, 0) << where;
        EXPECT_EQ(p.spinAngles.y, 0) << where;
        EXPECT_EQ(p.step, 0.07) << where;
        EXPECT_EQ(p.travelled, 0.0) << where;
        EXPECT_EQ(p.list, &scene.GetLists()[k]) << where;
        const CGLVector& pivot = scene.GetPivots()[k];
        EXPECT_TRUE(p.pivot.x == pivot.x && p.pivot.y == pivot.y && p.pivot.z == pivot.z) << where;

        // It flies where the pole moved since the previous frame.
        const std::array<double, 3> previousAxis =
            frame == 1 ? std::array<double, 3>{0, 1, 0} : PolarAxis(before.master.angles);
        const auto movement = UnitDifference(PolarAxis(after.master.angles), previousAxis);
        EXPECT_NEAR(p.direction.x, movement[0], 1e-4) << where;
        EXPECT_NEAR(p.direction.y, movement[1], 1e-4) << where;
        EXPECT_NEAR(p.direction.z, movement[2], 1e-4) << where;

        // And it is the attached quad whose turned normal lies nearest that way.
        const Matrix4 rotation = OrbitRotation(after.master.angles.x, after.master.angles.y);
        double nearest = 1e9;
        double chosen = 1e9;
        for (std::size_t j = 0; j < before.lists.size(); ++j) {
            if (before.lists[j].kind != ListSnapshot::Orbit)
                continue;
            const CGLVector& n = scene.GetLists()[j].GetNormal();
            const auto turned = rotation.TurnDirection(n.x, n.y, n.z);
            const double d = std::sqrt(std::pow(p.direction.x - turned[0], 2) +
                                       std::pow(p.direction.y - turned[1], 2) +
                                       std::pow(p.direction.z - turned[2], 2));
            nearest = std::min(nearest, d);
            if (j == k)
                chosen = d;
        }
        EXPECT_LE(chosen, nearest + 1e-5) << where;
    }

    CGLDemoScene scene;
    std::vector<Event> detaches;
    std::vector<Event> reattaches;
};

TEST_F(DemoSceneTimelineGLTest, OneWholeCycleFrameByFrame)
{
    const auto started = std::chrono::steady_clock::now();
    constexpr int kTurnFrame = 1072;
    std::vector<SceneSnapshot> frames; // frames[n]: after the n-th Render
    frames.push_back(TakeSnapshot(scene));
    int lastReattach = 0;
    for (int frame = 1; frame <= 2400; ++frame) {
        const std::size_t detachesBefore = detaches.size();
        scene.Render();
        frames.push_back(TakeSnapshot(scene));
        Compare(frame, frames[frame - 1], frames[frame]);
        if (HasFatalFailure())
            return;
        if (reattaches.size() == 98 && lastReattach == 0) {
            lastReattach = frame;
            // The cycle is over: the loose class's live array is empty, and
            // no finished entry is left.
            const MotionControlArray* live = FindLive(ClassKey<CGLOrbMotionLoose>());
            ASSERT_NE(live, nullptr);
            EXPECT_TRUE(live->empty());
            EXPECT_EQ(FinishedSize<CGLOrbMotionLoose>(), 0u);
        }
        if (lastReattach != 0 && detaches.size() > detachesBefore)
            break;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    std::cout << "[ timeline ] " << frames.size() - 1 << " frames in " << elapsed.count()
              << " ms; detaches " << detaches.size();
    if (!detaches.empty())
        std::cout << " (first " << detaches.front().frame << ", last " << detaches.back().frame
                  << ")";
    std::cout << "; re-attaches " << reattaches.size();
    if (!reattaches.empty())
        std::cout << " (first " << reattaches.front().frame << ", last " << reattaches.back().frame
                  << ")";
    std::cout << std::endl;

    ASSERT_NE(lastReattach, 0) << "the cycle never ended";
    // Detaching: frames 52, 62, ..., 1022, each quad once.
    ASSERT_EQ(detaches.size(), 99u);
    std::vector<bool> seen(98, false);
    for (std::size_t i = 0; i < 98; ++i) {
        EXPECT_EQ(detaches[i].frame, 52 + 10 * static_cast<int>(i)) << "detach " << i;
        EXPECT_FALSE(seen[detaches[i].list]) << "list " << detaches[i].list;
        seen[detaches[i].list] = true;
    }

    // States by frame.
    EXPECT_EQ(frames[1].state, CGLDemoScene::Wait);
    EXPECT_EQ(frames[2].state, CGLDemoScene::Detaching);
    EXPECT_EQ(frames[1031].state, CGLDemoScene::Detaching);
    EXPECT_EQ(frames[1032].state, CGLDemoScene::Outbound);
    EXPECT_EQ(frames[kTurnFrame - 1].state, CGLDemoScene::Outbound);
    EXPECT_EQ(frames[kTurnFrame].state, CGLDemoScene::Returning);

    // The turn: the master and every loose motion reverse in the same frame.
    EXPECT_EQ(frames[kTurnFrame - 1].master.speed, -1);
    EXPECT_EQ(frames[kTurnFrame].master.speed, 1);
    for (std::size_t k = 0; k < 98; ++k) {
        EXPECT_EQ(frames[kTurnFrame - 1].lists[k].loose.step, 0.07) << k;
        EXPECT_EQ(frames[kTurnFrame].lists[k].loose.step, -0.07) << k;
        EXPECT_EQ(frames[kTurnFrame].lists[k].loose.spinSpeed, -5) << k;
    }

    // Returning: one quad per frame, the last to leave first, each in the
    // frame in which its way home ends.
    ASSERT_EQ(reattaches.size(), 98u);
    for (std::size_t i = 0; i < 98; ++i) {
        const Event& out = detaches[97 - i];
        const Event& back = reattaches[i];
        EXPECT_EQ(back.list, out.list) << "re-attach " << i;
        // Home in the frame whose step leaves at most one step to go: the
        // last or the next-to-last step back, as the doubles round.
        const int stepsOut = kTurnFrame - out.frame;
        const int stepsHome = back.frame - kTurnFrame;
        EXPECT_TRUE(stepsHome == stepsOut || stepsHome == stepsOut - 1)
            << "re-attach " << i << ": " << stepsHome << " steps back after " << stepsOut << " out";
        const LooseOrbParams& lastLoose = frames[back.frame - 1].lists[back.list].loose;
        EXPECT_GT(lastLoose.travelled, 0.07) << "re-attach " << i;
        EXPECT_LE(lastLoose.travelled + lastLoose.step, 0.07) << "re-attach " << i;
        if (i > 0) {
            EXPECT_GT(back.frame, reattaches[i - 1].frame);
        }
        // It takes the master's speed and angles of that frame.
        const ListSnapshot& list = frames[back.frame].lists[back.list];
        EXPECT_TRUE(SameOrbit(list.orbit, frames[back.frame].master)) << "re-attach " << i;
    }
    for (int frame = kTurnFrame; frame < lastReattach; ++frame)
        ASSERT_EQ(frames[frame].state, CGLDemoScene::Returning) << "frame " << frame;

    // The next cycle: wait, then the first detach 51 frames after the last
    // re-attach, with the sphere now turning the other way.
    EXPECT_EQ(lastReattach, reattaches.back().frame);
    EXPECT_EQ(frames[lastReattach].state, CGLDemoScene::Wait);
    EXPECT_EQ(frames[lastReattach + 1].state, CGLDemoScene::Detaching);
    EXPECT_EQ(frames[lastReattach].master.speed, 1);
    for (const ListSnapshot& list : frames[lastReattach].lists) {
        EXPECT_EQ(list.kind, ListSnapshot::Orbit);
        EXPECT_TRUE(SameOrbit(list.orbit, frames[lastReattach].master));
    }
    const Event& next = detaches[98];
    EXPECT_EQ(next.frame, lastReattach + 51);
    EXPECT_EQ(frames[next.frame].lists[next.list].loose.homeSpeed, 1);

    // The panel is hidden all along, so its motion has not moved.
    const auto* panel = static_cast<const CGLTexMotion*>(scene.GetMessageList().GetMotionControl());
    EXPECT_EQ(panel->GetParams().position, 0.0);
    EXPECT_EQ(panel->GetParams().step, 0.1);
}

} // namespace
