"""zenthar.scr under Wine on a private Xvfb: /s over the whole screen and
what ends it, /p in a host window of the test's own, /c storing a setting
the next /s uses, and the arguments it refuses."""
import os
import subprocess
import unittest

from wine_session import WineSession, wait_for
from test_window_program import panel_blue, sphere_colour

BUILD = os.environ.get("ZENTHAR_WINDOWS_BUILD", "build-windows")
SETTINGS_KEY = r"HKCU\Software\Local AppWizard-Generated Applications\Zenthar\Screensaver"


class ScreensaverTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wine = WineSession(BUILD, size="800x600")
        cls.scr = cls.wine.path("zenthar.scr")
        cls.probe = cls.wine.path("tests", "zenthar-window-probe.exe")

    @classmethod
    def tearDownClass(cls):
        cls.wine.close()

    def setUp(self):
        self.started = []

    def tearDown(self):
        for process in self.started:
            if process.poll() is None:
                process.kill()
            process.communicate()
        subprocess.run(["wine", "reg", "delete", SETTINGS_KEY, "/f"], env=self.wine.env,
                       capture_output=True, timeout=60)

    def start(self, *args):
        process = self.wine.start(self.scr, *args)
        self.started.append(process)
        return process

    def screen(self):
        return self.wine.pixels(0, 0, self.wine.xvfb.width, self.wine.xvfb.height)

    def start_full_screen(self):
        saver = self.start("/s")
        window = self.wine.find_window("Zenthar")
        self.assertIsNotNone(window, "no full-screen window")
        self.assertEqual(self.wine.geometry(window),
                         (0, 0, self.wine.xvfb.width, self.wine.xvfb.height))
        self.assertTrue(wait_for(lambda: sum(map(sphere_colour, self.screen())) > 200, 30),
                        "the scene shows")
        return saver, window

    def test_full_screen_covers_the_screen_and_ends_with_status_zero(self):
        for name, action in (("key", ("key", "a")), ("button", ("click", "1")),
                             ("pointer moved away", ("mousemove_relative", "40", "0"))):
            with self.subTest(name):
                saver, window = self.start_full_screen()
                self.wine.xdotool("windowfocus", "--sync", str(window))
                self.wine.xdotool(*action)
                self.assertEqual(saver.wait(30), 0)

    def test_a_pointer_move_within_the_slack_does_not_end_it(self):
        saver, window = self.start_full_screen()
        self.wine.xdotool("mousemove_relative", "3", "2")
        # Two new frames later it still runs.
        for _ in range(2):
            shown = self.screen()
            self.assertTrue(wait_for(lambda: self.screen() != shown, 10))
        self.assertIsNone(saver.poll())
        self.wine.xdotool("mousemove_relative", "30", "0")
        self.assertEqual(saver.wait(30), 0)

    def host(self, width, height):
        host = subprocess.Popen(["wine", self.probe, "host", str(width), str(height)],
                                env=self.wine.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                text=True)
        self.started.append(host)
        handle = host.stdout.readline().strip()
        self.assertTrue(handle.isdigit(), handle)
        return host, handle

    def host_area(self, width, height):
        return self.wine.pixels(100, 100, width, height)

    def preview_child(self, handle):
        answer = self.wine.run(self.probe, "child", handle)
        return answer.stdout.strip() if answer.returncode == 0 else None

    # Wine 8 shows nothing another process draws in a window (a plain GDI
    # fill into a child window of another process's stays unseen too), so
    # the pane is looked at through its window tree, not its pixels.
    def test_preview_puts_its_view_in_the_host_follows_its_size_and_ends_with_it(self):
        host, handle = self.host(320, 240)
        saver = self.start("/p", handle)
        self.assertTrue(wait_for(lambda: (self.preview_child(handle) or "").endswith(" 320x240"),
                                 30), self.preview_child(handle))
        self.assertTrue(self.preview_child(handle).startswith("ZentharView"))
        host.stdin.write("resize 480 300\n")
        host.stdin.flush()
        self.assertTrue(wait_for(lambda: (self.preview_child(handle) or "").endswith(" 480x300"),
                                 10), self.preview_child(handle))
        self.assertIsNone(saver.poll())
        host.stdin.write("destroy\n")
        host.stdin.flush()
        self.assertEqual(host.stdout.readline().strip(), "destroyed")
        self.assertEqual(saver.wait(30), 0)

    def test_settings_dialog_stores_a_setting_the_next_full_screen_run_uses(self):
        settings = self.start("/c")
        dialog = self.wine.find_window("Zenthar Settings")
        self.assertIsNotNone(dialog, "the settings dialog opens")
        self.wine.keys(dialog, "alt+m", "Return")
        self.assertEqual(settings.wait(30), 0)
        query = subprocess.run(["wine", "reg", "query", SETTINGS_KEY, "/v", "Message"],
                               env=self.wine.env, capture_output=True, text=True, timeout=60)
        self.assertIn("0x1", query.stdout)
        saver, window = self.start_full_screen()
        self.assertTrue(wait_for(lambda: sum(map(panel_blue, self.screen())) > 1000, 20),
                        "the stored setting shows the message panel")
        self.wine.keys(window, "a")
        self.assertEqual(saver.wait(30), 0)

    def test_malformed_or_dead_arguments_give_one_line_and_a_non_zero_status(self):
        for name, args, status, text in (
                ("unknown letter", ["/x"], 2, "zenthar: unknown argument '/x'"),
                ("preview without handle", ["/p"], 2, "zenthar: /p needs"),
                ("handle not a number", ["/p", "abc"], 2, "zenthar: malformed window handle"),
                ("handle with junk", ["/p:12x"], 2, "zenthar: malformed window handle"),
                ("extra argument", ["/s", "now"], 2, "zenthar: unexpected argument 'now'"),
                ("dead handle", ["/p", "123456"], 1,
                 "zenthar: the preview window 123456 does not exist")):
            with self.subTest(name):
                answer = self.wine.run(self.scr, *args)
                self.assertEqual(answer.returncode, status, answer.stderr)
                lines = answer.stderr.strip().splitlines()
                self.assertEqual(len(lines), 1, answer.stderr)
                self.assertTrue(lines[0].startswith(text), lines[0])


if __name__ == "__main__":
    unittest.main()
