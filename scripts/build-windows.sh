#!/bin/sh
# Installs what cross-building for Windows needs and builds the Windows
# programs in ./build-windows (or the folder given as $BUILD_DIR), passing
# any arguments on to CMake's configure step.
set -eu
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build-windows}"

scripts/install-deps.sh cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nsis python3

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64.cmake \
    -DZENTHAR_BUILD_BENCHMARKS=OFF "$@"
cmake --build "$build"
