#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what glyphdesk needs, builds it and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
install_packages

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build build -j"$(nproc)"
cd build
xvfb-run -a ctest --output-on-failure -j"$(nproc)"
cd ..

# Mode bits stop no write of root's, so as root the tests of unwritable
# files and directories skip; they run here again as an unprivileged user,
# from a copy of the test program that user can reach.
if [ "$(id -u)" = 0 ]; then
  scripts/run_unprivileged.sh build/core_tests \
    --gtest_filter='*Unwritable*:*CannotReplace*:*CannotWrite*'
fi

# Every test again, built with AddressSanitizer (LeakSanitizer included) and
# UndefinedBehaviorSanitizer; any report fails the test that caused it.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
  -DGLYPHDESK_SANITIZE=ON
cmake --build build-sanitize -j"$(nproc)"
(
  cd build-sanitize
  export ASAN_OPTIONS=detect_leaks=1
  export LSAN_OPTIONS=suppressions=$PWD/../scripts/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  xvfb-run -a ctest --output-on-failure -j"$(nproc)"
)

# The tests of conversion again, built with ThreadSanitizer: a batch writes
# its files on a thread of its own. Where the kernel lays memory out as
# ThreadSanitizer cannot work with, address randomisation is turned off for
# the run, and failing that the stage is skipped, saying so.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DGLYPHDESK_TSAN=ON
cmake --build build-tsan -j"$(nproc)" --target core_tests glyphdesk-cli
(
  cd build-tsan
  export TSAN_OPTIONS=halt_on_error=1
  runner=()
  if ! ./glyphdesk-cli --version >/dev/null 2>&1; then
    runner=(setarch "$(uname -m)" -R)
  fi
  if "${runner[@]}" ./glyphdesk-cli --version >/dev/null 2>&1; then
    "${runner[@]}" ./core_tests \
      --gtest_filter='BatchConversion*:ConvertSourceFile*:KilledConversion*:FailureInjection*:ConcurrentUse*:FontsDirLock*:Cli*'
  else
    echo "ThreadSanitizer cannot run on this machine: its stage is skipped"
  fi
)

# The fuzz targets, about 30 seconds each, from their seed corpora.
fuzz/run.sh
