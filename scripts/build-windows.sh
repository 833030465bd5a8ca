#!/bin/sh
# Installs what cross-building for Windows needs and builds the Windows
# programs in ./build-windows (or the folder given as $BUILD_DIR), passing
# any arguments on to CMake's configure step.
set -eu
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build-windows}"

packages="cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nsis python3"
missing=""
for package in $packages; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing="$missing $package"
done
if [ -n "$missing" ]; then
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    # shellcheck disable=SC2086
    $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64.cmake \
    -DZENTHAR_BUILD_BENCHMARKS=OFF "$@"
cmake --build "$build"
