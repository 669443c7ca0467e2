#!/usr/bin/env bash
# Times the 3D view (upload and frames for 10 k, 100 k and 1 M objects) on Xvfb with Mesa's
# software OpenGL, beside the glTF export of the same solids. Builds what it needs first.
set -euo pipefail
source "$(dirname "$0")/common.sh"
ensure_packages "${VELTRIN_BUILD_PACKAGES[@]}" xvfb libgl1-mesa-dri libbenchmark-dev
build_tree build -DCMAKE_BUILD_TYPE=Release -DVELTRIN_BENCH=ON
xvfb-run -a -s "-screen 0 1920x1200x24" "$VELTRIN_ROOT/build/bench/view3d_bench"
