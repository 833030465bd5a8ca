"""Frames a Windows build draws under Wine against the Linux headless render
of the same frame numbers, read back on both sides: the frame writer's
renderer on a WGL context (whole frames), and the window program's view,
read from its window after each chosen paint (mostly partial paints).
Needs the Linux zenthar-frames in ZENTHAR_FRAMES."""
import os
import subprocess
import tempfile
import unittest

import pngread
from wine_session import WineSession

BUILD = os.environ.get("ZENTHAR_WINDOWS_BUILD", "build-windows")
FRAMES_TOOL = os.environ.get("ZENTHAR_FRAMES", "build/tools/frames/zenthar-frames")
# The first frame, one drawn partly, the sphere coming loose, quads in flight.
FRAMES = (1, 2, 60, 400)


class FramesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wine = WineSession(BUILD)
        cls.work = tempfile.TemporaryDirectory(prefix="zenthar-frames-")

    @classmethod
    def tearDownClass(cls):
        cls.wine.close()
        cls.work.cleanup()

    def headless(self, width, height):
        out = os.path.join(self.work.name, "linux-%dx%d" % (width, height))
        if not os.path.isdir(out):
            os.makedirs(out)
            subprocess.run([FRAMES_TOOL, "--quiet", "--size", "%dx%d" % (width, height),
                            "--frames", ",".join(map(str, FRAMES)), "--output", out],
                           check=True, timeout=300)
        return out

    def test_frames_match_the_linux_headless_render(self):
        for mode, width, height in (("offscreen", 320, 240), ("view", 320, 240),
                                    ("view", 211, 157)):
            with self.subTest(mode=mode, size="%dx%d" % (width, height)):
                linux = self.headless(width, height)
                out = os.path.join(self.work.name, "%s-%dx%d" % (mode, width, height))
                os.makedirs(out)
                answer = self.wine.run(self.wine.path("tests", "zenthar-frame-probe.exe"), mode,
                                       str(width), str(height), self.wine.windows_path(out),
                                       *map(str, FRAMES), timeout=300)
                self.assertEqual(answer.returncode, 0, answer.stderr)
                if mode == "view":
                    # "partial paints: P of N": the view's partial presentation
                    # is what is being held against the whole render here.
                    partial = int(answer.stdout.split(":")[1].split()[0])
                    self.assertGreater(partial, len(FRAMES), answer.stdout)
                for frame in FRAMES:
                    w, h, expected = pngread.read_rgb(
                        os.path.join(linux, "frame-%04d.png" % frame))
                    with open(os.path.join(out, "frame-%d.rgb" % frame), "rb") as f:
                        got = f.read()
                    self.assertEqual((w, h), (width, height))
                    differing = sum(1 for i in range(0, len(expected), 3)
                                    if expected[i:i + 3] != got[i:i + 3])
                    self.assertEqual(len(got), len(expected), "frame %d" % frame)
                    self.assertEqual(differing, 0, "frame %d: %d pixels differ" %
                                     (frame, differing))


if __name__ == "__main__":
    unittest.main()
