#!/bin/sh
# Builds the Windows programs (scripts/build-windows.sh, passing any
# arguments on to CMake) and runs their tests under Wine, each suite on a
# private Xvfb in a fresh Wine prefix of its own that is removed afterwards,
# with every Wine process in it ended (wineserver -k). The frame tests hold
# the Windows frames against the Linux headless render, so the Linux build
# in ./build (or $LINUX_BUILD_DIR) is made too when it is missing.
set -eu
cd "$(dirname "$0")/.."
windows_build="${BUILD_DIR:-build-windows}"
linux_build="${LINUX_BUILD_DIR:-build}"

scripts/install-deps.sh wine wine64 xvfb xdotool python3 libx11-6 libxext6

BUILD_DIR="$windows_build" scripts/build-windows.sh -DZENTHAR_BUILD_TESTS=ON "$@"
if [ ! -x "$linux_build/tools/frames/zenthar-frames" ]; then
    scripts/install-deps.sh
    cmake -S . -B "$linux_build" -G Ninja
    cmake --build "$linux_build" --target zenthar-frames
fi

absolute() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
ZENTHAR_WINDOWS_BUILD=$(absolute "$windows_build")
ZENTHAR_FRAMES=$(absolute "$linux_build")/tools/frames/zenthar-frames
export ZENTHAR_WINDOWS_BUILD ZENTHAR_FRAMES
cd tests/windows
status=0
pids=""
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# The suites run side by side, each on its own display and prefix.
for suite in test_window_program test_frames test_screensaver test_packages; do
    [ -f "$suite.py" ] || continue
    python3 -m unittest -v "$suite" >"$logs/$suite.log" 2>&1 &
    pids="$pids $!:$suite"
done
for entry in $pids; do
    pid=${entry%%:*}
    suite=${entry#*:}
    if wait "$pid"; then
        echo "== $suite: passed"
    else
        status=1
        echo "== $suite: FAILED"
    fi
    cat "$logs/$suite.log"
done
exit $status
