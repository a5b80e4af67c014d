#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a
# bounded time from its seed corpus in fuzz/corpus/<name> (new inputs go to
# build-fuzz/corpus/<name>, the seeds stay as they are), with the dictionary of
# the keys the game reads. A failing input lands in build-fuzz/findings/.
#   scripts/fuzz.sh [SECONDS]     default 60: a third to fuzz_replies, the rest to fuzz_screens
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
seconds=${1:-60}
build="$root/build-fuzz"

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVEL_FUZZ=ON -DKORVEL_BUILD_TESTS=OFF -DKORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_replies fuzz_screens

mkdir -p "$build/findings"
# A small quarantine: the leak check scans the whole heap, and the screens fuzzer allocates a lot.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=32 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run() {
  local target=$1 corpus=$2 time=$3
  mkdir -p "$build/corpus/$corpus"
  "$build/fuzz/$target" -max_total_time="$time" -print_final_stats=1 -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
    -dict="$root/fuzz/replies.dict" -artifact_prefix="$build/findings/" "$build/corpus/$corpus" "$root/fuzz/corpus/$corpus"
}
run fuzz_replies replies $((seconds / 3 > 0 ? seconds / 3 : 1))
run fuzz_screens screens $((seconds - seconds / 3 > 0 ? seconds - seconds / 3 : 1))
