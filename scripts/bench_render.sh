#!/usr/bin/env bash
# The render's overhead over calling POV-Ray by hand: times veltrin-batch drawing a design with
# its POV-Ray scene (A), the same run with --render (B), and povray by hand on the scene the run
# wrote, at the same size and quality (C). The overhead is B - A - C, the median of RUNS runs.
# By hand POV-Ray uses the library's own camera, so at a large size B and C trace different
# pictures; at 1x1 the picture costs nothing and B - A - C is the render's own overhead.
# Usage: scripts/bench_render.sh [BUILD_DIR] [RUNS] [WxH] [QUALITY]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-5}"
size="${3:-320x240}"
quality="${4:-9}"
batch="$build/src/veltrin-batch"
command -v povray >/dev/null || { echo "POV-Ray is not installed: sudo apt-get install povray" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
design=(--home "$work/home" --grammar "$root/examples/grammars/tree.cad" --iterations 4 --pov tree --no-walk-stl)
now() { date +%s.%N; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
: >"$work/a"; : >"$work/b"; : >"$work/c"
for ((k = 0; k < runs; ++k)); do
  t0=$(now); "$batch" "${design[@]}" --quiet >/dev/null; t1=$(now)
  echo "$t1 - $t0" | bc -l >>"$work/a"
  t0=$(now); "$batch" "${design[@]}" --quiet --render "$work/r.png" --render-size "$size" --render-quality "$quality" >/dev/null; t1=$(now)
  echo "$t1 - $t0" | bc -l >>"$work/b"
  t0=$(now)
  povray +I"$work/home/Objects/tree.pov" +O"$work/h.png" +W"${size%x*}" +H"${size#*x}" +Q"$quality" +MV3.7 -D -P +FN \
    +L"$work/home/Objects" +L"$root/examples/povray" 2>/dev/null
  t1=$(now)
  echo "$t1 - $t0" | bc -l >>"$work/c"
done
a=$(median <"$work/a"); b=$(median <"$work/b"); c=$(median <"$work/c")
printf 'walk and scene (A)        %.3f s\n' "$a"
printf 'with --render (B)         %.3f s\n' "$b"
printf 'povray by hand (C)        %.3f s\n' "$c"
printf 'overhead B - A - C        %.3f s (%.1f %% of C)\n' "$(echo "$b - $a - $c" | bc -l)" "$(echo "100 * ($b - $a - $c) / $c" | bc -l)"
