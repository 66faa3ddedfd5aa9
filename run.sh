#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what glyphdesk needs, builds it, makes a demo workspace (some of
# the system's X fonts as source, an empty destination) and starts the
# program there.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
install_packages

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The programs and everything `cmake --install build` installs with them
# (the guide, icons, manual pages), but not the tests.
cmake --build build -j"$(nproc)" --target install_files

demo="$PWD/build/demo"
fonts=/usr/share/fonts/X11
# An existing workspace is kept, with the fonts converted there; delete
# build/demo to get a fresh one.
if [ ! -d "$demo/source" ]; then
mkdir -p "$demo/source" "$demo/fonts"
# The system's X fonts as they are installed (gzip-compressed PCF: the misc
# fonts, one 75 dpi and one 100 dpi font), one BDF and one .Z, as users also
# have them. The BDF and the .Z are named demo-*, so that their .FON files
# do not share a name with a misc font's.
cp "$fonts"/misc/*.pcf.gz "$demo/source/"
for f in 75dpi/courR12-ISO8859-1 100dpi/helvB14-ISO8859-1; do
  [ -f "$fonts/$f.pcf.gz" ] && cp "$fonts/$f.pcf.gz" "$demo/source/"
done
pcf2bdf -o "$demo/source/demo-6x13B.bdf" <(gzip -dc "$fonts/misc/6x13B-ISO8859-1.pcf.gz") 2>/dev/null || true
if command -v compress >/dev/null; then
  gzip -dc "$fonts/misc/7x14-ISO8859-1.pcf.gz" > "$demo/source/demo-7x14.pcf"
  compress -f "$demo/source/demo-7x14.pcf"
fi
fi
mkdir -p "$demo/fonts"

echo
echo "Demo workspace: $demo"
echo "  source/  X fonts to convert"
echo "  fonts/   the destination: choose it in the FON Files tree"
if [ -z "${DISPLAY:-}" ]; then
  echo
  echo "No X display (DISPLAY is not set): converting with the command-line tool instead."
  build/glyphdesk-cli convert "$demo/fonts" "$demo"/source/6x13* "$demo"/source/7x14* \
    "$demo"/source/demo-* "$demo"/source/18x18ja.pcf.gz "$demo"/source/courR12* \
    "$demo"/source/helvB14*
  build/glyphdesk-cli info "$demo/fonts/6x13-ISO8859-1.fon" | head -n 8
  echo "Converted fonts: $demo/fonts"
  exit 0
fi
program="$PWD/build/glyphdesk"
cd "$demo/source"
exec "$program"
