#!/usr/bin/env bash
# Installs what is needed, builds Rugolith and shows it working: with a display the program opens
# the example profile; without one it runs the example job and prints its results file.
# The program comes from the Release build that scripts/test.sh makes (build-ci): an existing one
# is reused as it stands, and on a fresh machine only the program itself is built there, so that
# the example runs within minutes and a later test run builds on the same tree.
# --dry-run prints the commands and the program's path instead of running them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dry_run=0
if [ "${1:-}" = "--dry-run" ]; then dry_run=1; fi
run() {
  if [ "$dry_run" = 1 ]; then echo "+ $*"; else "$@"; fi
}
build="$root/build-ci"
run bash "$root/scripts/install-deps.sh"
if [ -f "$build/CMakeCache.txt" ]; then
  echo "Reusing the Release build in $build"
else
  # The same configuration as the test script's, so that the two share one tree.
  run cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
run cmake --build "$build" --target rugolith -j"$(nproc)"
program="$build/app/rugolith"
if [ "$dry_run" = 1 ]; then
  echo "Program: $program"
  exit 0
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$root/examples/Example.twk"
fi
out="$build/example-output"
rm -rf "$out"
mkdir -p "$out"
# The status file and the event log go to the current folder: keep them with the output.
cd "$out"
# A job instance normally stays open for further jobs; this one ends once its job is done.
RUGOLITH_JOB_EXIT_WHEN_IDLE=1 timeout 300 "$program" \
  "$root/examples/ExampleJob.ini" "$root/examples/Example.twk" "$out" || true
echo "Status: $(cat "$out/RugolithCommandLine-Status.txt" 2>/dev/null || echo '(none)')"
results="$out/RESULTS.Ee"
if [ ! -f "$results" ]; then
  echo "The example job wrote no results file." >&2
  exit 1
fi
echo "Results ($results):"
iconv -f WINDOWS-1252 -t UTF-8 "$results" 2>/dev/null || cat "$results"
echo "Profile files: $(cd "$out" && ls | grep -v -e '^RESULTS' -e '^Rugolith' | tr '\n' ' ')"
