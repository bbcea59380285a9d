#!/usr/bin/env bash
# The Java desktop host as a whole process in a real (virtual) X display: the launcher loads
# the library and runs the engine demo; a message box of the host is answered with the
# keyboard and the answer arrives on the engine thread; a minimise and a restore reach the
# host's entry points and the engine's hooks; the exit prompt is answered "Leave", and the
# process ends by itself with code 0. Then the game itself under a window manager (openbox):
# the exit prompt and the About box are titled "Numbrook" with the game's icon, undecorated,
# transient for the game's window and centred over it, which takes no click while the prompt is open; Escape on
# the prompt stays, Escape closes the About box, and Enter on the prompt leaves. Last, RATE
# after a counted game thanks the player and names NB_FEEDBACK_PLACE.
#   desktop_host_e2e.sh BUILD_DIR OUT_DIR
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x900x24" bash "$0" "$@"
fi
build="$1" out="$2"
data="$out/data" log="$out/host.log"
rm -rf "$out"; mkdir -p "$data"
export SDL_AUDIODRIVER=dummy NB_DEMO_STILL=1 NB_HOST_DIALOG_CHECK=1
export NB_ASSET_DIR="${NB_ASSET_DIR:-$build/assets}"

wm=""
fail() {
  echo "FAIL: $*" >&2; echo "--- host log" >&2; cat "$log" >&2
  kill "$pid" 2>/dev/null || true; [ -z "$wm" ] || kill "$wm" 2>/dev/null || true; exit 1
}
# Generous waits: a CI machine may have two cores and run a sanitizer build.
wait_for_line() { # pattern [tries of 0.1 s]
  for _ in $(seq 1 "${2:-300}"); do grep -qF -- "$1" "$log" && return 0; sleep 0.1; done
  fail "no line \"$1\""
}
# shellcheck source=tests/support/xwindows.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xwindows.sh"
# Without a window manager a Swing dialog takes the keyboard once it is clicked.
answer_with_enter() { # dialog name
  local id; id=$(window_named "$1") || fail "no dialog \"$1\""
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove $((X + 12)) $((Y + 8)) click 1
  sleep 0.2
  xdotool key Return
}
# A window manager minimises by marking the window hidden; the engine reads that mark.
set_minimised() { # window yes|no
  if [ "$2" = yes ]; then xprop -id "$1" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN
  else xprop -id "$1" -remove _NET_WM_STATE; fi
}

# A sanitizer build names its runtime here: the java program must load it before the library.
LD_PRELOAD="${NB_HOST_PRELOAD:-}" "$build/numbrook-host" --demo engine --size 360x640 --data-dir "$data" --verbose >"$log" 2>&1 &
pid=$!
# NOTE: looked up once its first frame is on screen: SDL may replace the window it made first
# while the renderer starts, and an id taken before that names a window that is gone.
wait_for_line "first frame on screen"
game=$(window_named "Numbrook engine demo") || fail "no game window"

answer_with_enter "Numbrook host check"
wait_for_line "dialog check: button 0 answered on the engine thread"

set_minimised "$game" yes
wait_for_line "Java_com_brellix_corvane_System_onEnterBackground() 2"
wait_for_line "dialog check: message 19"
wait_for_line "demo: background"
set_minimised "$game" no
wait_for_line "Java_com_brellix_corvane_System_onEnterForeground() 2"
wait_for_line "dialog check: message 18"
wait_for_line "demo: foreground"

