#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a test program (and its arguments) as the user nobody, from a
# private copy that user can read, and fails when a test fails or skips:
# the tests run here are those that skip where permissions do not apply.
set -euo pipefail
program=$1
shift
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
chmod 755 "$copy"
cp "$program" "$copy/"
output=$(setpriv --reuid=65534 --regid=65534 --clear-groups \
  env HOME=/nonexistent TMPDIR=/tmp "$copy/$(basename "$program")" "$@" 2>&1) || {
  echo "$output"
  exit 1
}
echo "$output" | grep -E '^\[ *(OK|PASSED|SKIPPED) *\]' || true
if echo "$output" | grep -q '^\[  SKIPPED \]'; then
  echo "tests skipped as an unprivileged user" >&2
  exit 1
fi
if ! echo "$output" | grep -Eq '^\[  PASSED  \] [1-9][0-9]* test'; then
  echo "no test ran as an unprivileged user" >&2
  exit 1
fi
