#!/usr/bin/env bash
# Builds the Debian package of BUILD_DIR with CPack, unpacks it with dpkg-deb into a scratch
# root (no root rights, nothing on the system is touched) and checks what a player gets: the
# menu entry and its icons, a declared dependency for every library the binaries link, and
# the installed program starting headless from that root with all of its resources, drawing
# what the build tree's program draws.
# Usage: check_package.sh BUILD_DIR BUILD_TREE_PROGRAM WORK_DIR
set -euo pipefail
build="$1" reference_exe="$2" work="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" > "$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  fail "cpack could not build the package"
fi
debs=("$work"/cpack/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "expected one .deb in $work/cpack"; fi
deb="${debs[0]}"
echo "package: $(basename "$deb")"
root="$work/root"
dpkg-deb -x "$deb" "$root"
prefix="$root/usr"

# --- menu entry and icons ------------------------------------------------------------
desktop="$prefix/share/applications/numbrook.desktop"
[ -f "$desktop" ] || fail "no menu entry at ${desktop#"$root"}"
desktop-file-validate "$desktop" || fail "the menu entry is not valid"
exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
[ -x "$prefix/bin/$exec_name" ] || fail "the menu entry starts '$exec_name', which is not in usr/bin"
icon="$(sed -n 's/^Icon=//p' "$desktop")"
png_size() { # prints "WIDTH HEIGHT" of a PNG, or nothing
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || return 0
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}
for n in 16 24 32 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${n}x${n}/apps/$icon.png"
  [ -f "$png" ] || fail "no ${n}x${n} icon '$icon'"
  [ "$(png_size "$png")" = "$n $n" ] || fail "${png#"$root"} is not a ${n}x${n} PNG"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"

# --- resources -----------------------------------------------------------------------
# Every file of the build's resource folder (apart from CMake's own) is installed unchanged.
assets="$prefix/share/numbrook/assets"
[ -d "$assets" ] || fail "no resources at ${assets#"$root"}"
count=0
while IFS= read -r -d '' file; do
  rel="${file#"$build/assets/"}"
  cmp -s "$file" "$assets/$rel" || fail "resource $rel is missing or differs in the package"
  count=$((count + 1))
done < <(find "$build/assets" -name CMakeFiles -prune -o -type f ! -name Makefile ! -name '*.cmake' -print0)
echo "resources: $count files"

# --- dependencies ------------------------------------------------------------------
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
declared=" $(echo "$depends" | tr ',|' '\n' | sed 's/(.*)//; s/:.*//' | xargs) "
for pkg in $declared; do
  dpkg-query -W "$pkg" > /dev/null 2>&1 || fail "dependency '$pkg' is not a package this system knows"
done
# The owner of a library file; merged /usr means dpkg may know it under /lib or /usr/lib.
owner_of() {
  local real candidate
  real="$(realpath "$1")"
  for candidate in "$1" "${1#/usr}" "/usr$1" "$real" "${real#/usr}"; do
    dpkg -S "$candidate" 2> /dev/null | head -n 1 | cut -d: -f1 && return 0
  done
  return 1
}
while IFS= read -r -d '' file; do
  [ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' \n')" = "7f454c46" ] || continue
  ldd_out="$(env -u LD_LIBRARY_PATH ldd "$file")"
  if grep -q "not found" <<< "$ldd_out"; then
    echo "$ldd_out"
    fail "${file#"$root"} does not find all its libraries"
  fi
  for soname in $(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    # The dynamic loader (needed once a library uses thread-local storage) is libc6's.
    case "$soname" in ld-linux*) soname_owner_check=libc6 ;; *) soname_owner_check= ;; esac
    if [ -n "$soname_owner_check" ]; then
      case "$declared" in *" libc6 "*) continue ;; *) fail "Depends lacks libc6 (the dynamic loader)" ;; esac
    fi
    path="$(awk -v s="$soname" '$1 == s && $2 == "=>" { print $3 }' <<< "$ldd_out")"
    [ -n "$path" ] || fail "${file#"$root"}: cannot locate $soname"
    # Shipped in the package itself (libnumbrook.so, through the program's RUNPATH).
    case "$path" in "$root"/*) continue ;; esac
    # A sanitizer build links its runtime; no package of ours is built that way.
    case "$soname" in libasan.*|libubsan.*|libtsan.*) continue ;; esac
    owner="$(owner_of "$path")" || fail "no Debian package owns $path (needed by ${file#"$root"})"
    case "$declared" in *" $owner "*) ;; *) fail "${file#"$root"} links $soname from '$owner', which Depends lacks" ;; esac
  done
done < <(find "$root" -type f -print0)

# --- the installed program ---------------------------------------------------------------
run() { # run EXE PNG [NAME=VALUE...]: a headless screenshot; the log goes to stdout
  env -u NB_ASSET_DIR -u LD_LIBRARY_PATH NUMBROOK_DATA_DIR="$work/data" SDL_VIDEODRIVER=dummy \
      SDL_AUDIODRIVER=dummy "${@:3}" cmake -DEXE="$1" -DOUT="$2" \
      "-DARGS=--headless;--frames;30;--size;360x640" -P "$here/run_and_check_png.cmake" 2>&1
}
# No resource folder is named: the installed program must find its own.
log="$(run "$prefix/bin/$exec_name" "$work/installed.png")" || { echo "$log"; fail "the installed program did not run"; }
echo "$log"
if grep -qE '^[WE] ' <<< "$log"; then
  fail "the installed program logged warnings or errors (a resource missing?)"
fi
rm -rf "$work/data"
reference="$(run "$reference_exe" "$work/build-tree.png" NB_ASSET_DIR="$build/assets")" \
  || { echo "$reference"; fail "the build tree's program did not run"; }
cmp -s "$work/installed.png" "$work/build-tree.png" \
  || fail "the installed program draws differently from the build tree's (compare $work/*.png)"
echo "package OK: installs into a scratch root and runs from there"
