#!/bin/sh
# Installs what is missing, builds Zenthar in ./build (or $BUILD_DIR) and runs
# every test: plain, headless OpenGL, window logic and GUI tests under Xvfb.
# Arguments go to CMake's configure step.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh "$@"
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j2
