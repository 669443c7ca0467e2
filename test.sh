#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal build and once in
# an address + undefined-behaviour sanitizer build (both replay the fuzzing seeds and kept crash
# inputs); then, where clang is installed, each fuzzer for a short fixed number of runs.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

ensure_packages "${VELTRIN_BUILD_PACKAGES[@]}" "${VELTRIN_TEST_PACKAGES[@]}"
ensure_gltf_validator
# The tests that hand files to the real readers fail, rather than skip, when one is missing.
export VELTRIN_REQUIRE_READERS=1

echo "== normal build"
build_tree build -DCMAKE_BUILD_TYPE=Release -DVELTRIN_TESTS=ON -DVELTRIN_BENCH=ON
ctest --test-dir "$VELTRIN_ROOT/build" --output-on-failure -j "$(nproc)"

echo "== sanitizer build (address, undefined)"
build_tree build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIN_SANITIZE=ON -DVELTRIN_TESTS=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$VELTRIN_ROOT/build-asan" --output-on-failure -j "$(nproc)"

# The fuzzers, briefly, where clang is installed: the long runs are scripts/fuzz.sh --time.
if command -v clang++ >/dev/null; then
  echo "== fuzzing (a short fixed number of runs)"
  "$VELTRIN_ROOT/scripts/fuzz.sh" --runs 20000 grammar_file subsystem_file string_file tga
  "$VELTRIN_ROOT/scripts/fuzz.sh" --runs 2000 design
fi
