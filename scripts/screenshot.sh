#!/usr/bin/env bash
# Makes the README's picture of the studio from the real program: draws the tree example in
# the studio window on Qt's offscreen platform and saves the window as docs/studio.png.
#   scripts/screenshot.sh [FILE.png]
set -euo pipefail
source "$(dirname "$0")/common.sh"

out="${1:-$VELTRIN_ROOT/docs/studio.png}"
ensure_packages "${VELTRIN_BUILD_PACKAGES[@]}"
build_programs build veltrin
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$(dirname "$out")"
QT_QPA_PLATFORM=offscreen "$VELTRIN_ROOT/build/src/veltrin" --home "$home" --screenshot "$out" \
  --grammar "$VELTRIN_ROOT/examples/grammars/tree.cad" --iterations 4 --center 420,600
echo "wrote $out"
