// Background mode (and overlay mode as outputs go) while outputs go and
// come and the compositor closes surfaces, on the tests' own compositor,
// which does both on command and keeps an account of what the program does
// on each output. An output that goes, with its surfaces closed first or
// not, takes its scene and nothing else; a closed surface is not made again
// while its output stays; an output that comes later, under a new name or an
// old one, gets a scene if it is wanted; one unplugged while its surface is
// made, at start or later, leaves the others drawing. The program keeps
// running through all of it, makes no protocol error, lets go of an output
// only once its surface is gone, and ends with status 0 on SIGTERM, having
// written nothing but its trace. Only a surface closed at start on an output
// that stays ends it, with status 1.

#include "ChildProcess.h"
#include "TempDir.h"
#include "TestCompositor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cctype>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>

using namespace std::chrono_literals;

static std::string RemovalName(OutputRemoval how)
{
    return how == OutputRemoval::ClosedFirst ? "ClosedFirst" : "GlobalOnly";
}

// Found by the test's printer through the enum's namespace, the global one.
static void PrintTo(OutputRemoval how, std::ostream* out)
{
    *out << RemovalName(how);
}

namespace {

// Mesa's start-up, slow under the sanitizers, comes before the first frame.
constexpr auto kFirstFrames = 30s;
// Anything after that takes some frames at most.
constexpr auto kSoon = 5s;
// How long something that must not happen is watched for.
constexpr auto kWatch = 1s;
// Frames that show the program draws on an output: at 20 a second, a
// fraction of a second.
constexpr int kSomeFrames = 4;

constexpr const char* kTracePrefix = "zenthar.wayland: ";

std::string Describe(const CompositorRecord& record)
{
    std::ostringstream text;
    for (const OutputRecord& output : record.outputs)
        text << output.name << " (#" << output.id << (output.present ? "" : ", gone")
             << "): surfaces made " << output.surfacesMade << ", live " << output.surfacesLive
             << ", frames " << output.frames << ", lit pixels " << output.litPixels
             << ", released under a surface " << output.releasedUnderSurface << "\n";
    for (const std::string& error : record.protocolErrors)
        text << "protocol error: " << error << "\n";
    return text.str();
}

// Lines of text that do not start with the trace's prefix.
std::vector<std::string> OtherLines(const std::string& text)
{
    std::vector<std::string> others;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(kTracePrefix, 0) != 0)
            others.push_back(line);
    }
    return others;
}

bool HasLine(const std::string& text, const std::string& line)
{
    return ("\n" + text).find("\n" + std::string(kTracePrefix) + line + "\n") != std::string::npos;
}

class OutputsGoneGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        chmod(runtimeDir.Path().c_str(), 0700);
        std::string error;
        compositor = TestCompositor::Start(runtimeDir.Path(), &error);
        ASSERT_NE(compositor, nullptr) << error;
    }

    void TearDown() override
    {
        if (compositor == nullptr)
            return;
        const CompositorRecord record = compositor->Record();
        EXPECT_THAT(record.protocolErrors, ::testing::IsEmpty()) << Describe(record);
        for (const OutputRecord& output : record.outputs)
            EXPECT_EQ(output.releasedUnderSurface, 0)
                << output.name << " let go of while its surface lived";
    }

    std::unique_ptr<ChildProcess> Zenthar(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv{ZENTHAR_EXECUTABLE};
        argv.insert(argv.end(), args.begin(), args.end());
        return ChildProcess::Start(argv, {{"XDG_RUNTIME_DIR", runtimeDir.Path()},
                                          {"WAYLAND_DISPLAY", compositor->Socket()},
                                          {"WAYLAND_SOCKET", std::nullopt},
                                          {"DISPLAY", std::nullopt},
                                          {"QT_LOGGING_RULES", "zenthar.wayland.debug=true"}});
    }

    // Waits for condition, the record and the program's trace in the
    // failure's message. A protocol error or the program's end is failure
    // at once.
    ::testing::AssertionResult Eventually(const std::function<bool(const CompositorRecord&)>& test,
                                          std::chrono::milliseconds timeout, const char* what)
    {
        bool held = false;
        compositor->WaitUntil(
            [&](const CompositorRecord& record) {
                held = test(record);
                return held || !record.protocolErrors.empty() || !zenthar->Running();
            },
            timeout);
        if (held)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "not " << what << " within " << timeout.count() << " ms\n"
               << Describe(compositor->Record()) << "stderr:\n"
               << Tail(zenthar->Stderr());
    }

    // The output of that id gets frames that are not all black: kSomeFrames
    // more than it had at first.
    ::testing::AssertionResult Drawn(int id, std::chrono::milliseconds timeout)
    {
        const int before = compositor->Record().OutputById(id).frames;
        return Eventually(
            [&](const CompositorRecord& record) {
                const OutputRecord output = record.OutputById(id);
                return output.frames >= before + kSomeFrames && output.litPixels > 0;
            },
            timeout, "drawn");
    }

    ::testing::AssertionResult NoSurfaceOn(int id)
    {
        return Eventually(
            [&](const CompositorRecord& record) { return record.OutputById(id).surfacesLive == 0; },
            kSoon, "without a surface");
    }

    ::testing::AssertionResult Traced(const std::string& line)
    {
        const auto deadline = std::chrono::steady_clock::now() + kSoon;
        while (!HasLine(zenthar->Stderr(), line)) {
            if (std::chrono::steady_clock::now() >= deadline)
                return ::testing::AssertionFailure() << "no trace \"" << line << "\"; stderr:\n"
                                                     << Tail(zenthar->Stderr());
            std::this_thread::sleep_for(20ms);
        }
        return ::testing::AssertionSuccess();
    }

    // SIGTERM ends it with status 0, with nothing but the trace written and
    // its connection closed.
    void Stop()
    {
        ASSERT_TRUE(zenthar->Signal(SIGTERM)) << "the program ended early:\n"
                                              << Tail(zenthar->Stderr());
        EXPECT_EQ(zenthar->Wait(10s), 0) << Tail(zenthar->Stderr());
        EXPECT_THAT(OtherLines(zenthar->Stderr()), ::testing::IsEmpty());
        EXPECT_TRUE(compositor->WaitUntil(
            [](const CompositorRecord& record) {
                return record.clientsConnected > 0 && record.clientsGone == record.clientsConnected;
            },
            kSoon))
            << "the program's connection is gone";
    }

    static std::string Tail(const std::string& text)
    {
        return text.size() > 3000 ? "..." + text.substr(text.size() - 3000) : text;
    }

    TempDir runtimeDir{"zenthar-testcompositor"};
    std::unique_ptr<TestCompositor> compositor;
    std::unique_ptr<ChildProcess> zenthar;
};

class OutputRemovalGuiTest : public OutputsGoneGuiTest,
                             public ::testing::WithParamInterface<OutputRemoval> {};

// Under --output only the output named gets a scene, also when it comes
// again after it went; the others never do, one there from the start or one
// that came later.
TEST_P(OutputRemovalGuiTest, OnlyTheNamedOutputGetsASceneAlsoWhenItComesAgain)
{
    const int a = compositor->AddOutput("TEST-A", 320, 240);
    const int b = compositor->AddOutput("TEST-B", 400, 300);
    zenthar = Zenthar({"--background", "--output", "TEST-B"});
    ASSERT_NE(zenthar, nullptr);
    ASSERT_TRUE(Drawn(b, kFirstFrames));

    ASSERT_TRUE(compositor->RemoveOutput("TEST-B", GetParam()));
    EXPECT_TRUE(NoSurfaceOn(b));
    EXPECT_TRUE(Traced("TEST-B: output gone"));
    const int c = compositor->AddOutput("TEST-C", 320, 240);
    EXPECT_TRUE(Traced("TEST-C: new output"));
    const int again = compositor->AddOutput("TEST-B", 320, 240);
    EXPECT_TRUE(Drawn(again, kSoon)) << "TEST-B as it came again";

    const CompositorRecord record = compositor->Record();
    EXPECT_EQ(record.OutputById(a).surfacesMade, 0) << Describe(record);
    EXPECT_EQ(record.OutputById(c).surfacesMade, 0) << Describe(record);
    EXPECT_EQ(record.OutputById(b).surfacesMade, 1) << Describe(record);
    EXPECT_EQ(record.OutputById(again).surfacesMade, 1) << Describe(record);
    Stop();
}

