"""zenthar.exe under Wine on a private Xvfb: the window, its menu, status
bar, about box, keys and hidden sequence, how it ends, and how it refuses
bad input. Run by scripts/test-windows.sh with the Windows build folder in
ZENTHAR_WINDOWS_BUILD."""
import os
import subprocess
import threading
import unittest

from wine_session import WineSession, wait_for

BUILD = os.environ.get("ZENTHAR_WINDOWS_BUILD", "build-windows")
MENU_ROWS = 19
STATUS_ROWS = 20


def sphere_colour(p):
    return max(p) - min(p) > 60


def panel_blue(p):
    r, g, b = p
    return b > 40 and b * 2 > 7 * r and b * 5 > 11 * g


def light(p):
    return min(p) > 180


def dark(p):
    return max(p) < 90


class WindowProgramTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wine = WineSession(BUILD)
        cls.exe = cls.wine.path("zenthar.exe")
        cls.probe_exe = cls.wine.path("tests", "zenthar-window-probe.exe")

    @classmethod
    def tearDownClass(cls):
        cls.wine.close()

    def setUp(self):
        self.program = None

    def tearDown(self):
        if self.program is not None and self.program.poll() is None:
            self.program.kill()
            self.program.communicate()

    def start(self, *args):
        self.program = self.wine.start(self.exe, *args)
        window = self.wine.find_window("Zenthar")
        self.assertIsNotNone(window, "no main window")
        self.window = window
        return window

    def view_pixels(self):
        x, y, w, h = self.wine.geometry(self.window)
        return self.wine.pixels(x, y + MENU_ROWS, w, h - MENU_ROWS - STATUS_ROWS)

    def count_in_view(self, test):
        return sum(1 for p in self.view_pixels() if test(p))

    def probe(self, *args):
        answer = self.wine.run(self.probe_exe, *args)
        return answer.stdout.strip() if answer.returncode == 0 else None

    def test_the_window_shows_the_moving_scene_between_menu_bar_and_status_bar(self):
        self.start()
        self.assertTrue(wait_for(lambda: self.count_in_view(sphere_colour) > 200, 30),
                        "the sphere's coloured quads are in the view")
        first = self.view_pixels()
        self.assertTrue(wait_for(lambda: self.view_pixels() != first, 10), "the scene moves")
        x, y, w, h = self.wine.geometry(self.window)
        for name, rows in (("menu bar", self.wine.pixels(x, y, w, MENU_ROWS)),
                           ("status bar", self.wine.pixels(x, y + h - STATUS_ROWS + 2, w,
                                                           STATUS_ROWS - 2))):
            with self.subTest(name):
                self.assertGreater(sum(map(light, rows)), len(rows) // 2, "a light bar")
                self.assertGreater(sum(map(dark, rows)), 20, "with text on it")
        self.assertEqual(self.probe("menu", self.wine.windows_path(self.exe)),
                         "&File|&Edit (grayed)|&View (grayed)|&Help")
        self.assertEqual(self.probe("text", "Zenthar", "59393"), "Ready")

    def test_a_highlighted_menu_command_shows_its_prompt_in_the_status_bar(self):
        window = self.start()
        self.wine.keys(window, "alt+f")
        self.assertTrue(wait_for(lambda: self.probe("text", "Zenthar", "59393") ==
                                 "Quit the application; prompts to save documents", 10),
                        self.probe("text", "Zenthar", "59393"))
        self.wine.keys(window, "Escape", "Escape")
        self.assertTrue(wait_for(lambda: self.probe("text", "Zenthar", "59393") == "Ready", 10))

    def test_the_about_box_opens_from_the_help_menu_with_the_version_block_s_version(self):
        window = self.start()
        self.wine.keys(window, "alt+h", "a")
        about = self.wine.find_window("About Zenthar", 20)
        self.assertIsNotNone(about, "the about box opens")
        self.assertEqual(self.probe("text", "About Zenthar", "1000"), "Zenthar Version 1.1")
        exe = self.wine.windows_path(self.exe)
        for key, value in (("FileVersion", "1, 1, 0, 0"), ("ProductVersion", "1, 1, 0, 0"),
                           ("FileDescription", "Zenthar MFC Application"),
                           ("InternalName", "Zenthar"), ("OriginalFilename", "Zenthar.EXE"),
                           ("ProductName", "Zenthar Application")):
            with self.subTest(key):
                self.assertEqual(self.probe("version", exe, key), value)
        # The view keeps animating behind the modal box.
        first = self.view_pixels()
        self.assertTrue(wait_for(lambda: self.view_pixels() != first, 10))
        self.wine.keys(about, "Escape")
        self.assertTrue(wait_for(lambda: self.wine.xdotool(
            "search", "--onlyvisible", "--name", "^About Zenthar$") is None, 10),
            "Escape closes it")

    def test_f11_fills_the_screen_and_esc_leaves_it(self):
        window = self.start()
        before = self.wine.geometry(window)
        self.wine.keys(window, "F11")
        screen = (0, 0, self.wine.xvfb.width, self.wine.xvfb.height)
        self.assertTrue(wait_for(lambda: self.wine.geometry(window) == screen, 10),
                        self.wine.geometry(window))
        # The scene alone: no menu bar over it, no status bar under it.
        bottom = self.wine.pixels(0, screen[3] - STATUS_ROWS, screen[2], STATUS_ROWS)
        few = screen[2] * MENU_ROWS // 20
        self.assertTrue(wait_for(lambda: sum(map(light, self.wine.pixels(
            0, 0, screen[2], MENU_ROWS))) < few, 10), "no menu bar while full screen")
        self.assertLess(sum(map(light, bottom)), few, "no status bar while full screen")
        self.wine.keys(window, "Escape")
        self.assertTrue(wait_for(lambda: self.wine.geometry(window)[2:] == before[2:], 10),
                        self.wine.geometry(window))
        x, y, w, h = self.wine.geometry(window)
        self.assertTrue(wait_for(lambda: sum(map(light, self.wine.pixels(x, y, w, MENU_ROWS))) >
                                 w * MENU_ROWS // 2, 10), "the menu bar is back")

    def test_the_accelerators_run_no_command_and_leave_the_view_the_keys(self):
        window = self.start()
        self.assertTrue(wait_for(lambda: self.count_in_view(sphere_colour) > 200, 30))
        # Each is bound to a command with no handler: nothing opens, nothing
        # ends, the frame stays as it was.
        for key in ("ctrl+c", "ctrl+v", "alt+BackSpace", "shift+Delete", "F6", "shift+F6",
                    "ctrl+Insert", "shift+Insert", "ctrl+x", "ctrl+z"):
            with self.subTest(key):
                self.wine.keys(window, key)
                self.assertIsNone(self.program.poll())
                self.assertEqual(self.probe("text", "Zenthar", "59393"), "Ready")
        self.wine.type(window, "wjx")
        self.assertTrue(wait_for(lambda: self.count_in_view(panel_blue) > 1000, 10),
                        "the sequence still reaches the view")

    def test_the_hidden_sequence_shows_the_panel_and_hides_it_again(self):
        window = self.start()
        self.assertTrue(wait_for(lambda: self.count_in_view(sphere_colour) > 200, 30))
        self.assertEqual(self.count_in_view(panel_blue), 0, "the panel starts hidden")
        self.wine.type(window, "wjx")
        self.assertTrue(wait_for(lambda: self.count_in_view(panel_blue) > 1000, 10))
        self.wine.type(window, "wjx")
        self.assertTrue(wait_for(lambda: self.count_in_view(panel_blue) < 1, 10))

    def test_closing_ends_with_status_zero(self):
        for name, keys in (("File, Exit", ("alt+f", "x")), ("Alt+F4", ("alt+F4",))):
            with self.subTest(name):
                window = self.start()
                self.wine.keys(window, *keys)
                self.assertEqual(self.program.wait(30), 0)

    def test_trace_output_reaches_the_standard_error_stream(self):
        # Wine passes no QT_* variable on to a Windows program: the rules are
        # set inside Wine, by its cmd.
        for name, command, env, expected in (
                ("view's category", "set QT_LOGGING_RULES=zenthar.view.debug=true&& ", {},
                 ["zenthar.view: OnCreate", "zenthar.view: Pixel Format 1",
                  "zenthar.view: OnPaint"]),
                ("scene's nested trace", "", {"TRACE": "On"},
                 ["+-BEGIN CGLList::AddQuad"])):
            with self.subTest(name):
                program = subprocess.Popen(
                    ["wine", "cmd", "/c", command + self.wine.windows_path(self.exe)],
                    env=dict(self.wine.env, **env), stderr=subprocess.PIPE, text=True)
                seen = []
                reader = threading.Thread(
                    target=lambda: seen.extend(line.rstrip() for line in program.stderr))
                reader.start()
                wait_for(lambda: all(any(e in s for s in list(seen)) for e in expected), 30)
                window = self.wine.find_window("Zenthar")
                self.assertIsNotNone(window)
                self.wine.keys(window, "alt+F4")
                program.wait(60)
                reader.join(30)
                for e in expected:
                    self.assertTrue(any(e in s for s in seen), e)

    def test_the_fatal_assertion_from_an_event_handler_gives_its_line_and_status_one(self):
        answer = self.wine.run(self.wine.path("tests", "zenthar-assert-probe.exe"))
        self.assertEqual(answer.returncode, 1, answer.stderr)
        self.assertEqual(answer.stderr.strip().splitlines(),
                         ["Assertion failed in File AssertProbe.cpp Line 42"])

    def test_bad_input_gives_one_line_and_a_non_zero_status(self):
        for name, args, status, text in (
                ("unknown option", ["--bogus"], 2, "zenthar: unknown option '--bogus'"),
                ("X11 screensaver option", ["--root"], 2, "zenthar: --root and --window-id"),
                ("Wayland option", ["--background"], 2, "zenthar: --background and --overlay"),
                ("frame-rate text", ["--fps"], 1, "zenthar: the frame-rate text (--fps)"),
                ("delay out of range", ["--delay", "99999999"], 2, "zenthar: ")):
            with self.subTest(name):
                answer = self.wine.run(self.exe, *args)
                self.assertEqual(answer.returncode, status, answer.stderr)
                lines = answer.stderr.strip().splitlines()
                self.assertEqual(len(lines), 1, answer.stderr)
                self.assertTrue(lines[0].startswith(text), lines[0])


class NoOpenGLTest(unittest.TestCase):
    """An X server without GLX: Wine offers no OpenGL pixel format."""

    def test_no_opengl_pixel_format_gives_one_line_and_status_one(self):
        wine = WineSession(BUILD, xvfb_extra=("-extension", "GLX"))
        try:
            answer = wine.run(wine.path("zenthar.exe"), timeout=120)
        finally:
            wine.close()
        self.assertEqual(answer.returncode, 1, answer.stderr)
        lines = answer.stderr.strip().splitlines()
        self.assertEqual(lines, ["zenthar: no usable OpenGL context: OpenGL is not available on "
                                 "this display"])


if __name__ == "__main__":
    unittest.main()
