#!/usr/bin/env bash
# Sets up, builds and runs every test: a normal build, then the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, then the Windows build with its tests under
# Wine (unless ZORVE_WITH_WINDOWS=0), the plug-ins' code paths under Valgrind (normal build)
# and each fuzz target for a bounded time ($FUZZ_SECONDS, default 60).
# Each step prints how long it took (docs/performance.md has the times on 15 and on 2 cores).
# The Valgrind checks and the fuzz targets run side by side, one per core, each within a
# budget of its own ($VALGRIND_SECONDS per check, $FUZZ_SECONDS per target).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests  # Chromium too, for the screenshot test, unless ZORVE_WITH_BROWSER=0
jobs=$(nproc)

build_and_test() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DZORVE_TESTS=ON -DZORVE_BENCH=OFF "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure
}

step() {
  local title=$1; shift
  local start=$SECONDS
  echo "== $title"
  "$@"
  echo "== $title: $(( SECONDS - start )) s"
}

mkdir -p build build-asan
step "normal build" build_and_test build
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
step "sanitizer build (ASan + UBSan)" build_and_test build-asan -DZORVE_SANITIZE=ON
unset ASAN_OPTIONS UBSAN_OPTIONS
if [ "${ZORVE_WITH_WINDOWS:-1}" = 1 ]; then
  step "Windows build, its tests under Wine, and its files against the Linux build's" \
    bash scripts/build-windows.sh build-windows --test --compare build
fi
step "Valgrind memcheck (normal build)" bash scripts/valgrind.sh build
step "fuzz targets" bash scripts/fuzz.sh