// An output that goes while the program is still making its surface, the
// surface configured and then closed, or only its global removed: the
// program goes on with the outputs it has, at start as later.
TEST_P(OutputRemovalGuiTest, OutputGoneWhileItsSurfaceIsMadeLeavesTheOthers)
{
    const int a = compositor->AddOutput("TEST-A", 320, 240);
    const int b = compositor->AddOutput("TEST-B", 400, 300);
    compositor->RemoveOnFirstConfigure("TEST-A", GetParam());
    zenthar = Zenthar({"--background"});
    ASSERT_NE(zenthar, nullptr);
    ASSERT_TRUE(Drawn(b, kFirstFrames)) << "TEST-A went at start";
    EXPECT_TRUE(NoSurfaceOn(a));

    compositor->RemoveOnFirstConfigure("TEST-C", GetParam());
    const int c = compositor->AddOutput("TEST-C", 320, 240);
    EXPECT_TRUE(Traced("TEST-C: output gone"));
    EXPECT_TRUE(NoSurfaceOn(c));
    EXPECT_TRUE(Drawn(b, kSoon)) << "TEST-C went later";
    Stop();
}

INSTANTIATE_TEST_SUITE_P(Removals, OutputRemovalGuiTest,
                         ::testing::Values(OutputRemoval::ClosedFirst, OutputRemoval::GlobalOnly),
                         [](const ::testing::TestParamInfo<OutputRemoval>& info) {
                             return RemovalName(info.param);
                         });

// The compositor takes one surface away and keeps its output: the scene
// there goes for good, the other stays. Only the output coming anew brings
// a new one.
TEST_F(OutputsGoneGuiTest, ClosedSurfaceIsNotMadeAgainWhileItsOutputStays)
{
    const int a = compositor->AddOutput("TEST-A", 320, 240);
    const int b = compositor->AddOutput("TEST-B", 400, 300);
    zenthar = Zenthar({"--background"});
    ASSERT_NE(zenthar, nullptr);
    ASSERT_TRUE(Drawn(a, kFirstFrames));
    ASSERT_TRUE(Drawn(b, kSoon));

    ASSERT_EQ(compositor->CloseSurfaces("TEST-A"), 1);
    EXPECT_TRUE(NoSurfaceOn(a));
    EXPECT_TRUE(Traced("TEST-A: background surface closed"));
    EXPECT_TRUE(Drawn(b, kSoon)) << "the other output";
    EXPECT_FALSE(compositor->WaitUntil(
        [&](const CompositorRecord& record) { return record.OutputById(a).surfacesMade > 1; },
        kWatch))
        << "a new surface on TEST-A after the compositor closed its surface";
    ASSERT_TRUE(zenthar->Running()) << Tail(zenthar->Stderr());

    ASSERT_TRUE(compositor->RemoveOutput("TEST-A"));
    EXPECT_TRUE(Traced("TEST-A: output gone"));
    const int again = compositor->AddOutput("TEST-A", 320, 240);
    EXPECT_TRUE(Drawn(again, kSoon)) << "TEST-A as it came again";
    EXPECT_EQ(compositor->Record().OutputById(a).surfacesMade, 1);
    Stop();
}

// Background and overlay mode alike, with either kind of removal.
class ModeRemovalGuiTest
    : public OutputsGoneGuiTest,
      public ::testing::WithParamInterface<std::tuple<std::string, OutputRemoval>> {
protected:
    OutputRemoval How() const { return std::get<1>(GetParam()); }
};

// One output goes, then the last, then a new one comes.
TEST_P(ModeRemovalGuiTest, ScenesGoWithTheirOutputsAndComeWithNewOnes)
{
    const int a = compositor->AddOutput("TEST-A", 320, 240);
    const int b = compositor->AddOutput("TEST-B", 400, 300);
    zenthar = Zenthar({std::string("--") + std::get<0>(GetParam())});
    ASSERT_NE(zenthar, nullptr);
    ASSERT_TRUE(Drawn(a, kFirstFrames));
    ASSERT_TRUE(Drawn(b, kSoon));

    ASSERT_TRUE(compositor->RemoveOutput("TEST-A", How()));
    EXPECT_TRUE(NoSurfaceOn(a));
    EXPECT_TRUE(Traced("TEST-A: output gone"));
    EXPECT_TRUE(Drawn(b, kSoon)) << "the other output";
    ASSERT_TRUE(zenthar->Running()) << Tail(zenthar->Stderr());

    ASSERT_TRUE(compositor->RemoveOutput("TEST-B", How()));
    EXPECT_TRUE(NoSurfaceOn(b));
    EXPECT_TRUE(Traced("TEST-B: output gone"));
    // No output, so no frames: none on any surface, none on a new one.
    const int frames = compositor->Record().TotalFrames();
    std::this_thread::sleep_for(kWatch);
    const CompositorRecord quiet = compositor->Record();
    EXPECT_EQ(quiet.TotalFrames(), frames) << Describe(quiet);
    EXPECT_EQ(quiet.SurfacesLive(), 0) << Describe(quiet);
    ASSERT_TRUE(zenthar->Running()) << Tail(zenthar->Stderr());

    const int c = compositor->AddOutput("TEST-C", 320, 240);
    EXPECT_TRUE(Drawn(c, kSoon)) << "the new output";
    EXPECT_TRUE(Traced("TEST-C: new output"));
    const CompositorRecord last = compositor->Record();
    for (const int id : {a, b, c})
        EXPECT_EQ(last.OutputById(id).surfacesMade, 1) << Describe(last);
    Stop();
}

