#!/usr/bin/env bash
# Start-up time as a whole process: from the start of the process to the first frame on
# screen (the engine's "first frame on screen" line), for the Java desktop host (JVM start,
# library load and all) beside the native launcher, alternating, in one Xvfb display.
#   bench/startup.sh BUILD_DIR [RUNS]
# Goal: the desktop host within 300 ms, and within 100 ms of the native launcher.
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 800x800x24" bash "$0" "$@"
fi
build="${1:?usage: startup.sh BUILD_DIR [RUNS]}"
runs="${2:-11}"
for exe in numbrook numbrook-host; do
  [ -x "$build/$exe" ] || { echo "no $build/$exe; build first" >&2; exit 1; }
done
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=dummy NB_DEMO_STILL=1 NB_ASSET_DIR="${NB_ASSET_DIR:-$build/assets}"
unset SDL_VIDEODRIVER

# Milliseconds from the start to the marker line; the process is then killed.
time_to_first_frame() {
  local t0 t1="" line
  t0=$EPOCHREALTIME
  coproc RUN { exec "$@" --size 360x640 --data-dir "$data" --frames 100000 2>&1; }
  local pid=$RUN_PID
  while IFS= read -r line <&"${RUN[0]}"; do
    if [[ $line == *"first frame on screen"* ]]; then t1=$EPOCHREALTIME; break; fi
  done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$t1" ] || { echo "no first frame from $*" >&2; exit 1; }
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

native=() host=()
time_to_first_frame "$build/numbrook" >/dev/null # warm the file cache for both
time_to_first_frame "$build/numbrook-host" >/dev/null
for _ in $(seq 1 "$runs"); do
  native+=("$(time_to_first_frame "$build/numbrook")")
  host+=("$(time_to_first_frame "$build/numbrook-host")")
done
n=$(printf '%s\n' "${native[@]}" | median)
h=$(printf '%s\n' "${host[@]}" | median)
printf '%-32s %10s %10s %8s\n' "case ($runs runs, median ms)" "ours" "baseline" "ratio"
awk -v h="$h" -v n="$n" 'BEGIN { printf "%-32s %10.1f %10.1f %8.2f\n", "start to first frame", h, n, h / n;
  printf "%-32s %10.1f %10s %8s\n", "JVM host above native", h - n, "<= 100", "" }'
echo "native runs: ${native[*]}"
echo "host runs:   ${host[*]}"
