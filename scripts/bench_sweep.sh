#!/usr/bin/env bash
# Times a 100-variant sweep of the tree example: one job at a time against two (GNU parallel
# -j 1 and -j 2, and a plain shell loop over jobs.txt), and the sweep's own overhead (planning,
# page and sheet, timed by refreshing a finished sweep) against the variants' own run time (the
# sum of their run times in the job log). Not part of the tests: the figures depend on the
# machine and on what else runs on it.
#
#   scripts/bench_sweep.sh [VARIANTS]      (100 when not given; at most 160)
set -euo pipefail
source "$(dirname "$0")/common.sh"

variants="${1:-100}"
ensure_packages parallel
build_programs build veltrin-batch
batch="$VELTRIN_ROOT/build/src/veltrin-batch"
export PATH="$(dirname "$batch"):$PATH"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/tree.plan" <<PLAN
grammar $VELTRIN_ROOT/examples/grammars/tree.cad
set     --iterations 4 --center 420,600
vary    --angle 20..$((19 + variants))
PLAN

seconds() { python3 -c 'import sys,time; print(f"{time.time():.3f}")'; }
timed() {  # timed NAME COMMAND...: prints NAME and the wall-clock seconds
  local start end
  start=$(seconds)
  "${@:2}" >/dev/null
  end=$(seconds)
  python3 -c "print(f'{\"$1\":<44} {$end - $start:8.2f} s')"
  echo "$end - $start" | bc >"$work/$1.t"
}

echo "$variants variants of examples/grammars/tree.cad, $(nproc) cores"
timed plan-only "$batch" --sweep "$work/tree.plan" --out "$work/plan" --quiet
(cd "$work/plan" && timed shell-loop bash jobs.txt)
timed parallel-j1 "$batch" --sweep "$work/tree.plan" --out "$work/j1" --run -j 1 --quiet
timed parallel-j2 "$batch" --sweep "$work/tree.plan" --out "$work/j2" --run -j 2 --quiet
# Refreshing a finished sweep plans it again, reads every variant's report and writes the page
# and the sheet (every canvas decoded and shrunk): the sweep's whole own work.
timed overhead-plan-page-sheet "$batch" --sweep "$work/tree.plan" --out "$work/j1" --resume --quiet
mv "$work"/*.t "$work/plan/" 2>/dev/null || true
jobtime=$(awk -F'\t' 'NR > 1 { s += $4 } END { printf "%.2f", s }' "$work/j1/joblog.txt")
echo "variants' own run time (sum over the -j 1 job log)  $jobtime s"
python3 - "$work/plan" "$jobtime" <<'PY'
import sys, pathlib
t = {p.stem: float(p.read_text()) for p in pathlib.Path(sys.argv[1]).glob("*.t")}
jobs = float(sys.argv[2])
print(f"speed-up -j 2 over -j 1:        {t['parallel-j1'] / t['parallel-j2']:.2f}x")
print(f"speed-up -j 2 over a shell loop: {t['shell-loop'] / t['parallel-j2']:.2f}x")
print(f"sweep overhead / variants' time: {100 * t['overhead-plan-page-sheet'] / jobs:.1f} %")
PY
