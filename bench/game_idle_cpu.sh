#!/usr/bin/env bash
# Whole-process CPU of the game left alone in a window under Xvfb, from /proc/PID/stat: the
# home screen, then (after a tap on Play) a board with nothing moving. Music plays on the
# dummy audio driver throughout. Goal: at most 2 % of one core each. The engine demo's
# still scene (bench/idle_cpu.sh) is the baseline.
#   bench/game_idle_cpu.sh BUILD_DIR [SECONDS]
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 800x800x24" bash "$0" "$@"
fi
build="${1:?usage: game_idle_cpu.sh BUILD_DIR [SECONDS]}"
seconds="${2:-10}"
exe="$build/numbrook"
[ -x "$exe" ] || { echo "no $exe; build first" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# shellcheck source=bench/cpu_share.sh
source "$(dirname "$0")/cpu_share.sh"

SDL_AUDIODRIVER=dummy NB_ASSET_DIR="$build/assets" "$exe" --size 360x640 --data-dir "$data" 2>/dev/null &
pid=$!
sleep 3 # start-up (window, fonts, music decoding) and the splash are not idle time
cpu_share "home" "$pid" "$seconds"
wid=$(xdotool search --name "^Numbrook$" | head -1)
xdotool mousemove --window "$wid" 180 499 click 1 # Play
sleep 2
cpu_share "idle board" "$pid" "$seconds"
kill "$pid"; wait "$pid" 2>/dev/null || true
