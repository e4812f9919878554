#!/usr/bin/env bash
# Installs what is needed, builds Rugolith and shows it working: with a display the program opens
# the example profile; without one it runs the example job and prints its results file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build"
program="$root/build/app/rugolith"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$root/examples/Example.twk"
fi
out="$root/build/example-output"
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
