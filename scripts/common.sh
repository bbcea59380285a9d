# shellcheck shell=bash
# Shared by scripts/play and scripts/test: package check, configure, build.
# Sourced, not run.
set -euo pipefail
NB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
NB_JOBS="${NB_JOBS:-$(nproc)}"

nb_missing_packages() {
  local pkg missing=()
  while read -r pkg; do
    case "$pkg" in ''|'#'*) continue ;; esac
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done < "$NB_ROOT/scripts/packages.txt"
  echo "${missing[@]:-}"
}

nb_install_packages() {
  local missing
  missing="$(nb_missing_packages)"
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
  else
    echo "Missing Debian packages. Install them with:"
    echo "  sudo apt-get install $missing"
    exit 1
  fi
}

# nb_build DIR [cmake args...]: configure once, then build incrementally.
nb_build() {
  local dir="$1"; shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$NB_ROOT" -B "$dir" "$@"
  fi
  cmake --build "$dir" -j "$NB_JOBS"
}
