#!/usr/bin/env bash
# Times a 100-variant sweep of the tree example: one job at a time against two (GNU parallel
# -j 1 and -j 2, and a plain shell loop over jobs.txt), and the sweep's own overhead (planning,
# page and sheet, timed by refreshing a finished sweep) against the variants' own time. Each
# figure is the best of a few runs, in wall-clock seconds and in CPU seconds (user + system),
# since on a shared machine other work stretches the wall clock. Not part of the tests.
#
#   scripts/bench_sweep.sh [VARIANTS] [ROUNDS] [ITERATIONS]   (100 variants, 3 rounds, 4 passes)
set -euo pipefail
source "$(dirname "$0")/common.sh"

variants="${1:-100}"
rounds="${2:-3}"
iterations="${3:-4}"
ensure_packages parallel
build_programs build veltrin-batch
batch="$VELTRIN_ROOT/build/src/veltrin-batch"
export PATH="$(dirname "$batch"):$PATH"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/tree.plan" <<PLAN
grammar $VELTRIN_ROOT/examples/grammars/tree.cad
set     --iterations $iterations --center 420,600
vary    --angle 20..$((19 + variants))
PLAN

# measure NAME COMMAND...: appends "NAME wall cpu" (seconds; cpu = user + system of the
# command and its children) to $work/times.
measure() {
  local name="$1"
  shift
  /usr/bin/time -f "$name %e %U %S" -a -o "$work/raw" "$@" >/dev/null
}

"$batch" --sweep "$work/tree.plan" --out "$work/jobs" --quiet
for round in $(seq "$rounds"); do
  rm -rf "$work/plan" "$work/j1" "$work/j2" "$work/jobs"/{joblog.txt,variants/*}
  measure plan-only "$batch" --sweep "$work/tree.plan" --out "$work/plan" --quiet
  measure shell-loop bash -c "cd '$work/jobs' && bash jobs.txt"
  measure parallel-j1 "$batch" --sweep "$work/tree.plan" --out "$work/j1" --run -j 1 --quiet
  measure parallel-j2 "$batch" --sweep "$work/tree.plan" --out "$work/j2" --run -j 2 --quiet
  # Refreshing a finished sweep plans it again, reads what every variant left and writes the
  # page and the sheet: the sweep's whole own work after its jobs.
  measure overhead "$batch" --sweep "$work/tree.plan" --out "$work/j1" --resume --quiet
done

echo "$variants variants of examples/grammars/tree.cad ($iterations passes), $(nproc) cores, best of $rounds rounds; load now: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work/raw" <<'PY'
import sys
best = {}
for line in open(sys.argv[1]):
    name, wall, user, system = line.split()
    wall, cpu = float(wall), float(user) + float(system)
    w, c = best.get(name, (wall, cpu))
    best[name] = (min(w, wall), min(c, cpu))
for name in ["plan-only", "shell-loop", "parallel-j1", "parallel-j2", "overhead"]:
    w, c = best[name]
    print(f"{name:<28} {w:7.2f} s wall {c:7.2f} s cpu")
print(f"speed-up -j 2 over -j 1:          {best['parallel-j1'][0] / best['parallel-j2'][0]:.2f}x")
print(f"speed-up -j 2 over a shell loop:  {best['shell-loop'][0] / best['parallel-j2'][0]:.2f}x")
print(f"overhead / the variants' time:    {100 * best['overhead'][0] / best['shell-loop'][0]:.1f} % wall, "
      f"{100 * best['overhead'][1] / best['shell-loop'][1]:.1f} % cpu")
PY
