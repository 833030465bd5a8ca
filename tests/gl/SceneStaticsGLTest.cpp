// Two demo scenes in one process, each with values of its own for what
// scenes keep process-wide and drawn in turn, as background mode draws one
// per output: each must go through the very frames a scene alone in its
// process goes through, its GL state set up once, and destroy cleanly.
// Sharing the values instead has the scenes step one countdown twice a
// round and take each other's loose quads back.

#include "GLTestContext.h"
#include "SceneSnapshot.h"
#include "demoscene/GLDemoScene.h"
#include "demoscene/SceneStatics.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A little more than one whole cycle: every quad leaves and comes back.
constexpr int kFrames = 2200;

class CountedScene : public CGLDemoScene {
public:
    void InitGLState() override
    {
        ++initialised;
        CGLDemoScene::InitGLState();
    }

    int initialised = 0;
};

// What one frame left of a scene, as text: state, the master's orbit, and
// each list's kind and motion (pointers left out, which differ by scene).
std::string Frame(const CGLDemoScene& scene)
{
    const SceneSnapshot snapshot = TakeSnapshot(scene);
    std::ostringstream text;
    const auto orbit = [&](const OrbParams& params) {
        text << params.speed << '@' << params.angles.x << ',' << params.angles.y;
    };
    text << "state " << snapshot.state << " master ";
    orbit(snapshot.master);
    for (const ListSnapshot& list : snapshot.lists) {
        text << " | " << list.kind << ' ' << list.refCount << ' ';
        if (list.kind == ListSnapshot::Orbit)
            orbit(list.orbit);
        else if (list.kind == ListSnapshot::Loose)
            text << list.loose.travelled << ' ' << list.loose.spinAngles.x << ','
                 << list.loose.spinAngles.y << ' ' << list.loose.homeAngles.x << ','
                 << list.loose.homeAngles.y;
    }
    return text.str();
}

struct OwnScene {
    CSceneStatics statics;
    std::unique_ptr<CountedScene> scene;

    OwnScene()
    {
        const CSceneStatics::Scope scope(&statics);
        scene = std::make_unique<CountedScene>();
        scene->Create();
    }

    std::string Render()
    {
        const CSceneStatics::Scope scope(&statics);
        scene->Render();
        return Frame(*scene);
    }

    ~OwnScene()
    {
        const CSceneStatics::Scope scope(&statics);
        scene.reset();
    }
};

class SceneStaticsGLTest : public GLTest {};

TEST_F(SceneStaticsGLTest, ScenesDrawnInTurnEachGoThroughTheFramesOfASceneAlone)
{
    std::vector<std::string> alone;
    {
        OwnScene scene;
        for (int frame = 0; frame < kFrames; ++frame)
            alone.push_back(scene.Render());
        EXPECT_EQ(scene.scene->initialised, 1);
    }

    OwnScene first;
    OwnScene second;
    for (int frame = 0; frame < kFrames; ++frame) {
        ASSERT_EQ(first.Render(), alone[frame]) << "first scene, frame " << frame;
        ASSERT_EQ(second.Render(), alone[frame]) << "second scene, frame " << frame;
    }
    EXPECT_EQ(first.scene->initialised, 1);
    EXPECT_EQ(second.scene->initialised, 1);
}

} // namespace
