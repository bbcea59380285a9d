#!/usr/bin/env bash
# The game as a whole process in a real (virtual) X display, started the way scripts/play
# starts it (the Java desktop host loads the library): xdotool taps Play, drags a move and
# presses two arrow keys, then Escape (the back key, which saves); the process is killed.
# A second run resumes the game: its screenshot shows the board, not the home screen.
# Then, resumed in a window again, a move each and SIGTERM, SIGINT, then SIGHUP, to the Java
# process, and SIGHUP and SIGTERM to the native launcher: each must save the moved board (as
# closing the window does) before the process ends; a close through the window manager too,
# whose time to the end of the process is printed. Under a window manager (openbox, started
# here): the window's class and title; a resized and a full-screen window draw the picture
# scaled to fit, and a click on Play at its scaled place starts a game. Without GL the native
# launcher draws in software.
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
# The game's window once its first frame is on screen: the window SDL makes first can be
# replaced while the renderer starts, so an id taken earlier may name a window that is gone.
first_frames() { grep -cF "first frame on screen" "$1" 2>/dev/null || true; }
shown_game_window() { # log, its count of first frames before the launch
  for _ in $(seq 1 300); do [ "$(first_frames "$1")" -gt "$2" ] && break; sleep 0.1; done
  window_named "Numbrook"
}
native="$build/numbrook"

# A window manager: resizing, full screen and the close button need one.
openbox --sm-disable >"$out/openbox.log" 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"

# 1. A new player: the splash, then the home screen; Play; a drag to the left, Up, Right.
#    Window pixels: 360 x 640 on a 320 x 568.9 design, 1.125 pixels per point.
LD_PRELOAD="${NB_HOST_PRELOAD:-}" "$host" --size 360x640 --data-dir "$data" --verbose >"$log" 2>&1 &
pid=$!
wid=$(shown_game_window "$log" 0) || fail "no game window"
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
#    Each case starts from the same early game, so four moves can never end it.
grid() { settings | tr -d ' \n' | grep -o '"GameSimpleGrid":"[^"]*"' || true; }
cp "$data/settings.json" "$out/early-game.json"
move_then_signal() { # signal|close [program]
  cp "$out/early-game.json" "$data/settings.json"
  local before frames; before=$(grid) program="${2:-$host}"; frames=$(first_frames "$log")
  # NOTE: a script's background job starts with SIGINT ignored, and the JVM keeps it so.
  env --default-signal=INT LD_PRELOAD="${NB_HOST_PRELOAD:-}" "$program" --size 360x640 --data-dir "$data" \
    --verbose >>"$log" 2>&1 &
  pid=$!
  wid=$(shown_game_window "$log" "$frames") || fail "no game window ($1 case)"
  sleep 3
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  for key in Left Down Right Up; do xdotool key --window "$wid" "$key"; sleep 0.4; done
  local t0=$EPOCHREALTIME
  if [ "$1" = close ]; then wmctrl -i -c "$wid"; else kill -s "$1" "$pid"; fi
  for _ in $(seq 1 500); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
  kill -0 "$pid" 2>/dev/null && fail "$(basename "$program") did not end within 10 s of $1"
  wait "$pid" 2>/dev/null || true
  echo "$(basename "$program") $1: ended $(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", (b - a) * 1000 }') ms after it"

  [ -n "$before" ] || fail "no saved board before the $1 case"
  local after; after=$(grid)
  [ -n "$after" ] || fail "no saved board after $1"
  [ "$after" != "$before" ] || fail "$1 ended the host without saving the moves (board still $before)"
  settings | tr -d ' \n' | grep -q '"GameIsFinished":false' || fail "the game saved at $1 is not resumable"
}
move_then_signal TERM
move_then_signal INT
move_then_signal HUP
move_then_signal close
move_then_signal HUP "$native"
move_then_signal TERM "$native"

# 4. The window under a window manager, for each program: its class and title.
for program in "$host" "$native"; do
  rm -rf "$data"; mkdir -p "$data"
  frames=$(first_frames "$log")
  LD_PRELOAD="${NB_HOST_PRELOAD:-}" "$program" --size 360x640 --data-dir "$data" --verbose >>"$log" 2>&1 &
  pid=$!
  wid=$(shown_game_window "$log" "$frames") || fail "no game window ($(basename "$program"))"
  xprop -id "$wid" WM_CLASS | grep -qF 'WM_CLASS(STRING) = "numbrook", "numbrook"' ||
    fail "$(basename "$program"): $(xprop -id "$wid" WM_CLASS)"
  xprop -id "$wid" _NET_WM_NAME | grep -qF '= "Numbrook"' || fail "$(basename "$program"): $(xprop -id "$wid" _NET_WM_NAME)"
  # The icon is set just after the window is made, so it may trail the name by a moment.
  for _ in $(seq 1 50); do xprop -id "$wid" _NET_WM_ICON | grep -qF 'Icon (128 x 128)' && break; sleep 0.1; done
  xprop -id "$wid" _NET_WM_ICON | grep -qF 'Icon (128 x 128)' || fail "$(basename "$program") has not the game's icon"
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
done

