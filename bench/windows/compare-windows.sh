#!/bin/sh
# compare-windows.sh [-s SECONDS] [-w WARMUP] [SIZE]...: the Windows programs
# under Wine beside the Linux program on one private Xvfb per size (default
# 640x480 and 1920x1080); see compare_windows.py. Builds what is missing.
set -eu
cd "$(dirname "$0")/../.."
[ -x build-windows/zenthar.exe ] && [ -x build-windows/bench/zenthar-swap-bench.exe ] ||
    scripts/build-windows.sh -DZENTHAR_BUILD_TESTS=ON
[ -x build/shell/zenthar ] || scripts/build.sh
exec python3 bench/windows/compare_windows.py --windows-build "$PWD/build-windows" \
    --linux-program "$PWD/build/shell/zenthar" "$@"
