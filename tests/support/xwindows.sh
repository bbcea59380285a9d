# shellcheck shell=bash
# Sourced by the Xvfb checks. window_named NAME prints the id of the window with that exact
# name, waiting up to 30 s for it to appear.
# NOTE: xwininfo, not "xdotool search", which misses windows once AWT's are on the display.
window_named() {
  for _ in $(seq 1 300); do
    local id; id=$(xwininfo -name "$1" 2>/dev/null | awk '/Window id:/ { print $4 }' || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
