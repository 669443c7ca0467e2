#!/usr/bin/env bash
# run_on_xvfb.sh PROGRAM [ARGS...]: runs a window test on a real X server (Xvfb, 1920x1200 at
# 96 dpi) with a window manager (openbox), as a desktop would show it; both are ended after.
set -uo pipefail
for tool in Xvfb openbox xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    echo "run_on_xvfb.sh: $tool is missing (./test.sh installs it)" >&2
    exit 1
  fi
done
# A display of its own, so that tests running side by side do not meet: Xvfb picks a free one
# itself and writes its number once it listens.
number="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1920x1200x24 -dpi 96 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do [ -s "$number" ] && break; sleep 0.05; done
display="$(head -1 "$number")"
rm -f "$number"
[ -n "$display" ] || { echo "run_on_xvfb.sh: Xvfb did not start" >&2; kill "$xvfb" 2>/dev/null; exit 1; }
export DISPLAY=":$display"
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
cleanup() {
  kill "$wm" "$xvfb" 2>/dev/null
  wait "$wm" "$xvfb" 2>/dev/null
}
trap cleanup EXIT
QT_QPA_PLATFORM=xcb "$@"
