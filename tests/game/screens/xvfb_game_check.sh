#!/usr/bin/env bash
# The game as a whole process in a real (virtual) X display, started the way scripts/play
# starts it (the Java desktop host loads the library): xdotool taps Play, drags a move and
# presses two arrow keys, then Escape (the back key, which saves); the process is killed.
# A second run resumes the game: its screenshot shows the board, not the home screen.
# Then, resumed in a window again, a move each and SIGTERM, then SIGINT, to the Java process:
# each must save the moved board (as closing the window does) before the process ends.
#   xvfb_game_check.sh BUILD_DIR PROBE OUT_DIR
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 800x800x24" bash "$0" "$@"
fi
build="$1" probe="$2" out="$3"
data="$out/data" log="$out/game.log" shot="$out/resumed.png"
rm -rf "$out"; mkdir -p "$data"
export SDL_AUDIODRIVER=dummy
export NB_ASSET_DIR="${NB_ASSET_DIR:-$build/assets}"
host="$build/numbrook-host"
[ -x "$host" ] || host="$build/numbrook"

fail() { echo "FAIL: $*" >&2; echo "--- log" >&2; cat "$log" >&2 || true; kill -9 "$pid" 2>/dev/null || true; exit 1; }
# shellcheck source=tests/support/xwindows.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/xwindows.sh"
settings() { cat "$data/settings.json" 2>/dev/null || true; }

# 1. A new player: the splash, then the home screen; Play; a drag to the left, Up, Right.
#    Window pixels: 360 x 640 on a 320 x 568.9 design, 1.125 pixels per point.
LD_PRELOAD="${NB_HOST_PRELOAD:-}" "$host" --size 360x640 --data-dir "$data" --verbose >"$log" 2>&1 &
pid=$!
wid=$(window_named "Numbrook") || fail "no game window"
sleep 2
xdotool mousemove --window "$wid" 180 499 click 1     # Play, at (0.5, 0.22) of the window
sleep 1
xdotool mousemove --window "$wid" 250 330 mousedown 1
sleep 0.05
for x in 220 190 160 130 100; do xdotool mousemove --window "$wid" "$x" 332; sleep 0.03; done
xdotool mouseup 1
sleep 0.5
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key --window "$wid" Up
sleep 0.4
xdotool key --window "$wid" Right
sleep 0.4
xdotool key --window "$wid" Escape                    # the back key keeps the game
for _ in $(seq 1 100); do settings | grep -q '"GameSimpleGrid"' && break; sleep 0.1; done
kill -9 "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
settings | grep -q '"GameSimpleGrid"' || fail "no saved board after the back key"
settings | tr -d ' \n' | grep -q '"GameIsFinished":false' || fail "the saved game is not resumable: $(settings)"

# 2. Back after the kill: the game resumes at once (after the splash).
LD_PRELOAD="${NB_HOST_PRELOAD:-}" "$host" --size 360x640 --data-dir "$data" --frames 90 --screenshot "$shot" \
  >>"$log" 2>&1 &
pid=$!
wait "$pid" || fail "the second run failed"
"$probe" "$shot" 2 2 216 226 231 6 || fail "not the screen's background"
"$probe" "$shot" 180 320 188 202 210 12 || fail "no board at the centre (the board's rim between the cells)"
if "$probe" "$shot" 180 499 253 152 64 30; then fail "the home screen's Play button is showing"; fi

# 3. A move, then a signal to the JVM (which owns SIGTERM and SIGINT): the board must be
#    saved on the way out. Arrow keys only, so the board (not the home screen) is all it can
#    be; a move anywhere changes the board (a tile slides and one is added).
grid() { settings | tr -d ' \n' | grep -o '"GameSimpleGrid":"[^"]*"' || true; }
move_then_signal() { # signal
  local before; before=$(grid)
  # NOTE: a script's background job starts with SIGINT ignored, and the JVM keeps it so.
  env --default-signal=INT LD_PRELOAD="${NB_HOST_PRELOAD:-}" "$host" --size 360x640 --data-dir "$data" \
    --verbose >>"$log" 2>&1 &
  pid=$!
  wid=$(window_named "Numbrook") || fail "no game window ($1 case)"
  sleep 3
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  for key in Left Down Right Up; do xdotool key --window "$wid" "$key"; sleep 0.4; done
  kill -s "$1" "$pid"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the host did not end within 10 s of $1"
  wait "$pid" 2>/dev/null || true
  [ -n "$before" ] || fail "no saved board before the $1 case"
  local after; after=$(grid)
  [ -n "$after" ] || fail "no saved board after $1"
  [ "$after" != "$before" ] || fail "$1 ended the host without saving the moves (board still $before)"
  settings | tr -d ' \n' | grep -q '"GameIsFinished":false' || fail "the game saved at $1 is not resumable"
}
move_then_signal TERM
move_then_signal INT
echo "played, saved with the back key, killed, and resumed on the board; SIGTERM and SIGINT saved the moves"
