#!/usr/bin/env bash
# The Java host's start script and its class-data archive, headless: the build tree's host
# loads its classes from the archive made at build time; a copy of the host whose archive
# does not match (another JVM's archive, a changed jar, a damaged file) starts all the same
# and says nothing about it.
#   class_archive_e2e.sh BUILD_DIR OUT_DIR JAVA
set -euo pipefail
build="$1" out="$2" java="$3"
rm -rf "$out"
mkdir -p "$out/data"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy NUMBROOK_DATA_DIR="$out/data"
export NB_ASSET_DIR="${NB_ASSET_DIR:-$build/assets}"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$build/numbrook-host.jsa" ] || fail "no class-data archive in $build"

# The JVM records where each class came from: through the environment, which reaches the JVM
# that the host's start program creates as well as a java program.
export JAVA_TOOL_OPTIONS="-Xlog:class+load:file=$out/classes.log"
# A java program of our own (NB_JAVA), which the start script runs as it is.
cat > "$out/java" <<JAVA
#!/bin/sh
exec "$java" "\$@"
JAVA
chmod +x "$out/java"
run() { # SCRIPT [JAVA]: one headless frame, through JAVA if named; its output in $out/run.log
  rm -f "$out/classes.log"
  NB_JAVA="${2:-}" "$1" --headless --frames 1 >"$out/run.log" 2>&1 || { cat "$out/run.log"; fail "$1 failed"; }
  grep -q "ran 1 frames" "$out/run.log" || { cat "$out/run.log"; fail "$1 ran no frame"; }
}
from_archive() { grep -q "com.brellix.corvane.desktop.Launcher source: shared objects file (top)" "$out/classes.log"; }

[ -x "$build/numbrook-host-start" ] || fail "no start program in $build"
run "$build/numbrook-host"
from_archive || fail "the host's classes did not come from its archive (through the start program)"
run "$build/numbrook-host" "$out/java"
from_archive || fail "the host's classes did not come from its archive (through a java program)"

# A copy of the host tree (the script finds the jar and the library beside itself).
copy="$out/copy"
mkdir -p "$copy"
cp "$build/numbrook-host" "$build/numbrook-host-start" "$copy/"
cp -p "$build/numbrook-host.jar" "$copy/"
ln -s "$build/libnumbrook.so" "$copy/libnumbrook.so"
cp "$build/numbrook-host.jsa" "$copy/numbrook-host.jsa"
run "$copy/numbrook-host"
from_archive || fail "a copy of the tree with the same jar did not use the archive"

# Each mismatch: the host starts, takes nothing from the archive, and logs nothing of it.
jvm_archive="$(dirname "$(readlink -f "$java")")/../lib/server/classes_nocoops.jsa"
for mismatch in jar foreign damaged; do
  chmod u+w "$copy/numbrook-host.jsa"
  cp "$build/numbrook-host.jsa" "$copy/numbrook-host.jsa"
  cp -p "$build/numbrook-host.jar" "$copy/numbrook-host.jar"
  case "$mismatch" in
    jar) touch -d '2001-01-01' "$copy/numbrook-host.jar" ;;
    foreign) cp "$jvm_archive" "$copy/numbrook-host.jsa" ;;
    damaged) head -c 4096 /dev/urandom >"$copy/numbrook-host.jsa" ;;
  esac
  run "$copy/numbrook-host"
  ! from_archive || fail "$mismatch: classes came from a mismatched archive"
  ! grep -qiE "cds|shared archive|class data|sharing" "$out/run.log" || { cat "$out/run.log"; fail "$mismatch: the mismatch was logged"; }
done
echo "ok"
