// Misuse of a display list ends the program through the fatal assertion, and
// what a list traces, each in a death test's child that re-runs the test
// program with a real headless Mesa context. The child is a fresh process, so
// it also shows that list names start at 1 in every process.

#include "cgl/GL.h"
#include "DeathGLTest.h"
#include "cgl/GLList.h"

#include <cstdlib>
#include <string>

namespace {

const CGLVector kP0(0, 0, 0);
const CGLVector kP1(1, 0, 0);
const CGLVector kP2(1, 1, 0);
const CGLVector kP3(0, 1, 0);

// Ends the process with its own status if it is ever applied, so a Draw
// that applies the control before checking the state gives itself away.
class ExitOnApply : public CGLMotionControl {
public:
    void Apply() override { std::_Exit(7); }
};

const FatalCase kMisuses[] = {
    {"BeginWhileCompiling",
     [] {
         CGLList list;
         list.BeginList();
         list.BeginList();
     }},
    {"BeginWhenCompiled",
     [] {
         CGLList list;
         list.BeginList();
         list.EndList();
         list.BeginList();
     }},
    {"EndWhenCompiled",
     [] {
         CGLList list;
         list.BeginList();
         list.EndList();
         list.EndList();
     }},
    {"AddQuadOnEmpty",
     [] {
         CGLList list;
         list.AddQuad(kP0, kP1, kP2, kP3);
     }},
    {"AddQuadOnCompiled",
     [] {
         CGLList list;
         list.BeginList();
         list.EndList();
         list.AddQuad(kP0, kP1, kP2, kP3);
     }},
    {"CallListOnEmpty",
     [] {
         CGLList list;
         list.CallList();
     }},
    {"CallListWhileCompiling",
     [] {
         CGLList list;
         list.BeginList();
         list.CallList();
     }},
    {"DrawOnEmpty",
     [] {
         CGLList list(new ExitOnApply);
         list.Draw();
     }},
    {"DrawWhileCompiling",
     [] {
         CGLList list(new ExitOnApply);
         list.BeginList();
         list.Draw();
     }},
};

class GLListFatalGLTest : public DeathGLTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(GLListFatalGLTest, MisuseEndsTheProgram)
{
    EXPECT_EXIT(GetParam().breakIt(), ::testing::ExitedWithCode(1),
                "Assertion failed in File .*common/cgl/GLList.cpp Line [0-9]+\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, GLListFatalGLTest, ::testing::ValuesIn(kMisuses), CaseName());

using GLListFreshProcessGLTest = DeathGLTest;

// List names come from one counter per process that starts at 1; the death
// test child is a fresh process.
TEST_F(GLListFreshProcessGLTest, FirstListOfTheProcessIsNamedOne)
{
    EXPECT_EXIT(
        {
            CGLList first;
            first.BeginList();
            first.EndList();
            CGLList second;
            second.BeginList();
            second.EndList();
            std::exit(first.GetListName() == 1 && second.GetListName() == 2 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

// The trace stream reads TRACE once, during static initialisation; the death
// test child is started with the variable set.
class GLListTraceGLTest : public DeathGLTest {
protected:
    void SetUp() override
    {
        DeathGLTest::SetUp();
        if (const char* old = std::getenv("TRACE"))
            previous = old;
        setenv("TRACE", "On", 1);
    }
    void TearDown() override
    {
        if (previous.empty())
            unsetenv("TRACE");
        else
            setenv("TRACE", previous.c_str(), 1);
    }

private:
    std::string previous;
};

TEST_F(GLListTraceGLTest, AddQuadTracesItsCornersAndNormal)
{
    EXPECT_EXIT(
        {
            CGLList list;
            list.BeginList();
            list.AddQuad(kP0, kP1, kP2, kP3);
            list.EndList();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "\\+-BEGIN CGLList::AddQuad\n"
        "\\|P0: \\(0, 0, 0\\)\n"
        "\\|P1: \\(1, 0, 0\\)\n"
        "\\|P2: \\(1, 1, 0\\)\n"
        "\\|P3: \\(0, 1, 0\\)\n"
        "\\|Normal:\\(0, 0, 1\\)\n"
        "\\+-END \n");
}

TEST_F(GLListTraceGLTest, AddQuadOnAnEmptyListTracesTheCornersBeforeItEnds)
{
    EXPECT_EXIT(
        {
            CGLList list;
            list.AddQuad(CGLVector(0.5, -1.25, 2), kP1, kP2, kP3);
        },
        ::testing::ExitedWithCode(1),
        "\\+-BEGIN CGLList::AddQuad\n"
        "\\|P0: \\(0.5, -1.25, 2\\)\n"
        "\\|P1: \\(1, 0, 0\\)\n"
        "\\|P2: \\(1, 1, 0\\)\n"
        "\\|P3: \\(0, 1, 0\\)\n"
        "Assertion failed in File .*common/cgl/GLList.cpp Line [0-9]+\n");
}

} // namespace
