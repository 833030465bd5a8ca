// The trace stream's exact text, its switch, and where it writes. Plain tests
// on streams of their own; files go to a temporary folder of each test's own.

#include "tracing/Trace.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// Sets or clears TRACE for one test and restores it afterwards.
class TraceVariable {
public:
    // An empty optional removes the variable, while an empty string sets it to nothing; the switch
    // table tests both. Create this before the CTrace whose switch is under test.
    explicit TraceVariable(const std::optional<std::string>& value)
    {
        // Copied into a string before any change, since setenv and unsetenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv("TRACE"))
            saved = old;
        if (value)
            setenv("TRACE", value->c_str(), 1);
        else
            unsetenv("TRACE");
    }
    // A variable that was not set before is removed again rather than left empty. As a destructor
    // this also runs when a fatal assertion returns early.
    ~TraceVariable()
    {
        if (saved)
            setenv("TRACE", saved->c_str(), 1);
        else
            unsetenv("TRACE");
    }

private:
    std::optional<std::string> saved;
};

// A file that cannot be opened reads as an empty string, so only a comparison with non-empty text
// proves that the file exists.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Indent writes the bars and tells whether the trace is on, so text follows only when it returned
// true. The inner block closes U before T, which gives the ENDs their order.
void WriteNestedScopes(CTrace& trace)
{
    TraceScope outer(trace, "T");
    if (trace.Indent())
        trace << "L" << std::endl;
    {
        TraceScope inner(trace, "U");
        if (trace.Indent())
            trace << "M" << std::endl;
    }
}

struct SwitchCase {
    std::optional<std::string> value;
    bool on;
};

// Shown as the test's parameter, where the raw bytes would show padding.
std::ostream& operator<<(std::ostream& out, const SwitchCase& c)
{
    return out << (c.value ? "TRACE=\"" + *c.value + "\"" : std::string("no TRACE"));
}

class TraceSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(TraceSwitchTest, OnlyThreeExactSpellingsSwitchItOn)
{
    TraceVariable variable(GetParam().value);
    // Declared before the trace, so it is destroyed after the stream that points to it.
    std::stringbuf buffer;
    CTrace trace(&buffer);
    EXPECT_EQ(trace.IsOn(), GetParam().on);
    WriteNestedScopes(trace);
    // Holds for the off cases too: scopes must balance the depth even when they write nothing.
    EXPECT_EQ(trace.Depth(), 0);
    EXPECT_EQ(buffer.str().empty(), !GetParam().on);
}

// "oN" rules out a comparison that ignores case, and the two spellings with a space rule out
// trimming.
INSTANTIATE_TEST_SUITE_P(Table, TraceSwitchTest,
                         ::testing::Values(SwitchCase{"on", true}, SwitchCase{"ON", true},
                                           SwitchCase{"On", true}, SwitchCase{"oN", false},
                                           SwitchCase{"on ", false}, SwitchCase{" on", false},
                                           SwitchCase{"1", false}, SwitchCase{"yes", false},
                                           SwitchCase{"", false}, SwitchCase{std::nullopt, false}));

TEST(TraceTest, NestedScopesIndentWithOneBarPerOpenScope)
{
    std::stringbuf buffer;
    CTrace trace(&buffer);
    trace.On();
    WriteNestedScopes(trace);
    // BEGIN is indented by the depth before it rises and END by the depth after it falls, so the
    // two line up: U opens and closes behind one bar.
    EXPECT_EQ(buffer.str(), "+-BEGIN T\n"
                            "|L\n"
                            "|+-BEGIN U\n"
                            "||M\n"
                            "|+-END \n"
                            "+-END \n");
}

TEST(TraceTest, DepthIsCountedWhileOff)
{
    std::stringbuf buffer;
    CTrace trace(&buffer);
    // Set explicitly, because TRACE in the environment could have switched the new trace on.
    trace.Off();
    EXPECT_FALSE(trace.Begin());
    EXPECT_FALSE(trace.Begin());
    EXPECT_EQ(trace.Depth(), 2);
    EXPECT_FALSE(trace.Indent());
    trace.On();
    ASSERT_TRUE(trace.Indent());
    trace << "x" << std::endl;
    EXPECT_TRUE(trace.End());
    EXPECT_TRUE(trace.Begin());
    // Two uncounted-looking Begins left depth 2, hence two bars before x. End drops to 1 and
    // writes one bar, and Begin writes one bar before rising to 2 again. Begin ends no line, as
    // the scope's name is to follow.
    EXPECT_EQ(buffer.str(), "||x\n|+-END \n|+-BEGIN ");
}

