#!/usr/bin/env bash
# Whole-process CPU of the windowed demo under Xvfb, from /proc/PID/stat.
#   bench/idle_cpu.sh BUILD_DIR [SECONDS]
# Measures a still scene (NB_DEMO_STILL=1: nothing changes, so frames are not drawn)
# and the animated demo. Goal for the still scene: at most 2 % of one core.
set -euo pipefail
# Without a display, run this script again inside a virtual one.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 800x800x24" bash "$0" "$@"
fi
build="${1:?usage: idle_cpu.sh BUILD_DIR [SECONDS]}"
seconds="${2:-10}"
exe="$build/numbrook"
[ -x "$exe" ] || { echo "no $exe; build first" >&2; exit 1; }

# shellcheck source=bench/cpu_share.sh
source "$(dirname "$0")/cpu_share.sh"
measure() { # label, env assignments...
  local label="$1"; shift
  env "$@" SDL_AUDIODRIVER=dummy NB_ASSET_DIR="$build/assets" "$exe" --demo engine --size 360x640 2>/dev/null &
  local pid=$!
  sleep 2 # start-up (window, font, music decoding) is not idle time
  cpu_share "$label" "$pid" "$seconds"
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

measure still NB_DEMO_STILL=1
measure animated NB_DEMO_STILL=0
