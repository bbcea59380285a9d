#!/usr/bin/env bash
# Quitting as a whole process: from the window manager's close (WM_DELETE_WINDOW, as the
# title bar's button sends) to the end of the process, for the Java desktop host beside the
# native launcher, alternating, in one Xvfb display under openbox. Each run plays to the home
# screen first, so the close saves as a player's would; a third case shows one of the host's
# dialogs first (its toolkit threads then run until the end). The process is this script's own
# child, waited for, so no zombie lingers in the figure.
#   bench/quit.sh BUILD_DIR [RUNS]
# Goal: the desktop host ends within 300 ms of the close (median).
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x900x24" bash "$0" "$@"
fi
build="${1:?usage: quit.sh BUILD_DIR [RUNS]}"
runs="${2:-11}"
for exe in numbrook numbrook-host; do
  [ -x "$build/$exe" ] || { echo "no $build/$exe; build first" >&2; exit 1; }
done
work="$(mktemp -d)"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 1 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
# shellcheck source=tests/support/xwindows.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/support/xwindows.sh"
export SDL_AUDIODRIVER=dummy NB_ASSET_DIR="${NB_ASSET_DIR:-$build/assets}"
unset SDL_VIDEODRIVER

# Milliseconds from the close to the end of the process; with "dialog", after the host's
# check dialog (NB_HOST_DIALOG_CHECK) has been shown and answered.
time_to_exit() { # program [dialog]
  local log="$work/run.log" wid="" t0 dialog=""
  rm -rf "$work/data"
  NB_HOST_DIALOG_CHECK=$([ "${2:-}" = dialog ] && echo 1 || echo 0) \
    "$1" --size 360x640 --data-dir "$work/data" --verbose >"$log" 2>&1 &
  local pid=$!
  for _ in $(seq 1 100); do grep -qF "first frame on screen" "$log" && break; sleep 0.05; done
  sleep 1 # the splash gives way to the home screen
  if [ "${2:-}" = dialog ]; then
    dialog=$(window_named "Numbrook host check") || { kill -9 "$pid"; echo "no dialog from $1" >&2; exit 1; }
    xdotool windowactivate --sync "$dialog" key Return
    for _ in $(seq 1 100); do grep -qF "dialog check: button" "$log" && break; sleep 0.05; done
    sleep 0.3
  fi
  wid=$(window_named "Numbrook") || { kill -9 "$pid"; echo "no window from $1" >&2; exit 1; }
  t0=$EPOCHREALTIME
  wmctrl -i -c "$wid"
  wait "$pid" || { echo "$1 ended with an error" >&2; exit 1; }
  awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

native=() host=() dialog=()
time_to_exit "$build/numbrook" >/dev/null # warm the file cache for both
time_to_exit "$build/numbrook-host" >/dev/null
for _ in $(seq 1 "$runs"); do
  native+=("$(time_to_exit "$build/numbrook")")
  host+=("$(time_to_exit "$build/numbrook-host")")
  dialog+=("$(time_to_exit "$build/numbrook-host" dialog)")
done
n=$(printf '%s\n' "${native[@]}" | median)
h=$(printf '%s\n' "${host[@]}" | median)
d=$(printf '%s\n' "${dialog[@]}" | median)
printf '%-36s %10s %10s %8s\n' "case ($runs runs, median ms)" "ours" "baseline" "ratio"
awk -v h="$h" -v n="$n" -v d="$d" 'BEGIN {
  printf "%-36s %10.1f %10.1f %8.2f\n", "close to end: host vs native", h, n, h / n;
  printf "%-36s %10.1f %10.1f %8.2f\n", "host after a dialog vs native", d, n, d / n;
  printf "%-36s %10.1f %10s %8.2f\n", "host (worse case) vs goal", (d > h ? d : h), "300", (d > h ? d : h) / 300 }'
echo "native runs:             ${native[*]}"
echo "host runs:               ${host[*]}"
echo "host after dialog runs:  ${dialog[*]}"
