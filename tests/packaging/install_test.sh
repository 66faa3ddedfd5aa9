#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build tree into a scratch root (DESTDIR) with the prefix
# /usr, as a package would, and checks what landed there: the programs run
# from it, the menu entry, metadata and manual pages pass the desktop's own
# checkers, the guide has its pictures, the icons their sizes, and shell
# completion completes.
#
#   install_test.sh BUILD_DIR PROJECT_VERSION
set -euo pipefail
build=$1
version=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

DESTDIR=$root cmake --install "$build" --prefix /usr >"$scratch/install.log" ||
  { cat "$scratch/install.log" >&2; exit 1; }
usr=$root/usr

# Every file where the README says it goes.
for file in bin/glyphdesk bin/glyphdesk-cli \
    share/glyphdesk/glyphdesk.html \
    share/applications/org.tarnwick.glyphdesk.desktop \
    share/metainfo/org.tarnwick.glyphdesk.metainfo.xml \
    share/man/man1/glyphdesk.1.gz share/man/man1/glyphdesk-cli.1.gz \
    share/bash-completion/completions/glyphdesk-cli \
    share/doc/glyphdesk/copyright share/doc/glyphdesk/changelog.gz; do
  [ -f "$usr/$file" ] || fail "not installed: $file"
done

# The installed programs, without a display: --version answers before the
# toolkit starts.
out=$(env -u DISPLAY "$usr/bin/glyphdesk-cli" --version) || fail "glyphdesk-cli --version failed"
[ "$out" = "glyphdesk-cli $version" ] || fail "glyphdesk-cli --version printed '$out'"
out=$(env -u DISPLAY "$usr/bin/glyphdesk" --version) || fail "glyphdesk --version failed"
[ "$out" = "glyphdesk $version" ] || fail "glyphdesk --version printed '$out'"

# A conversion by the installed tool, byte for byte what the build tree's
# tool makes of the same system font.
font=/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz
mkdir "$scratch/installed" "$scratch/built"
"$usr/bin/glyphdesk-cli" convert "$scratch/installed" "$font" >"$scratch/convert.log" ||
  fail "installed convert failed: $(cat "$scratch/convert.log")"
"$build/glyphdesk-cli" convert "$scratch/built" "$font" >/dev/null
cmp -s "$scratch/installed/6x13-ISO8859-1.fon" "$scratch/built/6x13-ISO8859-1.fon" ||
  fail "the installed tool's 6x13-ISO8859-1.fon differs from the build tree's"
grep -q "^6x13-iso8859-1.fon	-misc-fixed-medium-r-semicondensed--13-" "$scratch/installed/fonts.dir" ||
  fail "fonts.dir lacks the converted font: $(cat "$scratch/installed/fonts.dir")"

# The desktop's checkers.
desktop-file-validate "$usr/share/applications/org.tarnwick.glyphdesk.desktop" ||
  fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/org.tarnwick.glyphdesk.metainfo.xml" ||
  fail "appstreamcli validate"
grep -q "^Exec=glyphdesk$" "$usr/share/applications/org.tarnwick.glyphdesk.desktop" ||
  fail "the menu entry does not start glyphdesk"

# The manual pages render without a warning and hold their sections.
for page in glyphdesk glyphdesk-cli; do
  file=$usr/share/man/man1/$page.1.gz
  warnings=$(gzip -dc "$file" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
  text=$(MANWIDTH=80 man -l "$file" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES ENVIRONMENT "SEE ALSO"; do
    grep -q "^$section" <<<"$text" || fail "$page.1 has no $section section"
  done
  grep -q -- "--version" <<<"$text" || fail "$page.1 does not name --version"
done
cli_page=$(MANWIDTH=80 man -l "$usr/share/man/man1/glyphdesk-cli.1.gz" 2>/dev/null)
for command in convert delete build info export show aliases check; do
  grep -Eq "^       $command( |$)" <<<"$cli_page" || fail "glyphdesk-cli.1 does not describe $command"
done

# The guide and every picture it shows, where the program looks for them.
data=$usr/share/glyphdesk
for image in $(grep -o '<img [^>]*src="[^"]*"' "$data/glyphdesk.html" | sed 's/.*src="\([^"]*\)"/\1/'); do
  [ -f "$data/$image" ] || fail "the guide shows $image, which is not installed"
done
grep -q '<img ' "$data/glyphdesk.html" || fail "the guide shows no screenshot"

# Each icon is a PNG of the size its directory names.
count=0
for icon in "$usr"/share/icons/hicolor/*/apps/glyphdesk.png; do
  [ -f "$icon" ] || continue
  size=$(basename "$(dirname "$(dirname "$icon")")")
  header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
  width=$((16#${header:32:8}))
  height=$((16#${header:40:8}))
  [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$icon is no PNG file"
  [ "${width}x${height}" = "$size" ] || fail "$icon is ${width}x${height}"
  count=$((count + 1))
done
[ "$count" -ge 5 ] || fail "only $count icon sizes installed"
[ -f "$usr/share/icons/hicolor/128x128/apps/glyphdesk.png" ] || fail "no 128x128 icon"

# Completion of the command names, of an alias subcommand, of the fonts
# export reads and of the fonts of DIR an alias is added for.
words=$scratch/words
mkdir "$words"
touch "$words/a.fon" "$words/b.FON" "$words/c.bdf" "$words/d.fnt"
completions=$(cd "$scratch" && bash -c '
  source /usr/share/bash-completion/bash_completion
  source "$1"
  complete_line() {
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}; COMPREPLY=()
    _glyphdesk_cli glyphdesk-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd " "
  }
  complete_line glyphdesk-cli c
  complete_line glyphdesk-cli aliases /tmp r
  complete_line glyphdesk-cli --v
  complete_line glyphdesk-cli he
  complete_line glyphdesk-cli export words/
  complete_line glyphdesk-cli aliases words add fixed ""
' _ "$usr/share/bash-completion/completions/glyphdesk-cli")
[ "$completions" = $'check convert\nrename\n--version\nhelp\nwords/a.fon words/b.FON words/d.fnt\na.fon b.FON' ] ||
  fail "completion gave: $completions"

[ "$failures" -eq 0 ] || exit 1
echo "installed into $root: all checks passed"
