#!/usr/bin/env bash
# Whole-process start-to-exit time of a headless run of one frame, median of N runs:
# wall time, and CPU of the process with all its threads (user + system, from the
# shell's children totals).
#   bench/headless_start.sh BUILD_DIR [RUNS] [CPU]
# CPU, when given, pins the runs to that core (taskset). Goal: at most 25 ms median.
set -euo pipefail
build="${1:?usage: headless_start.sh BUILD_DIR [RUNS] [CPU]}"
runs="${2:-21}"
exe="$build/numbrook"
[ -x "$exe" ] || { echo "no $exe; build first" >&2; exit 1; }
pin=()
[ -n "${3:-}" ] && pin=(taskset -c "$3")
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# Wall time from bash's clock and CPU from its `times` (children's user and system time, the
# second line), both without starting a process between the two readings.
walls=() cpus=()
for ((i = 0; i < runs; i++)); do
  times >"$data/c0"
  t0=$EPOCHREALTIME
  env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy NB_ASSET_DIR="$build/assets" NUMBROOK_DATA_DIR="$data" \
    "${pin[@]}" "$exe" --headless --frames 1 >/dev/null 2>&1
  t1=$EPOCHREALTIME
  times >"$data/c1"
  walls+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%d", (b - a) * 1e6 }')")
  cpus+=("$(awk 'FNR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); v = (u[1] * 60 + u[2] + s[1] * 60 + s[2]) * 1e6 }
                 FNR == 2 && NR == FNR { a = v } END { printf "%d", v - a }' "$data/c0" "$data/c1")")
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) / 1000 }'; }
echo "headless --frames 1, $runs runs: median wall $(median "${walls[@]}") ms, median CPU (all threads) $(median "${cpus[@]}") ms"
echo "wall ms, fastest to slowest: $(printf '%s\n' "${walls[@]}" | sort -n | awk '{ printf "%.1f ", $1 / 1000 }')"
