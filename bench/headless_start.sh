#!/usr/bin/env bash
# A headless run of one frame as a whole process, beside the floor: bench/sdl_floor.cpp, the
# least SDL2 program opening the same drivers. The two alternate, RUNS times each; medians of
# wall time (fork to exit), CPU of all threads (user + system) and peak resident memory, all
# from nb_proc_stats (wait4), so no shell or timing program is counted.
#   bench/headless_start.sh BUILD_DIR [RUNS] [CPU]
# CPU, when given, pins every run to that core (taskset).
# Goals: wall and CPU at most 1.5 x the floor, peak memory at most 2 x.
set -euo pipefail
build="${1:?usage: headless_start.sh BUILD_DIR [RUNS] [CPU]}"
runs="${2:-21}"
for exe in numbrook nb_sdl_floor nb_proc_stats; do
  [ -x "$build/$exe" ] || { echo "no $build/$exe; build first" >&2; exit 1; }
done
pin=()
[ -n "${3:-}" ] && pin=(taskset -c "$3")
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy NB_ASSET_DIR="$build/assets" NUMBROOK_DATA_DIR="$data"

ours=() floor=()
"${pin[@]}" "$build/numbrook" --headless --frames 1 >/dev/null 2>&1 # warm the file cache
"${pin[@]}" "$build/nb_sdl_floor" >/dev/null 2>&1
for ((i = 0; i < runs; i++)); do
  ours+=("$("${pin[@]}" "$build/nb_proc_stats" "$build/numbrook" --headless --frames 1 2>/dev/null)")
  floor+=("$("${pin[@]}" "$build/nb_proc_stats" "$build/nb_sdl_floor" 2>/dev/null)")
done

# median COLUMN LINES...: the median of one column of the "wall cpu rss" lines.
median() {
  local col=$1
  shift
  printf '%s\n' "$@" | awk -v c="$col" '{ print $c }' | sort -n |
    awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
printf '%-40s %10s %10s %7s\n' "case ($runs runs each, alternating, medians)" "ours" "floor" "ratio"
row() { # label column divisor unit
  local o f
  o=$(median "$2" "${ours[@]}")
  f=$(median "$2" "${floor[@]}")
  awk -v l="$1" -v o="$o" -v f="$f" -v d="$3" -v u="$4" \
    'BEGIN { printf "%-40s %7.1f %-2s %7.1f %-2s %6.2f\n", l, o / d, u, f / d, u, o / f }'
}
row "headless --frames 1, wall" 1 1000 ms
row "headless --frames 1, CPU (all threads)" 2 1000 ms
row "headless --frames 1, peak RSS" 3 1024 MB
echo "ours wall ms:  $(printf '%s\n' "${ours[@]}" | awk '{ print $1 / 1000 }' | sort -n | tr '\n' ' ')"
echo "floor wall ms: $(printf '%s\n' "${floor[@]}" | awk '{ print $1 / 1000 }' | sort -n | tr '\n' ' ')"
