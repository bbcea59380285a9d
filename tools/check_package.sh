#!/usr/bin/env bash
# Builds the Debian package of BUILD_DIR with CPack, unpacks it with dpkg-deb into a scratch
# root (no root rights, nothing on the system is touched) and checks what a player gets: the
# menu entry and its icons, a declared dependency for every library the binaries link and
# for the Java runtime, and the installed programs (the Java host that the menu starts, and
# the native launcher) starting headless from that root with all of their resources, each
# drawing what the same program of the build tree draws.
# Usage: check_package.sh BUILD_DIR BUILD_TREE_HOST BUILD_TREE_NATIVE WORK_DIR
# In a sanitizer build NB_HOST_PRELOAD names the runtime the java program must preload, and
# NB_HOST_ASAN_OPTIONS the sanitizer's options for the JVM (the native runs keep their own).
set -euo pipefail
build="$1" reference_host="$2" reference_native="$3" work="$4"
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
# The menu starts the game as scripts/play does: through the Java host's start script.
[ "$(head -c 2 "$prefix/bin/$exec_name")" = "#!" ] \
  || fail "the menu entry starts usr/bin/$exec_name, which is not the Java host's start script"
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

# Libraries that libnumbrook.so opens when first needed (dlopen) rather than links: the package
# that holds each is declared.
for soname in libcurl.so.4 libSDL2_mixer-2.0.so.0 libSDL2_ttf-2.0.so.0 libSDL2_image-2.0.so.0; do
  path="$(ldconfig -p | awk -v s="$soname" '$1 == s { print $NF; exit }')"
  [ -n "$path" ] || fail "$soname, which libnumbrook.so opens when needed, is not installed"
  owner="$(owner_of "$path")" || fail "no Debian package owns $path (opened by libnumbrook.so)"
  case "$declared" in *" $owner "*) ;; *) fail "libnumbrook.so opens $soname from '$owner', which Depends lacks" ;; esac
done

# --- the Java runtime ----------------------------------------------------------------
# Debian's Java 17 of this architecture: its java program, and AWT's X11 library for the
# host's dialogs, come with what Depends declares.
jvm="/usr/lib/jvm/java-17-openjdk-$(dpkg --print-architecture)"
pulled_in() { # PACKAGE: declared, or a direct dependency of a declared package
  local pkg
  case "$declared" in *" $1 "*) return 0 ;; esac
  for pkg in $declared; do
    dpkg-query -W -f '${Depends}\n' "$pkg" | tr ',|' '\n' | sed 's/(.*)//; s/:.*//; s/ //g' \
      | grep -qxF "$1" && return 0
  done
  return 1
}
for file in "$jvm/bin/java" "$jvm/lib/libawt_xawt.so"; do
  owner="$(owner_of "$file")" || fail "no Debian package owns $file"
  pulled_in "$owner" || fail "$file is in '$owner', which Depends does not pull in"
done

# --- the installed programs ------------------------------------------------------------
png_dir="$work/png"
mkdir -p "$png_dir"
run() { # run NAME PROGRAM [ARG...]: 30 headless frames as png/NAME.png; the log goes to stdout
  local png="$png_dir/$1.png"
  shift
  rm -rf "$work/data"
  env -u NB_ASSET_DIR -u LD_LIBRARY_PATH -u NB_JAVA NUMBROOK_DATA_DIR="$work/data" \
      SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
      timeout 120 "$@" --headless --frames 30 --size 360x640 --screenshot "$png" 2>&1 || return 1
  [ "$(png_size "$png")" = "360 640" ] || { echo "no 360x640 PNG at $png"; return 1; }
}
check_clean_log() { # NAME LOG
  if grep -qE '^[WE] ' <<< "$2"; then
    fail "$1 logged warnings or errors (a resource missing?)"
  fi
}
java_env=(env LD_PRELOAD="${NB_HOST_PRELOAD:-}" ASAN_OPTIONS="${NB_HOST_ASAN_OPTIONS:-${ASAN_OPTIONS:-}}")
# A java program first on PATH that is not the one to take.
fake="$work/fake-java"
mkdir -p "$fake"
printf '#!/bin/sh\necho "fake java ran"\nexit 3\n' > "$fake/java"
chmod +x "$fake/java"

