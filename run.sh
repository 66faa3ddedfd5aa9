#!/usr/bin/env bash
# Installs what glyphdesk needs, builds it and converts a demo workspace:
# the system's X fonts as source, a fresh destination directory.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
install_packages

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build build -j"$(nproc)" --target glyphdesk-cli

demo="$PWD/build/demo"
rm -rf "$demo"
mkdir -p "$demo/source" "$demo/fonts"
# A handful of the system's X fonts, decompressed, as the source directory.
for f in 6x13-ISO8859-1 9x15-ISO8859-1 10x20-ISO8859-1 18x18ja; do
  src=/usr/share/fonts/X11/misc/$f.pcf.gz
  [ -f "$src" ] && gzip -dc "$src" > "$demo/source/$f.pcf"
done
pcf2bdf -o "$demo/source/6x13B.bdf" <(gzip -dc /usr/share/fonts/X11/misc/6x13B-ISO8859-1.pcf.gz) 2>/dev/null || true

cli=build/glyphdesk-cli
"$cli" convert "$demo/fonts" "$demo"/source/*
echo
"$cli" info "$demo/fonts/6x13-ISO8859-1.fon" | head -n 20
echo
echo "Source fonts:    $demo/source"
echo "Converted fonts: $demo/fonts (with fonts.dir)"
