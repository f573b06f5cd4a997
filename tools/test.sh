#!/usr/bin/env bash
# Sets up the machine, builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs them; then builds the test programs that
# start threads with ThreadSanitizer and runs those. Needs no display and no
# sound card: the desktop suite among the tests (label "desktop",
# tests/desktop) starts the real program on virtual displays of its own.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/tools/setup.sh"
build="${QEL_TEST_BUILD:-$here/build-test}"
jobs="${QEL_JOBS:-$(nproc)}"
# Line tables are all the sanitizers' reports need, and -O1 builds far sooner
# than -O2; the test programs' own files, half of what is compiled, go
# without optimisation; only the test programs are built, on precompiled
# standard headers and GoogleTest, and ctest runs one process a suite, the
# longest in parts (tests/CMakeLists.txt).
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DQEL_SANITIZE=ON -DQEL_BENCH=OFF \
  -DQEL_TESTS_BY_SUITE=ON -DQEL_PCH=ON -DQEL_TESTS_UNOPTIMIZED=ON
cmake --build "$build" -j "$jobs" --target qel_tests
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/tools/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cd "$build"
# The time-out is a hang detector: a slow machine loaded with other work
# takes minutes over the longest ctest test, never half an hour.
ctest --output-on-failure -j "$jobs" --timeout 1800

# ThreadSanitizer: only the programs labelled "threads" (tests/CMakeLists.txt).
tsan_build="${QEL_TSAN_BUILD:-$here/build-tsan}"
cmake -S "$here" -B "$tsan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DQEL_TSAN=ON -DQEL_BENCH=OFF \
  -DQEL_TESTS_BY_SUITE=ON -DQEL_PCH=ON -DQEL_TESTS_UNOPTIMIZED=ON
cmake --build "$tsan_build" -j "$jobs" --target qel_tests_threads
export TSAN_OPTIONS="${TSAN_OPTIONS:-suppressions=$here/tools/tsan.supp:second_deadlock_stack=1}"
cd "$tsan_build"
ctest --output-on-failure -j "$jobs" --timeout 1800 -L threads
