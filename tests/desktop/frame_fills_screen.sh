#!/usr/bin/env bash
# frame_fills_screen.sh VELTRIN: on an X server with no window manager to maximise it, the
# studio's frame still fills the screen (1920x1200), so no window of it is cut off.
set -uo pipefail
studio="$1"
home="$(mktemp -d)"
cleanup() {
  kill "${app:-}" "${xvfb:-}" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
# Xvfb picks a free display itself and writes its number once it listens: no other test's
# server can take it between a look and the start.
Xvfb -displayfd 3 -screen 0 1920x1200x24 -dpi 96 -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do [ -s "$home/display" ] && break; sleep 0.05; done
[ -s "$home/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$home/display")"
QT_QPA_PLATFORM=xcb "$studio" --home "$home" >/dev/null 2>&1 &
app=$!
window="$(timeout 30 xdotool search --sync --name '^Veltrin 2\.4$' | head -1)"
[ -n "$window" ] || { echo "the studio's frame did not appear" >&2; exit 1; }
# The frame takes the screen's size once it is shown; a loaded machine may take a while.
for _ in $(seq 100); do
  geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
  [ "$geometry" = "1920x1200" ] && break
  sleep 0.1
done
echo "frame: $geometry"
[ "$geometry" = "1920x1200" ] || { echo "the frame does not fill the 1920x1200 screen" >&2; exit 1; }
