#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every X bitmap font of Debian's font packages, checked as a user would
# use them: each font converted, exported and converted again must give
# the same .FON bytes, and every code must show in the .FON file what it
# shows in the source (build/font_round_trip); then, for each package
# directory with a fonts.alias, every alias a real X server opens from that
# directory alone must be listed in the converted directory
# (scripts/alias_judge.sh). The packages are downloaded (apt-get download)
# and unpacked (dpkg -x) into a scratch folder; nothing is installed.
#
#   scripts/font_packages.sh [SCRATCH]    (default: a new folder under /tmp)
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=${1:-$(mktemp -d /tmp/font-packages.XXXXXX)}
mkdir -p "$scratch/debs" "$scratch/root"
# Every package of X bitmap fonts but the system's own (the tests use those)
# and those without fonts of their own (utilities, encodings, scalable).
packages=$(apt-cache search --names-only '^xfonts-' | awk '{print $1}' |
  grep -vE '^xfonts-(base|75dpi|100dpi|utils|encodings|scalable|intl-.*)$' || true)
packages="$packages cmatrix-xfont fonts-libfinal"
(cd "$scratch/debs" && apt-get download $packages >/dev/null)
for deb in "$scratch"/debs/*.deb; do
  name=$(basename "$deb"); name=${name%%_*}
  [ -d "$scratch/root/$name" ] || dpkg -x "$deb" "$scratch/root/$name"
done
find "$scratch/root" -type f \( -name '*.pcf' -o -name '*.pcf.gz' -o -name '*.bdf' -o -name '*.bdf.gz' \) |
  sort > "$scratch/fonts.txt"
echo "$(wc -l < "$scratch/fonts.txt") fonts of $(ls "$scratch/root" | wc -l) packages"
status=0
# shellcheck disable=SC2046
build/font_round_trip $(cat "$scratch/fonts.txt") | tail -n 40 || status=1
# The alias files Debian's packages install beside their fonts.
for alias in "$scratch"/root/*/etc/X11/fonts/*/*.alias; do
  package=${alias#"$scratch"/root/}; package=${package%%/*}
  kind=$(basename "$(dirname "$alias")")
  fonts=$scratch/root/$package/usr/share/fonts/X11/$kind
  [ -d "$fonts" ] || continue
  dir=$scratch/judge/$package-$kind
  rm -rf "$dir"; mkdir -p "$dir"
  cp "$fonts"/*.pcf.gz "$dir"/ 2>/dev/null || continue
  cp "$alias" "$dir/fonts.alias"
  (cd "$dir" && mkfontdir .)
  scripts/alias_judge.sh build/glyphdesk-cli "$dir" || status=1
done
exit $status
