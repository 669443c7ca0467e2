#!/usr/bin/env bash
# Peak resident memory of the largest expansion the symbol limit allows and of its walk:
# 65536 a's rewritten ten times (x4, x4, then x2 eight times) give exactly 2^28 symbols, every
# one an object. Prints the peak and the bytes per symbol of the final string.
set -euo pipefail
source "$(dirname "$0")/common.sh"
build_programs build veltrin-batch
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
axiom="$(head -c 65536 /dev/zero | tr '\0' 'a')"
rules=(--rule-a 0=aaaa --rule-a 1=aaaa)
for k in 2 3 4 5 6; do rules+=(--rule-a "$k=aa"); done
/usr/bin/time -f "%M %e" -o "$home/usage" "$VELTRIN_ROOT/build/src/veltrin-batch" --home "$home" \
  --axiom "$axiom" "${rules[@]}" --iterations 10 --quiet
read -r kb seconds <"$home/usage"
symbols=$((1 << 28))
echo "symbols: $symbols"
echo "peak resident memory: $((kb * 1024)) bytes ($((kb / 1024)) MiB), ${seconds} s"
awk -v b="$((kb * 1024))" -v s="$symbols" 'BEGIN { printf "bytes per symbol: %.2f\n", b / s }'
