#!/usr/bin/env bash
# Whole-process input check in a real (virtual) X display: xdotool drags the demo's
# follower disc and the screenshot shows it at the drop point; Escape ends the run.
#   xvfb_input_check.sh LAUNCHER PROBE OUT_DIR
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 800x800x24" bash "$0" "$@"
fi
launcher="$1" probe="$2" out="$3"
mkdir -p "$out"
shot="$out/drag.png"
rm -f "$shot"
export NB_DEMO_STILL=1 SDL_AUDIODRIVER=dummy

window_of() { # waits for the demo's window, prints its id
  local wid=""
  for _ in $(seq 1 100); do
    wid=$(xdotool search --name "Numbrook engine demo" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    sleep 0.05
  done
  echo "no demo window appeared" >&2
  return 1
}

# 1. Drag from the follower's resting place (180, 576 in the window) to (300, 100).
"$launcher" --demo engine --size 360x640 --frames 150 --screenshot "$shot" &
pid=$!
wid=$(window_of)
sleep 0.3
xdotool mousemove --window "$wid" 180 576 mousedown 1
sleep 0.1
xdotool mousemove --window "$wid" 240 300
sleep 0.1
xdotool mousemove --window "$wid" 300 100
sleep 0.1
xdotool mouseup 1
wait "$pid"
"$probe" "$shot" 300 100 255 120 200     # the disc, pink, at the drop point
# NOTE: a bare "! cmd" does not stop a set -e script, so this check says so itself.
if "$probe" "$shot" 180 576 255 120 200; then  # and no longer where it started
  echo "the disc is still where the drag began" >&2
  exit 1
fi

# 2. Escape (the back key) ends a run that would otherwise go on for minutes, and the
#    demo goes to the background (where a game saves) on the way out.
log="$out/escape.log"
"$launcher" --demo engine --size 360x640 --frames 100000 >"$log" 2>&1 &
pid=$!
wid=$(window_of)
sleep 0.3
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key --window "$wid" Escape
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || {
    wait "$pid"
    cat "$log"
    last=$(grep -E 'demo: (background|foreground)' "$log" | tail -1 || true)
    case "$last" in
      *"demo: background") echo "Escape ended the run through the background" ;;
      *) echo "the run ended without going to the background" >&2; exit 1 ;;
    esac
    exit 0
  }
  sleep 0.05
done
kill "$pid"
echo "Escape did not end the run" >&2
exit 1
