#!/usr/bin/env bash
# Runs the tests of the code that crosses threads (the HTTP client, the main-thread
# queue, the ads, the server client, the protected storage's writer) under
# ThreadSanitizer, in build-tsan/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build="$root/build-tsan"

cmake -S "$root" -B "$build" -DKORVEL_TSAN=ON -DKORVEL_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target test_engine_services test_game_core test_game_server

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KORVEL_TEST=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
# Each program is bounded, so a hang fails the run instead of holding CI; its
# output is shown only when it fails.
run() {
  local log="$build/$1.log"
  if timeout 300 "$build/tests/$1" --gtest_brief=1 "${@:2}" >"$log" 2>&1; then
    echo "tsan: $1 $(grep -E '^\[==========\] .* ran' "$log")"
  else
    cat "$log"
    echo "tsan: $1 failed"
    return 1
  fi
}
run test_engine_services --gtest_filter='CurlHttpClient*:RewardedVideo*:DesktopServices*:*Link*:FileSecureStore*'
run test_game_core --gtest_filter='KRAds*'
run test_game_server
