#!/usr/bin/env bash
# Builds the desktop-open benchmark under ThreadSanitizer (clang) and runs it offscreen: the
# start that opens a 750,000-point profile, its helper threads and a re-analysis. Prints the
# reports; exits 1 when there is one. Qt and GLib are not instrumented, so what they do inside
# themselves is left out (tsan-qt.supp); the program's own code is checked whole. A full build
# takes about 25 minutes on two processors, which is why CI does not run it.
#
#   scripts/tsan-desktop-open.sh [build-folder]      (default: build-tsan)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-tsan}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ "-DCMAKE_CXX_FLAGS=-fsanitize=thread -gline-tables-only" \
    -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
    -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread
fi
cmake --build "$build" -j"$(nproc)" --target bench_desktop_open
log=$build/tsan-desktop-open.log
QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=0 exitcode=0 suppressions=$root/scripts/tsan-qt.supp" \
  "$build/bench/bench_desktop_open" > "$log" 2>&1
reports=$(grep -c "WARNING: ThreadSanitizer" "$log" || true)
grep -A30 "WARNING: ThreadSanitizer" "$log" || true
echo "$reports ThreadSanitizer reports (log: $log)"
[ "$reports" -eq 0 ]
