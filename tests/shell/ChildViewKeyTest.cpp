// The hidden key sequence typed into a view on the fake platform, with the
// real scene behind it: a table of typed strings and whether each leaves the
// message panel shown, every character passed on to default handling, and a
// position in the sequence that belongs to the process, not the view.

#include "ViewFixture.h"

#include "NamedCase.h"
#include "demoscene/GLDemoScene.h"

namespace {

struct KeySequence : NamedCase {
    const char* typed;
    bool panelShown;
};

const KeySequence kSequences[] = {
    {"InOrder", "wjx", true},         {"RepeatedFirstCharacter", "wwjx", false},
    {"UpperCase", "WJX", false},      {"Twice", "wjxwjx", false},
    {"AfterANonMatch", "awjx", true}, {"RestartedInTheMiddle", "wjwjx", false},
    {"Backwards", "xjw", false},      {"ThreeTimesWithNoise", "wjx.wjx.wjx", true},
};

class ChildViewKeyTest : public ViewTest, public ::testing::WithParamInterface<KeySequence> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_TRUE(CreateView());
        ASSERT_NE(view->GetScene(), nullptr);
        ResetKeySequence();
    }
};

TEST_P(ChildViewKeyTest, TogglesThePanelOncePerCompletedSequence)
{
    const KeySequence& sequence = GetParam();
    ASSERT_FALSE(view->GetScene()->IsMessageShown());

    Type(sequence.typed);

    EXPECT_EQ(view->GetScene()->IsMessageShown(), sequence.panelShown);
}

TEST_P(ChildViewKeyTest, PassesEveryCharacterOnAndRequestsNoPaint)
{
    const std::string typed = GetParam().typed;

    Type(typed);

    std::string passedOn;
    for (const auto& [message, code] : platform.defaultMessages) {
        EXPECT_EQ(message, WindowMessage::Char);
        passedOn += static_cast<char>(code);
    }
    EXPECT_EQ(passedOn, typed);
    EXPECT_EQ(platform.invalidations, 0);
    EXPECT_EQ(platform.CallCount("MakeCurrent"), 0);
    EXPECT_EQ(platform.swaps, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, ChildViewKeyTest, ::testing::ValuesIn(kSequences), CaseName());

// A second view, on a fake of its own, drawing into the same headless
// context as the first.
class ChildViewKeyStateTest : public ViewTest {
protected:
    void TearDown() override
    {
        if (second) {
            second->DestroyWindow();
            second.reset();
        }
        ViewTest::TearDown();
    }

    bool CreateSecondView()
    {
        otherPlatform.onMakeCurrent = platform.onMakeCurrent;
        otherPlatform.onReleaseCurrent = platform.onReleaseCurrent;
        second = std::make_unique<CChildView>(otherPlatform);
        return second->Create(kViewStyle);
    }

    CFakePlatform otherPlatform;
    std::unique_ptr<CChildView> second;
};

TEST_F(ChildViewKeyStateTest, PositionBelongsToTheProcessNotTheView)
{
    ASSERT_TRUE(CreateView());
    ResetKeySequence();
    Type("wj");
    view->DestroyWindow();
    view.reset();

    ASSERT_TRUE(CreateSecondView());
    second->OnChar('x', 1, 0);

    EXPECT_TRUE(second->GetScene()->IsMessageShown());
}

TEST_F(ChildViewKeyStateTest, CompletionWithoutASceneResetsThePositionAndTogglesNothing)
{
    platform.script.failMakeCurrent = {1};
    ASSERT_TRUE(CreateView());
    ASSERT_EQ(view->GetScene(), nullptr);
    ResetKeySequence();

    Type("wjx");

    // Had the position not gone back to the start, the next "wjx" would not
    // complete a sequence on the second view.
    ASSERT_TRUE(CreateSecondView());
    for (char c : std::string("wjx"))
        second->OnChar(static_cast<unsigned>(c), 1, 0);

    EXPECT_TRUE(second->GetScene()->IsMessageShown());
}

} // namespace