# 5. Resized, then full screen (F11), then back: the picture is drawn at the new size, and a
#    click on Play at its scaled place starts a game (the back key then saves it).
rm -rf "$data"; mkdir -p "$data"
: >"$out/window.log"
LD_PRELOAD="${NB_HOST_PRELOAD:-}" "$host" --size 360x640 --data-dir "$data" --verbose >"$out/window.log" 2>&1 &
pid=$!
wid=$(shown_game_window "$out/window.log" 0) || fail "no game window (resize case)"
sleep 2
wait_for_picture() { # the engine's line about the picture, exactly; waits up to 10 s
  for _ in $(seq 1 100); do grep -qF -- "$1" "$out/window.log" && return 0; sleep 0.1; done
  fail "no line \"$1\" (last: $(grep -F "picture " "$out/window.log" | tail -1))"
}
wmctrl -i -r "$wid" -e 0,10,10,600,400
wait_for_picture "picture 225x400 at 188,0 in a 600x400 window"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key --window "$wid" F11
wait_for_picture "picture 450x800 at 175,0 in a 800x800 window (full screen)"
lines=$(grep -cF "picture " "$out/window.log")
xdotool key --window "$wid" F11
for _ in $(seq 1 100); do
  tail -n +"$((lines + 1))" "$out/window.log" | grep -qF "picture 225x400 at 188,0 in a 600x400 window" && break
  sleep 0.1
done
tail -n +"$((lines + 1))" "$out/window.log" | grep -qF "picture 225x400 at 188,0 in a 600x400 window" ||
  fail "full screen did not end with F11"
# Play at (0.5, 0.22) of the picture from its bottom: (112, 312) of 225 x 400, plus the band.
# A game screen hides the home screen's banner: that line says the click started a game. The
# home screen shows its banner once it is up (on a loaded machine the splash may still be).
for _ in $(seq 1 100); do grep -qF "AdManager.showBannerAd" "$out/window.log" && break; sleep 0.1; done
banners=$(grep -cF "AdManager.hideBannerAd" "$out/window.log" || true)
xdotool mousemove --window "$wid" $((188 + 112)) 312 click 1
for _ in $(seq 1 100); do
  [ "$(grep -cF "AdManager.hideBannerAd" "$out/window.log" || true)" -gt "$banners" ] && break
  sleep 0.1
done
sleep 0.5
xdotool key --window "$wid" Escape
for _ in $(seq 1 50); do settings | grep -q '"GameSimpleGrid"' && break; sleep 0.1; done
settings | grep -q '"GameSimpleGrid"' || fail "the click on the scaled Play did not start a game"
wmctrl -i -c "$wid"
for _ in $(seq 1 500); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
kill -0 "$pid" 2>/dev/null && fail "the host did not end within 10 s of the close"
wait "$pid" 2>/dev/null || true
# The size comes back at the next start, and the game adapts to it.
grep -qE '^-?[0-9]+ -?[0-9]+ 600 400 0 360 640 100$' "$data/window.txt" || fail "window kept as: $(cat "$data/window.txt")"
cat "$out/window.log" >>"$log"

# 6. A display without GL (its driver cannot be loaded): the window is a plain one, drawn in
#    software, and the game starts in it.
rm -rf "$data"; mkdir -p "$data"
SDL_OPENGL_LIBRARY=/nonexistent/libGL.so.1 "$native" --size 360x640 --data-dir "$data" --verbose --frames 30 \
  >"$out/nogl.log" 2>&1 || fail "no start without GL: $(tail -3 "$out/nogl.log")"
grep -qF "renderer software" "$out/nogl.log" || fail "without GL: $(grep -F "Surface:" "$out/nogl.log" | head -3)"
grep -qF "first frame on screen" "$out/nogl.log" || fail "no first frame without GL"
echo "played, saved with the back key, killed, and resumed on the board; SIGTERM, SIGINT, SIGHUP and a close saved the moves;"
echo "the window has the game's class, title and icon, resizes and goes full screen with the picture scaled to fit; without GL it draws in software"
