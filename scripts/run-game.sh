#!/usr/bin/env bash
# Builds the desktop game and runs it. Any options are passed on (see --help).
# Without a display it runs headless and writes a screenshot instead of a window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

build="$root/build"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target korvel-miner

args=("$@")
given() { # given --option: whether the caller passed it (as "--option value" or "--option=value")
  local a
  for a in "${args[@]}"; do [[ "$a" == "$1" || "$a" == "$1="* ]] && return 0; done
  return 1
}
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]] && ! given --help; then
  extra=(--headless)
  given --screenshot || extra+=(--screenshot "$build/screenshot.png")
  given --seconds || given --script || extra+=(--seconds 5)
  echo "run-game: no display found; running headless (${extra[*]})"
  args=("${extra[@]}" "${args[@]}")
fi
exec "$build/app/korvel-miner" "${args[@]}"
