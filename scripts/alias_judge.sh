#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# For a font directory with a fonts.alias: every alias a real X server
# (Xvfb with that directory alone as its font path) opens must be listed by
# `glyphdesk-cli list` in the directory its fonts and aliases are converted
# into with `convert --aliases`. Prints the counts and each alias missing.
#
#   scripts/alias_judge.sh GLYPHDESK_CLI FONT_DIRECTORY
set -euo pipefail
cli=$(realpath "$1")
src=$(realpath "$2")
scratch=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$scratch"' EXIT
display=:$((100 + RANDOM % 400))
Xvfb "$display" -nolisten tcp -fp "$src" >/dev/null 2>&1 &
xvfb=$!
sleep 1.5
shopt -s nullglob
"$cli" convert --aliases "$scratch" "$src"/*.pcf.gz "$src"/*.pcf "$src"/*.bdf "$src"/*.bdf.gz > "$scratch/convert.log" 2>&1
names=$(sed -e '/^[[:space:]]*!/d' -e '/^[[:space:]]*$/d' -e '/^FILE_NAMES_ALIASES/d' "$src/fonts.alias" |
  sed -E 's/^[[:space:]]*("[^"]*"|[^[:space:]]+).*/\1/' | tr -d '"')
total=0 resolved=0 listed=0
while IFS= read -r name; do
  total=$((total + 1))
  # -lll opens the font (QueryFont), as a client would; xlsfonts says on
  # the error stream, with status 0, that a name matches nothing.
  opened=$(DISPLAY=$display xlsfonts -lll -fn "$name" 2>&1) || continue
  case "$opened" in *unmatched* | *"X Error"* | "") continue ;; esac
  resolved=$((resolved + 1))
  if "$cli" list "$scratch" "$name" >/dev/null 2>&1; then
    listed=$((listed + 1))
  else
    echo "not listed: $name"
  fi
done <<< "$names"
echo "$src: $total aliases, the X server opens $resolved, list finds $listed of them"
[ "$resolved" = "$listed" ]
