#!/usr/bin/env bash
# The Java desktop host as a whole process in a real (virtual) X display: the launcher loads
# the library and runs the engine demo; a message box of the host is answered with the
# keyboard and the answer arrives on the engine thread; a minimise and a restore reach the
# host's entry points and the engine's hooks; the exit prompt is answered "Leave", and the
# process ends by itself with code 0.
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

fail() { echo "FAIL: $*" >&2; echo "--- host log" >&2; cat "$log" >&2; kill "$pid" 2>/dev/null || true; exit 1; }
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