# The exit prompt, shown on that return, has the game window's class (a check dialog shown at
# launch may still have AWT's own: the host names its toolkit half a second after the launch).
prompt=$(window_named "Numbrook") || fail "no exit prompt"
xprop -id "$prompt" WM_CLASS | grep -qF '"numbrook", "numbrook"' || fail "exit prompt: $(xprop -id "$prompt" WM_CLASS)"
answer_with_enter "Numbrook"
wait_for_line "exit prompt answered: leave"
for _ in $(seq 1 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the host did not end after leaving (a JVM hang?)"
set +e; wait "$pid"; rc=$?; set -e
[ "$rc" -eq 0 ] || fail "exit code $rc"
# Leaving went through the background once more (where the game saves): both halves.
tail -n +"$(grep -nF "exit prompt answered: leave" "$log" | cut -d: -f1)" "$log" >"$out/after-leave.log"
grep -qF "demo: background" "$out/after-leave.log" || fail "no engine background hook on leaving"
grep -qF "dialog check: message 19" "$out/after-leave.log" || fail "no message 19 on leaving"
[ -s "$data/numbrook.log" ] || fail "no platform log in the writable folder"
echo "the desktop host answered its dialogs, went to the background and back, and left with code 0"

# --- the game's dialogs under a window manager ------------------------------------------------
data="$out/game-data" log="$out/game.log"
mkdir -p "$data"
unset NB_DEMO_STILL NB_HOST_DIALOG_CHECK
openbox >"$out/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 1 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done
export NB_DIALOG_PICTURE_DIR="$out/pictures"
LD_PRELOAD="${NB_HOST_PRELOAD:-}" "$build/numbrook-host" --size 360x640 --data-dir "$data" --verbose >"$log" 2>&1 &
pid=$!
# The game's window is the 360-point wide one; a dialog is any other window of that name.
game_window() {
  wait_for_line "first frame on screen"   # (see the first window's NOTE above)
  for _ in $(seq 1 300); do
    local id; id=$(xwininfo -root -tree | awk '/"(Kobalt|Numbrook)"/ && / 360x640\+/ { print $1; exit }')
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
dialog_window() { # name
  for _ in $(seq 1 100); do
    local id; id=$(xwininfo -root -tree | awk -v name="\"$1\":" 'index($0, name) && !/ 360x640\+/ { print $1; exit }')
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
activate() { timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true; sleep 0.2; }
count() { grep -cF -- "$1" "$log" || true; }
click_game() { # x y in the game's window
  local g; g=($(absolute "$game"))
  xdotool mousemove $((g[0] + $1)) $((g[1] + $2)) mousedown 1
  sleep 0.1
  xdotool mouseup 1
}
# A window's drawn area on the screen (without a frame): x y width height.
absolute() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
                           /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }'
}
# Title, icon, no frame of the window manager, and centred over the game (within 2 pixels).
# AWT sets a shown window's properties on its own thread, so each may trail the window a moment.
eventually() { for _ in $(seq 1 30); do "$@" && return 0; sleep 0.1; done; return 1; }
has_prop() { xprop -id "$1" "$2" | grep -q${4:-F} -- "$3"; }  # id property text [E: a pattern]
owned_by_game() { [ "$(printf '%d' "$(xprop -id "$1" WM_TRANSIENT_FOR | awk '{ print $NF }')")" -eq "$(printf '%d' "$game")" ]; }
check_dialog() { # id name
  eventually has_prop "$1" WM_NAME "\"$2\"" || fail "dialog \"$2\": title $(xprop -id "$1" WM_NAME)"
  eventually has_prop "$1" _NET_WM_ICON "Icon (" || fail "dialog \"$2\" has no icon"
  eventually owned_by_game "$1" || fail "dialog \"$2\" is not the game window's own: $(xprop -id "$1" WM_TRANSIENT_FOR)"
  eventually has_prop "$1" _MOTIF_WM_HINTS "= 0x[0-9a-f]+, 0x[0-9a-f]+, 0x0," E ||
    fail "dialog \"$2\" is framed: $(xprop -id "$1" _MOTIF_WM_HINTS)"
  local g d; g=($(absolute "$game")) d=($(absolute "$1"))
  local dx=$(( (d[0] + d[2] / 2) - (g[0] + g[2] / 2) )) dy=$(( (d[1] + d[3] / 2) - (g[1] + g[3] / 2) ))
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "dialog \"$2\" is off the game's centre by $dx, $dy"
}

game=$(game_window) || fail "no game window"
wait_for_line "PromotionManager.showNewsPrompt"   # the home screen is up
activate "$game"
xdotool key Escape
wait_for_line "exit prompt shown"
prompt=$(dialog_window "Numbrook") || fail "no exit prompt"
wait_for_line 'dialog "Numbrook" is the game window'"'"'s own'
check_dialog "$prompt" "Numbrook"
# A click on PLAY while the prompt is open reaches nothing: no game starts (its banner call).
banners=$(count "AdManager.hideBannerAd")
activate "$game"
click_game 180 499
sleep 0.5
[ "$(count "AdManager.hideBannerAd")" -eq "$banners" ] || fail "PLAY took a click under the exit prompt"
activate "$prompt"
xdotool key Escape
wait_for_line "exit prompt answered: stay"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the game ended after Escape on the exit prompt"
[ "$(count "exit prompt shown")" -eq 1 ] || fail "the Escape that answered the prompt reached the game too"

activate "$game"
click_game 310 50   # the "more" button, top right
wait_for_line "About box shown"
about=$(dialog_window "About Numbrook") || fail "no About box"
wait_for_line 'dialog "About Numbrook" is the game window'"'"'s own'
check_dialog "$about" "About Numbrook"
wait_for_line "dialog picture: $out/pictures/about-numbrook.png"
[ -s "$out/pictures/about-numbrook.png" ] || fail "no picture of the About box"
# scripts/gallery takes it for the README.
[ -z "${NB_GALLERY_DIR:-}" ] || cp "$out/pictures/about-numbrook.png" "$NB_GALLERY_DIR/about.png"
activate "$about"
xdotool key Escape
wait_for_line "About box closed"

activate "$game"
xdotool key Escape
for _ in $(seq 1 50); do [ "$(count "exit prompt shown")" -ge 2 ] && break; sleep 0.1; done
[ "$(count "exit prompt shown")" -ge 2 ] || fail "no second exit prompt"
prompt=$(dialog_window "Numbrook") || fail "no exit prompt the second time"
activate "$prompt"
xdotool key Return
wait_for_line "exit prompt answered: leave"
for _ in $(seq 1 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the game did not end after Enter on the exit prompt"
set +e; wait "$pid"; rc=$?; set -e
[ "$rc" -eq 0 ] || fail "the game's exit code $rc"
echo "under a window manager the game's dialogs looked and sat right; Escape stayed, Enter left"

# --- RATE after a counted game: thanks, and the deployment's place for feedback -------------
data="$out/rate-data" log="$out/rate.log"
mkdir -p "$data"
# A stored game one move (left) from its end.
cat >"$data/settings.json" <<'JSON'
{"values": {"GameIsFinished": false, "GameIsTutorial": false, "GameNextTile": 3,
            "GameSimpleGrid": "1,2,6,12,12,3,6,12,3,6,12,6,6,12,3,12", "GameTileQueue": "1,2,3"},
 "version": 1}
JSON
NB_FEEDBACK_PLACE="feedback@numbrook.invalid" LD_PRELOAD="${NB_HOST_PRELOAD:-}" \
  "$build/numbrook-host" --size 360x640 --data-dir "$data" --verbose >"$log" 2>&1 &
pid=$!
game=$(game_window) || fail "no game window for RATE"
sleep 1
activate "$game"
xdotool key Left
sleep 1.5                       # out of moves
click_game 180 560; sleep 0.3   # the count, then hurried
click_game 180 560
sleep 3                         # counted; RATE slides in
click_game 250 534              # RATE: bottom + (70, 0)
wait_for_line "rating: the player is thanked (feedback place: feedback@numbrook.invalid)"
thanks=$(dialog_window "Numbrook") || fail "no thank-you box"
wait_for_line 'dialog "Numbrook" is the game window'"'"'s own'
check_dialog "$thanks" "Numbrook"
wait_for_line "dialog picture: $out/pictures/numbrook.png"
activate "$thanks"
xdotool key Return
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the game ended after the thank-you"
kill "$pid"
set +e; wait "$pid"; set -e
kill "$wm" 2>/dev/null || true
echo "RATE thanked the player and named the place for feedback"
