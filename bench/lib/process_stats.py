"""What processes cost, read from /proc. A process that has gone counts for
nothing, so that a measurement taken as a process ends still adds up."""

import os

TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pids):
    """User and system time of the processes pids, in seconds."""
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / TICK


def on_cpu_seconds(pid):
    """The on-CPU time of the process's threads now running (schedstat):
    finer than the clock ticks cpu_seconds counts."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total / 1e9


def _status_mib(pids, field):
    total = None
    for pid in pids:
        try:
            with open("/proc/%d/status" % pid) as f:
                for line in f:
                    if line.startswith(field):
                        total = (total or 0) + int(line.split()[1])
        except OSError:
            pass
    return float("nan") if total is None else total / 1024


def peak_mib(pids):
    """The peak resident memory of the processes pids, summed, in MiB; NaN
    when none of them could be read."""
    return _status_mib(pids, "VmHWM:")


def rss_mib(pid):
    """The process's resident memory now, in MiB; NaN once it has gone."""
    return _status_mib([pid], "VmRSS:")
