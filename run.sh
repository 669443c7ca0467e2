#!/usr/bin/env bash
# Installs what is missing, builds, and starts the studio.
#   ./run.sh                  the studio
#   ./run.sh --batch FLAGS    the command-line renderer (./run.sh --batch --help lists the flags)
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

ensure_packages "${VELTRIN_BUILD_PACKAGES[@]}"
build_programs build veltrin-batch

if [ "${1:-}" = "--batch" ]; then
  shift
  exec "$VELTRIN_ROOT/build/src/veltrin-batch" "$@"
fi

echo "The studio window is not built yet. The command-line renderer is ready:"
echo "  ./run.sh --batch --help"