TEST(TraceTest, EndWithoutBeginIndentsNothingUntilBalanced)
{
    std::stringbuf buffer;
    CTrace trace(&buffer);
    trace.On();
    EXPECT_TRUE(trace.End());
    EXPECT_EQ(trace.Depth(), -1);
    ASSERT_TRUE(trace.Indent());
    trace << "x" << std::endl;
    trace.Begin();
    trace << "back" << std::endl;
    EXPECT_EQ(trace.Depth(), 0);
    // Depth -1 gives no bars, and neither does the Begin that brings it back to 0.
    EXPECT_EQ(buffer.str(), "+-END \nx\n+-BEGIN back\n");
}

TEST(TraceTest, StandardOutputNamesGoToStdout)
{
    for (const char* name : {"stdout", "cout"}) {
        std::stringbuf errors;
        CTrace trace(&errors);
        trace.On();
        ::testing::internal::CaptureStdout();
        trace.SetTarget(name);
        trace << "to " << name << std::endl;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string("to ") + name + "\n");
        // The buffer given at construction must receive nothing once the target has changed.
        EXPECT_EQ(errors.str(), "");
    }
}

// A trace that is on, writing to a buffer of its own until a test names a
// file in the test's own folder.
class TraceTargetTest : public ::testing::Test {
protected:
    // Switched on here so that the tests do not depend on TRACE in the environment.
    void SetUp() override { trace.On(); }

    // Member order matters: destruction runs in reverse, so the trace goes first, then its buffer,
    // then the folder holding its files.
    const TempDir temp{"zenthar-trace"};
    std::stringbuf previous;
    CTrace trace{&previous};
};

TEST_F(TraceTargetTest, OtherNamesAreFilesAndAreEmptiedOnOpen)
{
    // Upper case on purpose: only the exact lower-case names mean standard output, so this one is
    // a file.
    const std::string path = temp.File("STDOUT");
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // SetTarget opens the file.
    std::ofstream(path) << "old contents that must go\n";
    trace.SetTarget(path);
    {
        TraceScope scope(trace, "file");
    }
    // The trace still has the file open; the text can be read because std::endl flushed it.
    EXPECT_EQ(ReadFile(path), "+-BEGIN file\n+-END \n");
    EXPECT_EQ(previous.str(), "");
}

TEST_F(TraceTargetTest, SwitchingFilesClosesTheFirst)
{
    const std::string first = temp.File("first");
    const std::string second = temp.File("second");
    trace.SetTarget(first);
    trace << "one" << std::endl;
    trace.SetTarget(second);
    trace << "two" << std::endl;
    EXPECT_EQ(ReadFile(first), "one\n");
    EXPECT_EQ(ReadFile(second), "two\n");
}

TEST_F(TraceTargetTest, UnopenableFileKeepsAnOpenStandardTarget)
{
    trace.SetTarget("/nonexistent-dir/trace.txt");
    trace << "still here" << std::endl;
    EXPECT_EQ(previous.str(), "still here\n");
    // A failed open must not leave an error bit set, or later insertions would be dropped
    // silently.
    EXPECT_TRUE(trace.good());
}

TEST_F(TraceTargetTest, UnopenableFileAfterOwnFileFallsBackToStderr)
{
    const std::string path = temp.File("closed");
    trace.SetTarget(path);
    trace << "in file" << std::endl;

    ::testing::internal::CaptureStderr();
    trace.SetTarget("/nonexistent-dir/trace.txt");
    trace << "after" << std::endl;
    // Unlike the case above, the file replaced the first buffer, so the fallback is stderr and not
    // a return to previous.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "after\n");
    EXPECT_EQ(ReadFile(path), "in file\n");
    EXPECT_EQ(previous.str(), "");
}

TEST(TraceTest, TheProgramsTraceWritesThroughStderr)
{
    CTrace& trace = TraceStream();
    // Sharing the buffer, not just the destination, keeps trace lines in order with other
    // std::cerr output.
    EXPECT_EQ(trace.rdbuf(), std::cerr.rdbuf());
    EXPECT_EQ(&trace, &TraceStream());
}

} // namespace
