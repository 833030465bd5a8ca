// --help is put together from the options' table: its text, column for
// column and line for line, must be what users and manual pages know.

#include "CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

namespace {

// Asks AnswerCommandLine for the help and compares everything it prints with one expected text.
// The compiler joins the adjacent literals below into a single string, so each line needs its own
// newline and its spaces count towards the columns. Any change to an option's wording, order or
// alignment must therefore be made here as well as in the program.
const char* const kHelp =
    "Usage: zenthar [OPTION]\n"
    "Show the Zenthar demo in a window: a lit sphere of coloured tiles that come\n"
    "loose one by one, fly off tumbling and fly back, over and over.\n"
    "\n"
    "  -h, --help          print this help and exit\n"
    "  -V, --version       print the version and exit\n"
    "      --fullscreen    start full screen (F11 toggles it, Esc leaves it)\n"
    "      --message       show the message panel from the first frame\n"
    "      --delay USECS   time between frames in microseconds, 0 to 10000000\n"
    "                      (default 50000: 20 frames a second); the scene moves one\n"
    "                      step a frame, so its speed follows the frame rate\n"
    "      --fps           show the frame rate and the load (the share of the time\n"
    "                      spent drawing) in the bottom left corner\n"
    "      --root          screensaver mode (X11): draw only the scene, into the\n"
    "                      window XSCREENSAVER_WINDOW names (0x... or decimal),\n"
    "                      else into the root window\n"
    "      --window-id ID  screensaver mode into the X window ID (0x... or decimal),\n"
    "                      which wins over --root and XSCREENSAVER_WINDOW\n"
    "      --background    draw only the scene, as the background of every output\n"
    "                      of a Wayland compositor with the layer shell\n"
    "      --overlay       draw only the scene over everything on every output of\n"
    "                      such a compositor, until a key, a button or the pointer\n"
    "                      is touched (a screensaver for an idle daemon to run)\n"
    "      --output NAME   with --background or --overlay: only on output NAME\n"
    "                      (may be given more than once)\n"
    "Screensaver launchers may also write -root, -window-id ID, -delay USECS and -fps.\n"
    "\n"
    "--background and --overlay go with neither --root nor --window-id nor each\n"
    "other.\n"
    "\n"
    "Environment: TRACE=On prints nested trace output on standard error;\n"
    "SWAYLOCK_PLUGIN_OUTPUT_NAME, when set, is the one output to draw on.\n"
    "\n"
    "Exit status: 0 when the window is closed or the screensaver is stopped, 1 when\n"
    "a window cannot be opened or used or an internal check fails, 2 for bad input.\n";

// Stricter than the help rows in CommandLineTest, which look only for the usage line and the
// options' names. The options pointer is left out of the call, as a request for help has nothing
// to go on with.
TEST(HelpTextTest, IsTheWholeTextExactly)
{
    std::ostringstream out;
    std::ostringstream err;

    // An optional holding 0 is not the same as an empty one: 0 means the help was printed and the
    // program is done, while an empty result would mean that it goes on to open its window.
    EXPECT_EQ(AnswerCommandLine({"--help"}, out, err), std::optional<int>(0));

    // Compares the characters, not the pointer, because the left side is a std::string.
    EXPECT_EQ(out.str(), kHelp);
    // Help that was asked for is an answer and not a complaint, so it must leave standard error
    // empty.
    EXPECT_EQ(err.str(), "");
}

} // namespace
