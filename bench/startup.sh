#!/usr/bin/env bash
# Start-up time as a whole process: from the start of the process to the first frame on
# screen (the engine's "first frame on screen" line), for the Java desktop host (JVM start,
# library load and all) beside the native launcher, alternating, in one Xvfb display.
#   bench/startup.sh BUILD_DIR [RUNS] [BASELINE_BUILD_DIR]
# Goal: the desktop host within 300 ms, and within 100 ms of the native launcher. With a
# baseline build (another commit's build tree), both programs of both builds alternate, and
# the table compares this build's figures with the baseline's.
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 800x800x24" bash "$0" "$@"
fi
build="${1:?usage: startup.sh BUILD_DIR [RUNS] [BASELINE_BUILD_DIR]}"
runs="${2:-11}"
base="${3:-}"
for dir in "$build" ${base:+"$base"}; do
  for exe in numbrook numbrook-host; do
    [ -x "$dir/$exe" ] || { echo "no $dir/$exe; build first" >&2; exit 1; }
  done
done
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=dummy NB_DEMO_STILL=1
unset SDL_VIDEODRIVER

# Milliseconds from the start to the marker line; the process is then killed.
time_to_first_frame() {
  local t0 t1="" line
  t0=$EPOCHREALTIME
  coproc RUN { NB_ASSET_DIR="$(dirname "$1")/assets" exec "$@" --size 360x640 --data-dir "$data" --frames 100000 2>&1; }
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

median_of() { printf '%s\n' "$@" | median; }

native=() host=() base_native=() base_host=()
time_to_first_frame "$build/numbrook" >/dev/null # warm the file cache for both
time_to_first_frame "$build/numbrook-host" >/dev/null
if [ -n "$base" ]; then
  time_to_first_frame "$base/numbrook" >/dev/null
  time_to_first_frame "$base/numbrook-host" >/dev/null
fi
for _ in $(seq 1 "$runs"); do
  native+=("$(time_to_first_frame "$build/numbrook")")
  host+=("$(time_to_first_frame "$build/numbrook-host")")
  if [ -n "$base" ]; then
    base_native+=("$(time_to_first_frame "$base/numbrook")")
    base_host+=("$(time_to_first_frame "$base/numbrook-host")")
  fi
done
n=$(median_of "${native[@]}")
h=$(median_of "${host[@]}")
printf '%-32s %10s %10s %8s\n' "case ($runs runs, median ms)" "ours" "baseline" "ratio"
awk -v h="$h" -v n="$n" 'BEGIN { printf "%-32s %10.1f %10.1f %8.2f\n", "start to first frame", h, n, h / n;
  printf "%-32s %10.1f %10s %8s\n", "JVM host above native", h - n, "<= 100", "" }'
if [ -n "$base" ]; then
  bn=$(median_of "${base_native[@]}")
  bh=$(median_of "${base_host[@]}")
  awk -v h="$h" -v bh="$bh" -v n="$n" -v bn="$bn" 'BEGIN {
    printf "%-32s %10.1f %10.1f %8.2f\n", "host: this build vs baseline", h, bh, h / bh;
    printf "%-32s %10.1f %10.1f %8.2f\n", "native: this build vs baseline", n, bn, n / bn }'
  echo "baseline native runs: ${base_native[*]}"
  echo "baseline host runs:   ${base_host[*]}"
fi
echo "native runs: ${native[*]}"
echo "host runs:   ${host[*]}"
