#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with CPack from the build tree, as the README
# says, checks it with lintian (no error allowed), checks that its
# dependencies come from the libraries the programs link, and installs it
# into a clean root, from which the programs run and the manual page shows.
#
#   package_test.sh BUILD_DIR PROJECT_VERSION [hardened|test-only]
#
# A build with the release flags (hardened, the default) is held to them; a
# sanitizer build makes a package only to test the packaging.
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
flags=${3:-hardened}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A package directory of its own, so that the build tree is only read.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; exit 1; }
deb=$(ls "$scratch"/out/glyphdesk_"$version"_*.deb)
echo "package: $(basename "$deb")"

# Dependencies: dpkg-shlibdeps' view of the linked libraries, plus what the
# program starts.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libstdc++6 libwxgtk3.2-1 libwxbase3.2-1 libfreetype6 zlib1g libbz2-1.0 \
    libfontenc1 libx11-6; do
  grep -Fq ", $library" <<<", $depends" || fail "Depends lacks $library"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = xdg-utils ] || fail "Recommends is not xdg-utils"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

# lintian: errors fail the test; warnings are shown.
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 ||
  fail "lintian reports errors"
cat "$scratch/lintian.log"
# Both programs built with Debian's hardening flags, stripped as Debian strips.
if [ "$flags" = hardened ] && grep -E "hardening-|binary-has-unneeded-section" "$scratch/lintian.log"; then
  fail "lintian finds programs built without the hardening flags or not stripped"
fi

# libXfont2, linked statically, recorded as Debian records it, and its
# notices in the machine-readable copyright file.
grep -Eq '^libxfont \(= .+\)$' <<<"$(dpkg-deb -f "$deb" Static-Built-Using)" ||
  fail "Static-Built-Using does not name libxfont: $(dpkg-deb -f "$deb" Static-Built-Using)"

# Installed into a clean root.
root=$scratch/root
dpkg-deb -x "$deb" "$root"
out=$(env -u DISPLAY "$root/usr/bin/glyphdesk-cli" --version) || fail "glyphdesk-cli --version failed"
[ "$out" = "glyphdesk-cli $version" ] || fail "glyphdesk-cli --version printed '$out'"
mkdir "$scratch/fonts"
"$root/usr/bin/glyphdesk-cli" convert "$scratch/fonts" /usr/share/fonts/X11/misc/5x7-ISO8859-1.pcf.gz \
  >/dev/null || fail "the packaged tool cannot convert"
desktop-file-validate "$root/usr/share/applications/org.tarnwick.glyphdesk.desktop" ||
  fail "desktop-file-validate"
page=$(MANPATH=$root/usr/share/man MANWIDTH=80 man -P cat glyphdesk-cli 2>&1) ||
  fail "man glyphdesk-cli: $page"
grep -q "^NAME" <<<"$page" && grep -Eq "glyphdesk-cli +- +convert +X +bitmap" <<<"$page" ||
  fail "man glyphdesk-cli shows no page: $page"
[ -f "$root/usr/share/glyphdesk/glyphdesk.html" ] || fail "the guide is not in the package"
copyright=$root/usr/share/doc/glyphdesk/copyright
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "the copyright file is not in the machine-readable format"
for notice in '^Files: \*$' '^License: MIT$' '^License: libXfont2$' 'Copyright 1990, 1998  The Open Group' \
    'Copyright 1989 by Digital Equipment Corporation'; do
  grep -Eq "$notice" "$copyright" || fail "the copyright file lacks '$notice'"
done

[ "$failures" -eq 0 ] || exit 1
echo "package checks passed"
