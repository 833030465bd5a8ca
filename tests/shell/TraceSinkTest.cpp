// The one place every window system's trace lines go: a line per text in
// the category's name, only while the logging rules switch it on, and
// failed debug assertions always.

#include "TraceSink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

class TraceSinkTest : public ::testing::Test {
protected:
    std::string Written()
    {
        std::fflush(out.get());
        std::rewind(out.get());
        std::string text;
        char buffer[256];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof(buffer), out.get())) > 0)
            text.append(buffer, got);
        return text;
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out{std::tmpfile(), &std::fclose};
};

TEST_F(TraceSinkTest, WritesOneLinePerTextInItsCategoryOnlyWhileSwitchedOn)
{
    const CTraceSink off("zenthar.view", "zenthar.frame.debug=true", out.get());
    EXPECT_FALSE(off.IsOn());
    off.Line("OnPaint\r\n");
    EXPECT_EQ(Written(), "");

    const CTraceSink on("zenthar.view", "zenthar.*.debug=true", out.get());
    EXPECT_TRUE(on.IsOn());
    on.Line("Pixel Format 3\r\n");
    on.Line("OnSize\n");
    on.Line("CChildView::OnTimer");
    EXPECT_EQ(Written(), "zenthar.view: Pixel Format 3\n"
                         "zenthar.view: OnSize\n"
                         "zenthar.view: CChildView::OnTimer\n");
}

TEST_F(TraceSinkTest, DebugAssertionShowsFileAndLineEvenWhileOff)
{
    const CTraceSink off("zenthar.frame", "", out.get());
    off.DebugAssertion("shell/mainfrm/MainFrm.cpp", 54);
    EXPECT_EQ(Written(), "zenthar.frame: Debug assertion failed in shell/mainfrm/MainFrm.cpp "
                         "line 54\n");
}

} // namespace
