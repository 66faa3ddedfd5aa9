#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets with clang into build-fuzz/ and runs each on its
# seed corpus, all at once; fails when any of them reports a finding.
#   fuzz/run.sh                        30 seconds per target (what test.sh runs)
#   fuzz/run.sh -runs=1000000          a million executions per target
#   fuzz/run.sh -max_total_time=3600   an hour per target
# Further arguments go to every target as libFuzzer options. New inputs go
# to build-fuzz/corpus/, findings to build-fuzz/findings/; the committed
# seeds are only read.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz
options=("$@")
[ ${#options[@]} -gt 0 ] || options=(-max_total_time=30)

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DGLYPHDESK_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzzers >/dev/null

export GLYPHDESK_FUZZ_FONT=$PWD/fuzz/corpus/fon_info/6x13-ISO8859-1.fon
# The targets write every input to files; tmpfs keeps the syncs of the
# atomic replacements from dominating the run.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
mkdir -p "$build/findings"
# The console and FreeType readers start from the system's own fonts, not
# kept here: console fonts of both versions, decompressed; a TrueType file
# of one bitmap strike, a TrueType outline font with a symbol map, a Type 1
# font. Small ones, since a large seed slows every mutation.
seeds=$build/seeds
rm -rf "$seeds" && mkdir -p "$seeds/psf" "$seeds/freetype_source"
for f in Lat15-Fixed16 Uni3-Terminus12x6; do
  if [ -f "/usr/share/consolefonts/$f.psf.gz" ]; then
    zcat "/usr/share/consolefonts/$f.psf.gz" > "$seeds/psf/$f.psf"
  fi
done
for f in /usr/share/wine/fonts/small_fonts.ttf /usr/share/wine/fonts/marlett.ttf \
         /usr/share/groff/*/font/devps/freeeuro.pfa; do
  if [ -f "$f" ]; then cp "$f" "$seeds/freetype_source/"; fi
done
declare -A corpus=([fon_info_fuzzer]=fon_info [decompress_fuzzer]=decompress
                   [fonts_dir_fuzzer]=fonts_dir [alias_fuzzer]=alias
                   [win_font_fuzzer]=win_font [convert_fuzzer]=convert
                   [psf_fuzzer]=psf [freetype_source_fuzzer]=freetype_source)
seed_directory() {
  if [ -d "fuzz/corpus/$1" ]; then echo "fuzz/corpus/$1"; else echo "$seeds/$1"; fi
}
pids=()
for target in "${!corpus[@]}"; do
  mkdir -p "$build/corpus/$target"
  # The font library's atom table keeps every property name and value it
  # was ever given (reachable, so no leak): over a million inputs the
  # converter's target may grow past libFuzzer's default memory limit
  # (2.2 GB seen). The glyphs its BDF reader leaves behind when a font fails
  # among its characters are freed by the converter, so leaks are looked
  # for in every target.
  limits=()
  [ "$target" = convert_fuzzer ] && limits=(-rss_limit_mb=4096)
  "$build/fuzz/$target" -timeout=20 -print_final_stats=1 "${limits[@]}" "${options[@]}" \
    -artifact_prefix="$build/findings/$target-" \
    "$build/corpus/$target" "$(seed_directory "${corpus[$target]}")" >"$build/$target.log" 2>&1 &
  pids+=("$!:$target")
done
failed=0
for entry in "${pids[@]}"; do
  if wait "${entry%%:*}"; then result=clean; else result=FINDING; failed=1; fi
  target=${entry#*:}
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$' || echo '?')
  echo "$target: $result, $runs executions (log: $build/$target.log)"
done
exit $failed
