#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Converts mutants of the system's PCF fonts with a glyphdesk-cli built with
# AddressSanitizer and UndefinedBehaviorSanitizer: each mutant is a font of
# misc, 75dpi or 100dpi with one to four bytes changed at random (a seeded
# random choice, so a run can be repeated). Counts the conversions that
# crashed or drew a sanitizer report; exits 1 when there is any, and keeps
# those mutants in the findings directory.
#   fuzz/pcf_mutants.sh CLI [COUNT] [SEED]   (COUNT 15000, SEED 1 by default)
set -euo pipefail
cli=$(realpath "$1")
count=${2:-15000}
seed=${3:-1}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
findings="$here/../build-fuzz/mutant-findings"
trap 'rm -rf "$work"' EXIT
mkdir -p "$findings" "$work/fonts"
for font in /usr/share/fonts/X11/{misc,75dpi,100dpi}/*.pcf.gz; do
  zcat "$font" > "$work/fonts/$(basename "$font" .gz)"
done
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=99
export UBSAN_OPTIONS=halt_on_error=1:exitcode=99
python3 - "$work" "$count" "$seed" <<'PY'
import os, random, sys
work, count, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(seed)
fonts = sorted(os.listdir(os.path.join(work, "fonts")))
os.makedirs(os.path.join(work, "mutants"))
for i in range(count):
    name = rng.choice(fonts)
    data = bytearray(open(os.path.join(work, "fonts", name), "rb").read())
    for _ in range(rng.randint(1, 4)):
        # Half the changes in the table of contents and the tables' heads,
        # where the numbers are, half anywhere.
        limit = min(len(data), 256) if rng.random() < 0.5 else len(data)
        data[rng.randrange(limit)] = rng.randrange(256)
    open(os.path.join(work, "mutants", "%05d-%s" % (i, name)), "wb").write(data)
PY
run_one() {
  local mutant=$1 out
  out=$(mktemp -d -p "$WORK")
  local status=0
  "$CLI" convert "$out" "$mutant" >"$out/log" 2>&1 || status=$?
  # 0 converted, 1 refused: anything else is a crash or a report.
  if [ "$status" -gt 1 ]; then cp "$mutant" "$FINDINGS/"; echo "FINDING $status $(basename "$mutant")"; fi
  rm -rf "$out"
}
export -f run_one
export CLI="$cli" WORK="$work" FINDINGS="$findings"
found=$(find "$work/mutants" -type f | xargs -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {} | tee /dev/stderr | grep -c FINDING || true)
echo "$count mutants (seed $seed): $found crashed or drew a sanitizer report"
[ "$found" -eq 0 ]
