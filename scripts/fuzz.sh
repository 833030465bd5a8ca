#!/bin/sh
# Builds the BMP decoder's libFuzzer target with clang in ./build-fuzz (or
# $BUILD_DIR) and runs it for the given number of seconds (default 60) on a
# copy of fuzz/corpus in a temporary directory, so nothing in the tree is
# written. Any crash, leak, undefined behaviour or wrong result fails the run;
# the input that caused it is printed in hex.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"
case "$seconds" in
'' | *[!0-9]* | 0)
    echo "fuzz: the time must be a whole number of seconds above 0, not '$seconds'" >&2
    exit 2
    ;;
esac

scripts/install-deps.sh
build="${BUILD_DIR:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DZENTHAR_FUZZ=ON -DZENTHAR_WERROR=ON \
    -DZENTHAR_BUILD_TESTS=OFF -DZENTHAR_BUILD_BENCHMARKS=OFF -DZENTHAR_BUILD_SHELL=OFF
cmake --build "$build" --target zenthar_bmp_fuzzer
fuzzer="$PWD/$build/fuzz/zenthar_bmp_fuzzer"

work="$(mktemp -d "${TMPDIR:-/tmp}/zenthar-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/findings"
cp fuzz/corpus/*.bmp "$work/corpus/"

# One worker: the fuzzer shares the machine with the build and tests.
status=0
UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
    "$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/findings/" "$work/corpus" || status=$?
if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/findings")" ]; then
    for finding in "$work/findings"/*; do
        [ -e "$finding" ] || continue
        echo "fuzz: $(basename "$finding"), $(wc -c <"$finding") bytes:" >&2
        od -A d -t x1 -v "$finding" >&2
    done
    echo "fuzz: the BMP decoder fuzzer found a fault (status $status)" >&2
    exit 1
fi
echo "fuzz: no finding in $seconds s"
