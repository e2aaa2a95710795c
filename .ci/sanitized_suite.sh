#!/usr/bin/env bash
# The whole test suite a second time, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a folder of its own: a leak, an overflow or
# undefined behaviour fails the run. Benchmarks are left out (they time, they
# do not test).
set -euo pipefail
cd "$(dirname "$0")/.."

flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all"
# No strict_string_checks: it takes strndup on a buffer without a final NUL
# (legal, and what libxkbcommon does when the program connects to an X server)
# for an overflow.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan_qt.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DFA3_BUILD_BENCH=OFF -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST
cmake --build build-asan -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
# The screen-reader run, the browser module and the package check the built
# program from outside (the bus, Node, dpkg and lintian); the plain suite runs
# them. A sanitized program is no package either: its checks name the source files.
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" --timeout 1200 \
  -E '^(desktop_forms_through_atspi|web_run_agrees_with_fa3calc|debian_package_contents|debian_package_lintian)$'

