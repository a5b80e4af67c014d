#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs the reply fuzzer
# for a bounded time, from the seed corpus in fuzz/corpus/replies (new inputs go to
# build-fuzz/corpus/replies, the seeds stay as they are).
#   scripts/fuzz.sh [SECONDS]     default 60
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
seconds=${1:-60}
build="$root/build-fuzz"

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVEL_FUZZ=ON -DKORVEL_BUILD_TESTS=OFF -DKORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_replies

corpus="$build/corpus/replies"
mkdir -p "$corpus" "$build/findings"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build/fuzz/fuzz_replies" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/findings/" "$corpus" "$root/fuzz/corpus/replies"
