#!/bin/bash
# The desktop program under a real X server: `rugolith PROFILE` started afresh (own HOME, so
# default settings), timed from the start to the window titled with the profile's name, and to
# the process going quiet (its last CPU use before 0.3 s without any: the analysis and the first
# paint are done).
# Not run by CI. Needs Xvfb and xdotool (apt-get install xvfb xdotool) and python3.
#   bash bench/app/xvfb_open.sh [BUILD_DIR] [RUNS] [PROFILE]
# Without PROFILE it writes the 750,000-point SDF profile of the benchmarks.
set -euo pipefail
build=${1:-build}
runs=${2:-5}
profile=${3:-}
work=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

if [ -z "$profile" ]; then
  profile=$work/Profile750k.sdf
  python3 - "$profile" <<'PY'
import math, sys
# The heights of bench/support/JobFixtures.h (MakeJobProfile) at 0.1 µm, six decimals.
n, spacing, state, mask = 750000, 0.1, 42, (1 << 64) - 1
out = ["aBCR-1.0\nManufacID   = Rugolith bench\nCreateDate  = 150120241030\nModDate     = 150120241030\n",
       "NumPoints   = %d\nNumProfiles = 1\n" % n,
       "Xscale      = %.6e\nYscale      = 1.0e-06\nZscale      = 1.0e-06\n" % (spacing * 1e-6),
       "Zresolution = -1\nCompression = 0\nDataType    = 7\nCheckType   = 0\n*\n"]
for i in range(n):
    state = (state * 6364136223846793005 + 1442695040888963407) & mask
    noise = (state >> 11) / 9007199254740992.0 - 0.5
    x = i * spacing * 0.001
    z = (0.01 * i * spacing * 0.001 + 3.0 * math.sin(2 * math.pi * x / 2.5) + 0.8 * math.sin(2 * math.pi * x / 0.07)
         + 0.2 * math.sin(2 * math.pi * x / 0.011) + 0.1 * noise - (1.5 if math.fmod(x, 0.53) < 0.004 else 0.0))
    out.append("%.6f\n" % z)
out.append("*\n")
open(sys.argv[1], "w").write("".join(out))
PY
fi

if [ -z "${DISPLAY:-}" ]; then
  display=:$((90 + RANDOM % 9))
  Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  sleep 1
fi

python3 - "$build/app/rugolith" "$profile" "$runs" "$work" <<'PY'
import os, subprocess, sys, tempfile, time
program, profile, runs, work = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
title = os.path.basename(profile) + " - Rugolith"
tick = os.sysconf("SC_CLK_TCK")
def cpu(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick
shown_all, quiet_all = [], []
for run in range(runs):
    home = tempfile.mkdtemp(dir=work)
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home)
    start = time.monotonic()
    p = subprocess.Popen([program, profile], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = None
    while shown is None and time.monotonic() - start < 30:
        if subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], capture_output=True).returncode == 0:
            shown = time.monotonic() - start
        else:
            time.sleep(0.005)
    # The desktop program is the process rugolith execs (the same process id).
    shown_cpu = cpu(p.pid)
    # Quiet: the last change of the CPU time once it has stood still for 0.3 s (10 ms ticks).
    last, changed = cpu(p.pid), time.monotonic()
    while time.monotonic() - changed < 0.3 and time.monotonic() - start < 30:
        time.sleep(0.01)
        c = cpu(p.pid)
        if c != last: last, changed = c, time.monotonic()
    quiet = max(changed - start, shown)
    total = cpu(p.pid)
    p.terminate()
    p.wait()
    print(f"run {run + 1}: titled window {shown:.3f} s (cpu {shown_cpu:.2f} s), quiet by {quiet:.3f} s (cpu {total:.2f} s)")
    shown_all.append(shown)
    quiet_all.append(quiet)
print(f"best: titled window {min(shown_all):.3f} s, quiet by {min(quiet_all):.3f} s; "
      f"median {sorted(shown_all)[len(shown_all) // 2]:.3f} s / {sorted(quiet_all)[len(quiet_all) // 2]:.3f} s")
PY
