#!/usr/bin/env bash
# Installs what is missing, builds, and starts the studio.
#   ./run.sh                  the studio
#   ./run.sh --batch FLAGS    the command-line renderer (./run.sh --batch --help lists the flags)
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

ensure_packages "${VELTRIN_BUILD_PACKAGES[@]}"

if [ "${1:-}" = "--batch" ]; then
  shift
  build_programs build veltrin-batch
  exec "$VELTRIN_ROOT/build/src/veltrin-batch" "$@"
fi

build_programs build veltrin veltrin-batch
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "There is no display to show the studio on; the command-line renderer needs none: ./run.sh --batch --help" >&2
  exit 1
fi
exec "$VELTRIN_ROOT/build/src/veltrin" "$@"
