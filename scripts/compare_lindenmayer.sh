#!/usr/bin/env bash
# The whole veltrin-batch process against the lindenmayer npm library's iterate() alone, in
# the same run, on w -> w[+w]w[-w]w for 10 passes (24414061 symbols). veltrin-batch rewrites,
# walks the string (4882812 branches) and writes its STL file; iterate() only rewrites.
# Needs node and npm; the library is installed into build/compare/ the first time.
#   scripts/compare_lindenmayer.sh [RUNS]
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs="${1:-3}"
command -v node >/dev/null && command -v npm >/dev/null || { echo "node and npm are needed" >&2; exit 2; }
build_programs build veltrin-batch
dir="$VELTRIN_ROOT/build/compare"
mkdir -p "$dir"
if [ ! -d "$dir/node_modules/lindenmayer" ]; then
  (cd "$dir" && npm init -y >/dev/null && npm install --silent lindenmayer >/dev/null)
fi
cat >"$dir/iterate.mjs" <<'JS'
import LSystem from 'lindenmayer';
const t0 = process.hrtime.bigint();
const s = new LSystem({axiom: 'w', productions: {w: 'w[+w]w[-w]w'}}).iterate(10);
const t1 = process.hrtime.bigint();
console.log(`${s.length} ${(Number(t1 - t0) / 1e9).toFixed(3)}`);
JS
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
best_js="" best_v=""
for _ in $(seq "$runs"); do
  read -r length js < <(cd "$dir" && node --max-old-space-size=8000 iterate.mjs)
  start="$(date +%s.%N)"
  "$VELTRIN_ROOT/build/src/veltrin-batch" --home "$home" --axiom w \
    --rule-a "0=w[+w]w[-w]w" --w-rule a:1 --iterations 10 --quiet
  v="$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }')"
  best_js="$(awk -v a="$js" -v b="${best_js:-$js}" 'BEGIN { print (a < b ? a : b) }')"
  best_v="$(awk -v a="$v" -v b="${best_v:-$v}" 'BEGIN { print (a < b ? a : b) }')"
done
echo "lindenmayer iterate(), $length symbols: $best_js s (best of $runs)"
echo "veltrin-batch, whole process: $best_v s (best of $runs)"
awk -v a="$best_js" -v b="$best_v" 'BEGIN { printf "veltrin-batch is %.1f times as fast\n", a / b }'
