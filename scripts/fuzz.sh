#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a
# bounded time from its seed corpus in fuzz/corpus/<name> (new inputs go to
# build-fuzz/corpus/<name>, the seeds stay as they are), with the dictionary of
# the keys the game reads. A failing input lands in build-fuzz/findings/.
#   scripts/fuzz.sh [SECONDS [WORKERS]]   default 60 and 1: a third of the time to fuzz_replies,
#                                          the rest to fuzz_screens; WORKERS processes for each
#                                          (their logs in build-fuzz/logs/<name>/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
seconds=${1:-60}
workers=${2:-1}
build="$root/build-fuzz"

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVEL_FUZZ=ON -DKORVEL_BUILD_TESTS=OFF -DKORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_replies fuzz_screens

mkdir -p "$build/findings"
# A small quarantine: the leak check scans the whole heap, and the screens fuzzer allocates a lot.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=32 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run() {
  local target=$1 corpus=$2 time=$3
  local options=(-max_total_time="$time" -print_final_stats=1 -timeout=20 -rss_limit_mb=2048 -max_len=65536
    -dict="$root/fuzz/replies.dict" -artifact_prefix="$build/findings/")
  mkdir -p "$build/corpus/$corpus"
  if [ "$workers" -le 1 ]; then
    "$build/fuzz/$target" "${options[@]}" "$build/corpus/$corpus" "$root/fuzz/corpus/$corpus"
    return
  fi
  # Each worker writes fuzz-N.log where it runs; the sum of their executions ends the run.
  local logs="$build/logs/$corpus"
  rm -rf "$logs" && mkdir -p "$logs"
  local status=0
  (cd "$logs" && "$build/fuzz/$target" -jobs="$workers" -workers="$workers" "${options[@]}" \
    "$build/corpus/$corpus" "$root/fuzz/corpus/$corpus") || status=$?
  awk -v target="$target" '/stat::number_of_executed_units/ { runs += $2; ++n }
    END { printf "%s: %d executions in %d workers\n", target, runs, n }' "$logs"/fuzz-*.log
  return "$status"
}
run fuzz_replies replies $((seconds / 3 > 0 ? seconds / 3 : 1))
run fuzz_screens screens $((seconds - seconds / 3 > 0 ? seconds - seconds / 3 : 1))
