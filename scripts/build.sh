#!/bin/sh
# Configures and builds Zenthar in ./build (or the folder given as $BUILD_DIR),
# passing any arguments on to CMake's configure step.
set -eu
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja "$@"
cmake --build "$build"
