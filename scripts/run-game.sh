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
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]] && [[ ! " ${args[*]} " =~ " --headless " ]]; then
  shot="$root/build/screenshot.png"
  echo "run-game: no display found; running headless for 5 s and writing $shot"
  args=(--headless --seconds 5 --screenshot "$shot" "${args[@]}")
fi
exec "$build/app/korvel-miner" "${args[@]}"