# No resource folder is named: the installed programs must find their own. The JVM logs its
# boot class path (in its Java home), so the log shows which Java ran the game; the options
# reach it through the environment, as the host's start program creates the JVM itself.
# It also lists where its classes came from: the installed class-data archive, when the build
# made one (sanitizer builds do not).
[ -x "$prefix/lib/numbrook/numbrook-host-start" ] || fail "the package lacks the host's start program"
classes="$work/installed-host-classes.log"
paths="$work/installed-host-paths.log"
log="$(run installed-host "${java_env[@]}" PATH="$fake:$PATH" \
       JAVA_TOOL_OPTIONS="-Xlog:class+path=info:file=$paths -Xlog:class+load:file=$classes" \
       "$prefix/bin/$exec_name")" || { echo "$log"; fail "the installed program did not run"; }
echo "$log"
grep -qF "bootstrap loader class path=$jvm/lib/modules" "$paths" || fail "the installed program did not run on $jvm"
if [ -f "$build/numbrook-host.jsa" ]; then
  [ -f "$prefix/lib/numbrook/numbrook-host.jsa" ] || fail "the package lacks the host's class-data archive"
  grep -q "com.brellix.corvane.desktop.Launcher source: shared objects file (top)" "$classes" \
    || fail "the installed host did not take its classes from the installed archive"
fi
check_clean_log "the installed program" "$log"
log="$(run installed-native "$prefix/bin/numbrook-native")" \
  || { echo "$log"; fail "the installed native launcher did not run"; }
echo "$log"
check_clean_log "the installed native launcher" "$log"

reference="$(run build-tree-host "${java_env[@]}" NB_ASSET_DIR="$build/assets" "$reference_host")" \
  || { echo "$reference"; fail "the build tree's host did not run"; }
reference="$(run build-tree-native env NB_ASSET_DIR="$build/assets" "$reference_native")" \
  || { echo "$reference"; fail "the build tree's native launcher did not run"; }
for program in host native; do
  cmp -s "$png_dir/installed-$program.png" "$png_dir/build-tree-$program.png" \
    || fail "the installed $program program draws differently from the build tree's (compare $png_dir/*.png)"
done

# Without Debian's Java 17 the start script takes the java on PATH, and without any java it
# says so in one line: a copy of it that names a JVM folder that does not exist.
grep -qF "$jvm/bin/java" "$prefix/bin/$exec_name" || fail "the start script does not prefer $jvm/bin/java"
nojvm="$work/nojvm/numbrook"
mkdir -p "$work/nojvm/tools"
sed "s|$jvm/bin/java|$work/no-such-jvm/bin/java|g" "$prefix/bin/$exec_name" > "$nojvm"
chmod +x "$nojvm"
for tool in readlink dirname; do ln -sf "$(command -v "$tool")" "$work/nojvm/tools/$tool"; done
out="$(env -u NB_JAVA PATH="$fake:$work/nojvm/tools" "$nojvm" --headless 2>&1)" && rc=0 || rc=$?
if [ "$rc" != 3 ] || [ "$out" != "fake java ran" ]; then
  fail "without $jvm the start script did not take java from PATH: $out"
fi
out="$(env -u NB_JAVA PATH="$work/nojvm/tools" "$nojvm" --headless 2>&1)" && rc=0 || rc=$?
if [ "$rc" = 0 ] || [ "$(wc -l <<< "$out")" != 1 ] || [[ "$out" != "numbrook: no Java runtime found"* ]]; then
  fail "without any java the start script did not say so in one line (code $rc): $out"
fi
echo "package OK: installs into a scratch root and runs from there"
