#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what glyphdesk needs, builds it and runs every test, in stages:
#   packages     the Debian packages of scripts/packages.sh
#   build        build/, the program and both test programs
#   tests        ctest in build/ (the window tests start an X server of
#                their own)
#   unprivileged the tests of unwritable files again as the user nobody
#                (only as root: mode bits stop no write of root's)
#   asan-build   build-sanitize/, with AddressSanitizer (LeakSanitizer
#                included) and UndefinedBehaviorSanitizer
#   asan-tests   ctest in build-sanitize/; any report fails its test
#   tsan         the tests of conversion and of the command-line tool built
#                with ThreadSanitizer: a batch writes its files on a thread
#                of its own
#   fuzz         every fuzz target for 30 seconds on its seed corpus
# Every stage runs even when one before it failed, unless it needs what
# failed; the summary at the end says of each stage whether it passed,
# failed or was skipped, and why. The exit status is 1 when any failed.
# Each stage's output is also kept in build-logs/STAGE.log.
set -uo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
logs=$PWD/build-logs
rm -rf "$logs"
mkdir -p "$logs"

stages=()
declare -A result=() detail=()

# What a stage's log says of its tests: ctest's line, else the counts of a
# test program, else the fuzz targets'.
figures() {
  local log=$1 passed failed clean findings
  if grep -E 'tests passed, [0-9]+ tests? failed' "$log" | tail -n 1 | grep .; then return; fi
  passed=$(grep -E '^\[  PASSED  \] [0-9]+ test' "$log" | tail -n 1 | grep -oE '[0-9]+' | head -n 1)
  failed=$(grep -E '^\[  FAILED  \] [0-9]+ tests?,' "$log" | tail -n 1 | grep -oE '[0-9]+' | head -n 1)
  if [ -n "$passed$failed" ]; then
    echo "${passed:-0} tests passed${failed:+, $failed failed}"
    return
  fi
  clean=$(grep -cE '^[a-z_]+_fuzzer: clean' "$log")
  findings=$(grep -cE '^[a-z_]+_fuzzer: FINDING' "$log")
  [ "$clean$findings" = 00 ] || echo "$clean fuzz targets clean, $findings with findings"
}

# Runs the command as stage name, its output shown and kept.
run_stage() {
  local name=$1 start=$SECONDS status
  shift
  echo
  echo "=== $name: $*"
  "$@" 2>&1 | tee "$logs/$name.log"
  status=${PIPESTATUS[0]}
  stages+=("$name")
  local figures
  figures=$(figures "$logs/$name.log")
  if [ "$status" -eq 0 ]; then
    result[$name]=passed
  else
    result[$name]=failed
    figures="exit $status${figures:+; $figures}"
  fi
  detail[$name]="${figures:+$figures, }$((SECONDS - start)) s"
}

skip_stage() {
  stages+=("$1")
  result[$1]=skipped
  detail[$1]=$2
  echo
  echo "=== $1: skipped: $2"
}

passed() { [ "${result[$1]:-}" = passed ]; }

# --- the stages

install() {
  source scripts/packages.sh
  install_packages
}
run_stage packages install

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON &&
    cmake --build build -j"$jobs"
}
run_stage build build

if passed build; then
  run_stage tests ctest --test-dir build --output-on-failure -j"$jobs"
else
  skip_stage tests "the build failed"
fi

if [ "$(id -u)" != 0 ]; then
  skip_stage unprivileged "not run as root: the tests of unwritable files ran as this user in 'tests'"
elif ! passed build; then
  skip_stage unprivileged "the build failed"
else
  run_stage unprivileged scripts/run_unprivileged.sh build/core_tests \
    --gtest_filter='*Unwritable*:*CannotReplace*:*CannotWrite*'
fi

sanitize_build() {
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DGLYPHDESK_SANITIZE=ON &&
    cmake --build build-sanitize -j"$jobs"
}
run_stage asan-build sanitize_build

sanitize_tests() {
  export ASAN_OPTIONS=detect_leaks=1
  export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
}
if passed asan-build; then
  run_stage asan-tests sanitize_tests
else
  skip_stage asan-tests "the sanitizer build failed"
fi

# Where the kernel lays memory out as ThreadSanitizer cannot work with,
# address randomisation is turned off for the run; failing that the stage
# is skipped, saying so.
tsan_build() {
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DGLYPHDESK_TSAN=ON &&
    cmake --build build-tsan -j"$jobs" --target core_tests glyphdesk-cli
}
tsan_runner=()
tsan_usable() {
  build-tsan/glyphdesk-cli --version >/dev/null 2>&1 && return 0
  tsan_runner=(setarch "$(uname -m)" -R)
  "${tsan_runner[@]}" build-tsan/glyphdesk-cli --version >/dev/null 2>&1
}
tsan_tests() {
  cd build-tsan &&
    TSAN_OPTIONS=halt_on_error=1 "${tsan_runner[@]}" ./core_tests \
      --gtest_filter='BatchConversion*:ConvertRun*:WorkerProcesses*:ConvertSourceFile*:KilledConversion*:FailureInjection*:ConcurrentUse*:FontsDirLock*:Cli*'
}
run_stage tsan-build tsan_build
if ! passed tsan-build; then
  skip_stage tsan "the ThreadSanitizer build failed"
elif ! tsan_usable; then
  skip_stage tsan "ThreadSanitizer cannot run on this machine, not even without address randomisation"
else
  run_stage tsan tsan_tests
fi

run_stage fuzz fuzz/run.sh

# --- the summary

echo
echo "=== summary (logs in build-logs/)"
failed=0
for name in "${stages[@]}"; do
  printf '%-13s %-8s %s\n' "$name" "${result[$name]}" "${detail[$name]}"
  [ "${result[$name]}" = failed ] && failed=1
done
exit $failed
