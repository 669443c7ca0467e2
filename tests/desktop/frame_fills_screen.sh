#!/usr/bin/env bash
# frame_fills_screen.sh VELTRIN: on an X server with no window manager to maximise it, the
# studio's frame still fills the screen (1920x1200), so no window of it is cut off.
set -uo pipefail
studio="$1"
display=""
for n in $(seq 141 190); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free display" >&2; exit 1; }
Xvfb "$display" -screen 0 1920x1200x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
home="$(mktemp -d)"
cleanup() {
  kill "${app:-}" "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
QT_QPA_PLATFORM=xcb "$studio" --home "$home" >/dev/null 2>&1 &
app=$!
window="$(timeout 30 xdotool search --sync --name '^Veltrin 2\.4$' | head -1)"
[ -n "$window" ] || { echo "the studio's frame did not appear" >&2; exit 1; }
sleep 0.5
geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
echo "frame: $geometry"
[ "$geometry" = "1920x1200" ] || { echo "the frame does not fill the 1920x1200 screen" >&2; exit 1; }
