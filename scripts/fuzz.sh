#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (address + undefined sanitizers) and fuzzes them.
#   scripts/fuzz.sh --time SECONDS [HARNESS...]   fuzz each harness for that long
#   scripts/fuzz.sh --runs N [HARNESS...]         fuzz each harness for N executions
# Harnesses: grammar_file subsystem_file string_file tga design (all when none is named).
# The growing corpus of each harness is kept in build-fuzz/corpus/HARNESS; an input that
# crashes is written to tests/fuzz/HARNESS/, where the normal test run replays it once the
# fault is fixed. Exits non-zero when a harness crashed.
set -euo pipefail
source "$(dirname "$0")/common.sh"

limit=()
case "${1:-}" in
  --time) limit=(-max_total_time="$2") ;;
  --runs) limit=(-runs="$2") ;;
  *) echo "usage: scripts/fuzz.sh --time SECONDS|--runs N [HARNESS...]" >&2; exit 2 ;;
esac
shift 2
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(grammar_file subsystem_file string_file tga design)

command -v clang++ >/dev/null || { echo "clang++ is not installed: no fuzzing" >&2; exit 2; }
build_tree build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVELTRIN_FUZZ=ON -DVELTRIN_TESTS=OFF -DVELTRIN_BENCH=OFF

status=0
for h in "${harnesses[@]}"; do
  corpus="$VELTRIN_ROOT/build-fuzz/corpus/$h"
  crashes="$VELTRIN_ROOT/tests/fuzz/$h"
  mkdir -p "$corpus" "$crashes"
  log="$VELTRIN_ROOT/build-fuzz/fuzz-$h.log"
  echo "== fuzzing $h"
  # A whole design is larger than a loader's input; 4 KB holds every choice the harness makes.
  if "$VELTRIN_ROOT/build-fuzz/fuzz/fuzz_$h" "${limit[@]}" -max_len=4096 -print_final_stats=1 \
       -artifact_prefix="$crashes/" "$corpus" "$VELTRIN_ROOT/examples/grammars" "$VELTRIN_ROOT/tests/data" \
       "$crashes" >"$log" 2>&1; then
    grep -E "^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)|cov: " "$log" |
      tail -5
  else
    status=1
    echo "fuzz_$h failed; see $log" >&2
    tail -40 "$log" >&2
  fi
done
exit "$status"
