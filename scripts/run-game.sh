#!/usr/bin/env bash
# Builds the desktop game and runs it. Any options are passed on (see --help).
# Without a display it runs headless and writes a screenshot instead of a window.
# With no game server configured (--server, KORVEL_SERVER_URL or server_url in
# the settings file) it starts the local stand-in server on a free port of
# 127.0.0.1, plays against it with a data folder of its own and stops it when
# the game ends: a stand-in for trying the game, not the game's server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

build="$root/build"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target korvel-miner korvel-stand-in

args=("$@")
given() { # given --option: whether the caller passed it (as "--option value" or "--option=value")
  local a
  for a in "${args[@]}"; do [[ "$a" == "$1" || "$a" == "$1="* ]] && return 0; done
  return 1
}
value_of() { # value_of --option: the value the caller gave it, "" when none
  local i
  for ((i = 0; i < ${#args[@]}; i++)); do
    [[ "${args[i]}" == "$1="* ]] && { echo "${args[i]#*=}"; return; }
    [[ "${args[i]}" == "$1" ]] && ((i + 1 < ${#args[@]})) && { echo "${args[i + 1]}"; return; }
  done
}
server_configured() {
  given --server && return 0
  [[ -n "${KORVEL_SERVER_URL:-}" ]] && return 0
  local settings
  settings=$(value_of --settings)
  [[ -n "$settings" ]] || settings="${XDG_CONFIG_HOME:-$HOME/.config}/korvel-miner/settings.conf"
  [[ -f "$settings" ]] && grep -Eq '^[[:space:]]*server_url[[:space:]]*=' "$settings"
}

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]] && ! given --help; then
  extra=(--headless)
  given --screenshot || extra+=(--screenshot "$build/screenshot.png")
  given --seconds || given --script || extra+=(--seconds 5)
  echo "run-game: no display found; running headless (${extra[*]})"
  args=("${extra[@]}" "${args[@]}")
fi

# A mine from a file sends no requests; --help starts nothing.
if server_configured || given --mine || given --help; then
  exec "$build/app/korvel-miner" "${args[@]}"
fi

# The stand-in's folders are the player's alone. Its game data folder is not the
# usual one: a stand-in token sent to a real server would bring a 401, which
# resets the stored game.
standin_home="${XDG_DATA_HOME:-$HOME/.local/share}/korvel-miner-stand-in"
(umask 077 && mkdir -p "$standin_home/game")
given --data-dir || args=(--data-dir "$standin_home/game" "${args[@]}")
runtime=$(mktemp -d)
console="$standin_home/console.log"
(umask 077 && touch "$console")

# The stand-in's console (its one-time codes among it) is its own: appended to
# its log and shown on the terminal when there is one, never in the game's output.
if { : >/dev/tty; } 2>/dev/null; then
  "$build/standin/korvel-stand-in" --data-dir "$standin_home/server" --port-file "$runtime/port" \
    --api-key-file "$runtime/key" > >(tee -a "$console" >/dev/tty) 2>&1 &
else
  "$build/standin/korvel-stand-in" --data-dir "$standin_home/server" --port-file "$runtime/port" \
    --api-key-file "$runtime/key" >>"$console" 2>&1 &
fi
standin=$!
stop_standin() {
  kill "$standin" 2>/dev/null || true
  wait "$standin" 2>/dev/null || true
  rm -rf "$runtime"
}
trap stop_standin EXIT

for _ in $(seq 100); do
  [[ -s "$runtime/port" ]] && break
  kill -0 "$standin" 2>/dev/null || { echo "run-game: the stand-in server did not start (see $console)" >&2; exit 1; }
  sleep 0.1
done
[[ -s "$runtime/port" ]] || { echo "run-game: the stand-in server did not start in time (see $console)" >&2; exit 1; }

echo "run-game: no game server configured; playing against the local stand-in server on 127.0.0.1:$(cat "$runtime/port")"
echo "run-game: (a stand-in for trying the game, not the game's server; its console, with the one-time codes, is also in $console)"
status=0
KORVEL_SERVER_URL="http://127.0.0.1:$(cat "$runtime/port")" KORVEL_API_KEY="$(cat "$runtime/key")" \
  "$build/app/korvel-miner" "${args[@]}" || status=$?
exit "$status"
