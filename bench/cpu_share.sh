# shellcheck shell=bash
# Sourced by the idle benchmarks: cpu_share LABEL PID SECONDS prints the whole-process CPU of
# PID (user + system of all its threads, from /proc/PID/stat) over SECONDS of wall time.
cpu_share() {
  local label="$1" pid="$2" seconds="$3" t0 s0 t1 s1
  t0=$(awk '{print $14 + $15}' "/proc/$pid/stat"); s0=$(date +%s.%N)
  sleep "$seconds"
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat"); s1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$(getconf CLK_TCK)" -v l="$label" \
    'BEGIN { printf "%-12s %.2f %% of one core over %.1f s\n", l, 100 * (b - a) / hz / (e - s), e - s }'
}
