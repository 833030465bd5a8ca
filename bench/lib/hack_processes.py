"""The processes a screensaver daemon started, found by their program."""

import os


def hack_pids(path):
    """Pids of the running processes whose executable is path."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.readlink("/proc/%s/exe" % entry) == path:
                    found.append(int(entry))
            except OSError:
                pass
    return found