INSTANTIATE_TEST_SUITE_P(
    ModesAndRemovals, ModeRemovalGuiTest,
    ::testing::Combine(::testing::Values(std::string("background"), std::string("overlay")),
                       ::testing::Values(OutputRemoval::ClosedFirst, OutputRemoval::GlobalOnly)),
    [](const ::testing::TestParamInfo<std::tuple<std::string, OutputRemoval>>& info) {
        std::string mode = std::get<0>(info.param);
        mode[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(mode[0])));
        return mode + RemovalName(std::get<1>(info.param));
    });

// A surface the compositor closes while the program makes it at start,
// its output staying, is one the program cannot have: it says so in one
// line and ends with status 1. Later it goes on without that output.
TEST_F(OutputsGoneGuiTest, SurfaceClosedAtStartEndsWithStatusOneAndLaterDoesNot)
{
    compositor->AddOutput("TEST-A", 320, 240);
    compositor->AddOutput("TEST-B", 400, 300);
    compositor->CloseOnFirstConfigure("TEST-A");
    zenthar = Zenthar({"--background"});
    ASSERT_NE(zenthar, nullptr);
    EXPECT_EQ(zenthar->Wait(kSoon), 1) << Tail(zenthar->Stderr());
    EXPECT_THAT(OtherLines(zenthar->Stderr()),
                ::testing::ElementsAre("zenthar: the compositor closed the background surface on "
                                       "TEST-A"));

    zenthar = Zenthar({"--background"});
    ASSERT_NE(zenthar, nullptr);
    const int a = compositor->Record().outputs.at(0).id;
    ASSERT_TRUE(Drawn(a, kFirstFrames));
    // Armed before the output comes: a quick program configures it at once.
    compositor->CloseOnFirstConfigure("TEST-C");
    const int c = compositor->AddOutput("TEST-C", 320, 240);
    EXPECT_TRUE(Traced("TEST-C: no scene: the compositor closed the background surface on TEST-C"));
    EXPECT_TRUE(Drawn(a, kSoon));
    EXPECT_FALSE(compositor->WaitUntil(
        [&](const CompositorRecord& record) { return record.OutputById(c).surfacesMade > 1; },
        kWatch))
        << "a new surface on TEST-C after the compositor closed its surface";
    Stop();
}

// An output announced and withdrawn in one breath: the program hears of
// both at once, before the output is ready, and must neither draw on it nor
// trip over it.
TEST_F(OutputsGoneGuiTest, OutputGoneBeforeItIsReadyGetsNoScene)
{
    const int a = compositor->AddOutput("TEST-A", 320, 240);
    zenthar = Zenthar({"--background"});
    ASSERT_NE(zenthar, nullptr);
    ASSERT_TRUE(Drawn(a, kFirstFrames));

    const int brief = compositor->AddAndRemoveOutput("TEST-BRIEF", 320, 240);
    EXPECT_TRUE(Drawn(a, kSoon));
    std::this_thread::sleep_for(kWatch);
    const CompositorRecord record = compositor->Record();
    EXPECT_EQ(record.OutputById(brief).surfacesMade, 0) << Describe(record);
    EXPECT_FALSE(HasLine(zenthar->Stderr(), "TEST-BRIEF: new output"));
    // Never announced, so never said to go, under any name.
    EXPECT_EQ(zenthar->Stderr().find(": output gone"), std::string::npos)
        << Tail(zenthar->Stderr());
    ASSERT_TRUE(zenthar->Running()) << Tail(zenthar->Stderr());
    Stop();
}

} // namespace
