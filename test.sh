#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal build and once in
# an address + undefined-behaviour sanitizer build.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

ensure_packages "${VELTRIN_BUILD_PACKAGES[@]}" "${VELTRIN_TEST_PACKAGES[@]}"

echo "== normal build"
build_tree build -DCMAKE_BUILD_TYPE=Release -DVELTRIN_TESTS=ON -DVELTRIN_BENCH=ON
ctest --test-dir "$VELTRIN_ROOT/build" --output-on-failure -j "$(nproc)"

echo "== sanitizer build (address, undefined)"
build_tree build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIN_SANITIZE=ON -DVELTRIN_TESTS=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$VELTRIN_ROOT/build-asan" --output-on-failure -j "$(nproc)"
