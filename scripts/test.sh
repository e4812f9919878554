#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: the full build, then the
# libraries without Qt once more under AddressSanitizer and UndefinedBehaviorSanitizer, built by
# clang so that the same build gives the libFuzzer targets, which then run a few seconds each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
# Release without debug information keeps the build short on a small machine.
bash "$root/scripts/build.sh" "$root/build-ci" -DCMAKE_BUILD_TYPE=Release
export QT_QPA_PLATFORM=offscreen
# Each test program has its own time limit (tests/CMakeLists.txt); --timeout is the limit of any
# test that came without one.
ctest --test-dir "$root/build-ci" --output-on-failure --timeout 600 -j"$(nproc)"
bash "$root/scripts/build.sh" "$root/build-asan" -DRUGOLITH_PLAIN_ONLY=ON -DRUGOLITH_SANITIZE=ON -DRUGOLITH_FUZZ=ON \
  -DRUGOLITH_BENCH=OFF -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure --timeout 600 -j"$(nproc)"
# Each fuzz target on its seeds and on the inputs that once made it fail (fuzz/regressions/).
bash "$root/scripts/fuzz.sh" -b "$root/build-asan" -t 4
