#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
#   scripts/run-tests.sh            normal build in build/
#   scripts/run-tests.sh --sanitize AddressSanitizer + UBSan build in build-asan/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

build="$root/build"
flags=(-DKORVEL_SANITIZE=OFF)
if [[ "${1:-}" == "--sanitize" ]]; then
  build="$root/build-asan"
  flags=(-DKORVEL_SANITIZE=ON -DKORVEL_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi
jobs=$(nproc)

cmake -S "$root" -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
# The tests draw with SDL's offscreen driver and make no sound: no display needed.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$jobs"
