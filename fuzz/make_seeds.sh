#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Remakes the seed corpora of the fuzz targets from the system's X fonts,
# with our own tool: converted .FON files and their fonts.dir, the fonts
# compressed with compress and gzip, an alias file written by the tool.
# Usage: fuzz/make_seeds.sh GLYPHDESK-CLI
set -euo pipefail
cli=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
fonts=/usr/share/fonts/X11/misc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Small one-byte fonts: a corpus entry larger than a few kilobytes slows
# every mutation of it.
sources=("$fonts/4x6-ISO8859-1.pcf.gz" "$fonts/6x13-ISO8859-1.pcf.gz")
mkdir "$work/dest"
"$cli" convert "$work/dest" "${sources[@]}" >/dev/null
"$cli" aliases "$work/dest" add small 4x6-iso8859-1.fon >/dev/null
"$cli" aliases "$work/dest" add "text face" 6x13-iso8859-1.fon >/dev/null

rm -rf "$here"/corpus
mkdir -p "$here"/corpus/{fon_info,decompress,fonts_dir,alias,win_font,convert,psf,freetype_source}
cp "$work/dest/"*.fon "$here/corpus/fon_info/"
# A Windows raster font module as another program writes it: a converted
# file whose "SNF2" resource is renamed; and its FONT resource as a bare
# .fnt file (the first FONT entry of the resource table, offset and length
# in units of 2^shift bytes).
perl -0777 -pe 's/\x04SNF2/\x04XNF2/' "$work/dest/4x6-ISO8859-1.fon" > "$here/corpus/win_font/4x6.fon"
perl -0777 -ne '
  my $t = 0x80; my $shift = unpack("v", substr($_, $t, 2)); my $p = $t + 2;
  while ((my $type = unpack("v", substr($_, $p, 2))) != 0) {
    my $count = unpack("v", substr($_, $p + 2, 2)); $p += 8;
    if ($type == 0x8008) {
      my ($off, $len) = unpack("vv", substr($_, $p, 4));
      print substr($_, $off << $shift, $len << $shift); last;
    }
    $p += 12 * $count;
  }' "$work/dest/4x6-ISO8859-1.fon" > "$here/corpus/win_font/4x6.fnt"
# The converter's sources as the font library reads them: the small PCF
# font decompressed, and the same font as BDF.
zcat "${sources[0]}" > "$here/corpus/convert/4x6-ISO8859-1.pcf"
pcf2bdf -o "$here/corpus/convert/4x6-ISO8859-1.bdf" "$here/corpus/convert/4x6-ISO8859-1.pcf"
for source in "${sources[@]}"; do
  name=$(basename "$source" .pcf.gz)
  cp "$source" "$here/corpus/decompress/$name.pcf.gz"
  zcat "$source" | compress -c > "$here/corpus/decompress/$name.pcf.Z"
done
# Console fonts of both versions, decompressed; a small OpenType bitmap
# font and an outline font.
for f in Lat15-Fixed16 Uni3-Terminus12x6; do
  zcat "/usr/share/consolefonts/$f.psf.gz" > "$here/corpus/psf/$f.psf"
done
cp /usr/share/fonts/opentype/terminus/terminus-normal.otb "$here/corpus/freetype_source/"
cp /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf "$here/corpus/freetype_source/"
cp "$work/dest/fonts.dir" "$here/corpus/fonts_dir/fonts.dir"
# The same index as another tool writes it: LF line ends, count without
# the padding.
(head -n1 "$work/dest/fonts.dir" | tr -d ' \r'; tail -n +2 "$work/dest/fonts.dir" | tr -d '\r') \
  > "$here/corpus/fonts_dir/fonts.dir.lf"
# The alias target reads fonts.dir, a NUL byte, then fonts.ali.
{ cat "$work/dest/fonts.dir"; printf '\0'; cat "$work/dest/fonts.ali"; } \
  > "$here/corpus/alias/fonts.dir+fonts.ali"
cp "$work/dest/fonts.dir" "$here/corpus/alias/fonts.dir-only"
