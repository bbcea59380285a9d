# shellcheck shell=bash
# Shared by the scripts in this folder: package check, configure, build.
# Sourced, not run.
set -euo pipefail
NB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
NB_JOBS="${NB_JOBS:-$(nproc)}"

# nb_missing_packages [LIST]: the packages of LIST (scripts/packages.txt by default) that
# are not installed.
nb_missing_packages() {
  local pkg missing=()
  while read -r pkg; do
    case "$pkg" in ''|'#'*) continue ;; esac
    # A nodejs that bundles npm conflicts with Debian's npm package: its command is enough.
    if [ "$pkg" = npm ] && command -v npm >/dev/null; then continue; fi
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done < "${1:-$NB_ROOT/scripts/packages.txt}"
  echo "${missing[@]:-}"
}

# nb_apt_get ARGS...: apt-get that waits (up to NB_APT_LOCK_WAIT seconds, 600 by default)
# while another installation holds the package manager's locks, rather than failing at once.
# dpkg's lock has apt's own timeout; the lists lock of "update" has none, so a refusal that
# names a lock is retried.
nb_apt_get() {
  local wait="${NB_APT_LOCK_WAIT:-600}" start=$SECONDS err rc
  err="$(mktemp)"
  while :; do
    rc=0
    apt-get -o DPkg::Lock::Timeout="$wait" "$@" 2>"$err" || rc=$?
    cat "$err" >&2
    if [ "$rc" -ne 0 ] && grep -q 'Could not get lock\|Unable to acquire\|is held by process' "$err" &&
       [ $((SECONDS - start)) -lt "$wait" ]; then
      echo "Waiting for the package manager's lock..." >&2
      sleep 5
      continue
    fi
    rm -f "$err"
    return "$rc"
  done
}

# nb_install_packages [LIST]: installs what LIST names and is missing.
nb_install_packages() {
  local missing
  missing="$(nb_missing_packages "$@")"
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: $missing"
    export DEBIAN_FRONTEND=noninteractive
    nb_apt_get update -qq
    # shellcheck disable=SC2086
    nb_apt_get install -y -qq --no-install-recommends $missing
  else
    echo "Missing Debian packages. Install them with:"
    echo "  sudo apt-get install $missing"
    exit 1
  fi
}

# nb_cache_has DIR -DNAME=VALUE: whether DIR's CMake cache already holds that setting.
nb_cache_has() {
  local setting="${2#-D}"
  awk -v name="${setting%%=*}" -v value="${setting#*=}" '
    { key = $0; sub(/=.*/, "", key); sub(/:.*/, "", key)
      if (key == name) { found = (substr($0, index($0, "=") + 1) == value) } }
    END { exit !found }' "$1/CMakeCache.txt"
}

# nb_build DIR [-DNAME=VALUE...]: configure when DIR is new or one of the settings differs
# from its cache (an older folder of scripts/play may still build the tests), then build
# incrementally.
nb_build() {
  local dir="$1"; shift
  local arg configure=0
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    configure=1
  else
    for arg in "$@"; do nb_cache_has "$dir" "$arg" || configure=1; done
  fi
  # Named targets must be known to the build files, which a test file added since the last
  # configure is not yet: such a build configures again (quick, from the cache).
  if [ "$configure" = 1 ]; then
    cmake -S "$NB_ROOT" -B "$dir" "$@"
  elif [ -n "${NB_BUILD_TARGETS:-}" ]; then
    cmake -S "$NB_ROOT" -B "$dir" "$@" >/dev/null
  fi
  # NB_BUILD_TARGETS (optional): build only these targets.
  local targets=()
  [ -n "${NB_BUILD_TARGETS:-}" ] && read -r -a targets <<< "--target $NB_BUILD_TARGETS"
  cmake --build "$dir" -j "$NB_JOBS" "${targets[@]}"
}
