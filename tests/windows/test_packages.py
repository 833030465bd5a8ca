"""What a Windows user downloads: the zip's contents, the programs' imports
(only Windows' own DLLs), and the installer run silently under Wine, the
places Windows looks in, and the uninstaller taking it all away again."""
import glob
import os
import subprocess
import unittest
import zipfile

from wine_session import WineSession, wait_for

BUILD = os.environ.get("ZENTHAR_WINDOWS_BUILD", "build-windows")
# What Windows itself has: no C++ runtime, winpthread or GCC DLL.
WINDOWS_DLLS = {"ADVAPI32.DLL", "COMCTL32.DLL", "GDI32.DLL", "GLU32.DLL", "KERNEL32.DLL",
                "MSVCRT.DLL", "OPENGL32.DLL", "USER32.DLL", "VERSION.DLL"}
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zenthar"


def one(pattern):
    found = glob.glob(os.path.join(BUILD, pattern))
    if len(found) != 1:
        raise AssertionError("%s: %s" % (pattern, found))
    return found[0]


class PackagesTest(unittest.TestCase):
    def test_the_programs_are_64_bit_gui_programs_importing_only_windows_dlls(self):
        for name in ("zenthar.exe", "zenthar.scr"):
            with self.subTest(name):
                dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p",
                                       os.path.join(BUILD, name)], capture_output=True,
                                      text=True, check=True).stdout
                self.assertIn("(PE32+)", dump)
                self.assertIn("(Windows GUI)", dump)
                dlls = {line.split(":")[1].strip().upper() for line in dump.splitlines()
                        if "DLL Name:" in line}
                self.assertTrue(dlls, "it imports something")
                self.assertLessEqual(dlls, WINDOWS_DLLS)

    def test_the_zip_holds_both_programs_the_licence_and_a_readme(self):
        with zipfile.ZipFile(one("zenthar-*-windows-x64.zip")) as archive:
            names = sorted(archive.namelist())
            self.assertEqual(names, ["COPYRIGHT.txt", "README.txt", "zenthar.exe", "zenthar.scr"])
            readme = archive.read("README.txt").decode("ascii")
            self.assertIn("\r\n", readme, "Windows line ends")
            self.assertNotIn("@VERSION@", readme)
            self.assertIn("free of charge", archive.read("COPYRIGHT.txt").decode("ascii"))
            for program in ("zenthar.exe", "zenthar.scr"):
                self.assertEqual(archive.read(program)[:2], b"MZ")

    def test_the_installer_installs_silently_and_the_uninstaller_removes_everything(self):
        wine = WineSession(BUILD)
        try:
            drive = os.path.join(wine.env["WINEPREFIX"], "drive_c")
            placed = {
                "program": os.path.join(drive, "Program Files", "Zenthar", "zenthar.exe"),
                "uninstaller": os.path.join(drive, "Program Files", "Zenthar", "uninstall.exe"),
                "licence": os.path.join(drive, "Program Files", "Zenthar", "COPYRIGHT.txt"),
                "screensaver": os.path.join(drive, "windows", "system32", "zenthar.scr"),
                "Start-menu entry": os.path.join(drive, "ProgramData", "Microsoft", "Windows",
                                                 "Start Menu", "Programs", "Zenthar.lnk"),
            }
            installed = wine.run(one("zenthar-*-setup.exe"), "/S", timeout=300)
            self.assertEqual(installed.returncode, 0, installed.stderr)
            for name, path in placed.items():
                with self.subTest(installed=name):
                    self.assertTrue(os.path.isfile(path), path)
            key = subprocess.run(["wine", "reg", "query", UNINSTALL_KEY, "/v",
                                  "UninstallString"], env=wine.env, capture_output=True,
                                 text=True, timeout=60)
            self.assertIn("uninstall.exe", key.stdout)
            version = wine.run(placed["program"], "--version")
            self.assertEqual(version.returncode, 0, version.stderr)
            self.assertIn("1.1", version.stdout)

            # The uninstaller copies itself away and runs from there: what
            # tells that it is done is what it removes.
            removed = wine.run(placed["uninstaller"], "/S", timeout=300)
            self.assertEqual(removed.returncode, 0, removed.stderr)
            folder = os.path.dirname(placed["program"])
            self.assertTrue(wait_for(lambda: not os.path.exists(folder), 60),
                            os.listdir(folder) if os.path.exists(folder) else "")
            for name, path in placed.items():
                with self.subTest(removed=name):
                    self.assertFalse(os.path.exists(path), path)
            key = subprocess.run(["wine", "reg", "query", UNINSTALL_KEY], env=wine.env,
                                 capture_output=True, text=True, timeout=60)
            self.assertNotEqual(key.returncode, 0, key.stdout)
        finally:
            wine.close()


if __name__ == "__main__":
    unittest.main()
