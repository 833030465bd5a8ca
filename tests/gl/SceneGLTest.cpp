// The scene framework on a real headless Mesa context: the order of a frame's
// hooks and list draws, logged by a scene and controls of the test's own, and
// the references a scene holds. The first frame of the process, which alone
// sets up OpenGL state, is checked in a death test's fresh child.

#include "DeathGLTest.h"
#include "GLTestContext.h"
#include "RecordingControl.h"
#include "cgl/GLList.h"
#include "cgl/GLScene.h"

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A scene whose hooks and list draws all write into one log.
class RecordingScene : public CGLScene {
public:
    RecordingScene(std::vector<std::string>* log, int listCount) : log(log), listCount(listCount) {}

    void Create() override
    {
        for (int i = 0; i < listCount; ++i) {
            CGLList list(new RecordingControl("Draw" + std::to_string(i), log));
            list.BeginList();
            list.EndList();
            lists.push_back(list);
            pivots.push_back(CGLVector(i, 0, 0));
        }
    }
    void InitGLState() override { log->push_back("Init"); }
    void BeginFrame() override { log->push_back("Begin"); }
    void Animate() override
    {
        log->push_back("Animate");
        if (onAnimate)
            onAnimate(*this);
    }

    std::vector<CGLList>& Lists() { return lists; }
    std::function<void(RecordingScene&)> onAnimate;

private:
    std::vector<std::string>* log;
    int listCount;
};

std::string Join(const std::vector<std::string>& log)
{
    std::string text;
    for (const std::string& entry : log)
        text += entry + " ";
    return text;
}

using SceneFreshProcessGLTest = DeathGLTest;

// InitGLState belongs to the first Render of the process, whichever scene
// gets it. The child is a fresh process; it writes its log for the parent
// to match.
TEST_F(SceneFreshProcessGLTest, OnlyTheFirstRenderOfTheProcessInitialises)
{
    EXPECT_EXIT(
        {
            std::vector<std::string> log;
            RecordingScene empty(&log, 0);
            empty.Create();
            empty.Render();
            log.push_back("|");
            empty.Render();
            log.push_back("|");
            RecordingScene later(&log, 2);
            later.Create();
            later.Render();
            std::cerr << "log: " << Join(log) << std::endl;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "log: Init Begin Animate \\| Begin Animate \\| Begin Draw0 Draw1 Animate \n");
}

// Every test here starts after the process's first frame, so that
// InitGLState is out of the way.
class SceneGLTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        std::vector<std::string> ignored;
        RecordingScene(&ignored, 0).Render();
    }

    std::vector<std::string> log;
};

TEST_F(SceneGLTest, FrameIsBeginThenEveryListInOrderThenAnimate)
{
    RecordingScene scene(&log, 3);
    scene.Create();
    scene.Render();
    scene.Render();
    EXPECT_EQ(Join(log), "Begin Draw0 Draw1 Draw2 Animate Begin Draw0 Draw1 Draw2 Animate ");
}

TEST_F(SceneGLTest, ControlSetInAnimateMovesTheListFromTheNextFrame)
{
    RecordingScene scene(&log, 2);
    scene.Create();
    int animations = 0;
    scene.onAnimate = [this, &animations](RecordingScene& s) {
        if (animations++ == 0)
            s.Lists()[0].SetMotionControl(new RecordingControl("New0", &log));
    };
    scene.Render();
    scene.Render();
    EXPECT_EQ(Join(log), "Begin Draw0 Draw1 Animate Begin New0 Draw1 Animate ");
}

TEST_F(SceneGLTest, DestroyingTheSceneReleasesEachReferenceOnce)
{
    bool sharedDeleted = false;
    bool ownDeleted = false;
    auto* shared = new RecordingControl("shared", nullptr, &sharedDeleted);
    auto* own = new RecordingControl("own", nullptr, &ownDeleted);
    auto scene = std::make_unique<RecordingScene>(&log, 3);
    scene->Create();
    scene->Lists()[0].SetMotionControl(shared);
    scene->Lists()[1].SetMotionControl(shared);
    scene->Lists()[2].SetMotionControl(own);
    const CGLList outside(shared);
    ASSERT_EQ(shared->RefCount(), 3);

    scene.reset();

    EXPECT_TRUE(ownDeleted);
    EXPECT_FALSE(sharedDeleted);
    EXPECT_EQ(shared->RefCount(), 1);
}

TEST_F(SceneGLTest, ElementsHoldTheOnlyReferenceAfterCreate)
{
    RecordingScene scene(&log, 20);
    scene.Create();
    ASSERT_EQ(scene.GetLists().size(), 20u);
    ASSERT_EQ(scene.GetPivots().size(), 20u);
    for (const CGLList& list : scene.GetLists())
        EXPECT_EQ(list.GetMotionControl()->RefCount(), 1);
}

using SceneFatalGLTest = DeathGLTest;

TEST_F(SceneFatalGLTest, RenderingAnUncompiledListEndsTheProgram)
{
    class Uncompiled : public CGLScene {
    public:
        void Create() override { lists.push_back(CGLList()); }
    };
    Uncompiled scene;
    scene.Create();
    EXPECT_EXIT(scene.Render(), ::testing::ExitedWithCode(1),
                "Assertion failed in File .*common/cgl/GLList.cpp Line [0-9]+\n");
}

} // namespace
