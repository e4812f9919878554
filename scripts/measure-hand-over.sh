#!/usr/bin/env bash
# Jobs handed over one after another to a running job instance, beside a fresh process per job,
# with the built program on profiles of 1,000 and 750,000 points and the example job file.
# Usage: measure-hand-over.sh [build folder]. Prints one line per measurement. An instance that
# has a display (DISPLAY set) also brings its views up to date after each job.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build}/app/rugolith
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
now() { date +%s.%N; }
final() { local s; s=$(cat "$1/RugolithCommandLine-Status.txt" 2>/dev/null); [ -n "$s" ] && [ "$s" != "Processing INI file..." ]; }
cp "$root/examples/ExampleJob.ini" "$work/job.ini"
python3 - "$work" <<'PY'
import math, sys
for n in (1000, 750000):
    with open(f"{sys.argv[1]}/d{n}.twk", "w") as f:
        f.write(f"Tarnwick_Data 1.0\nIDENTIFICATION: sine\nDATE: 1 Jan 2026 - 00:00:00\nSPACING_UM: 0.5\n"
                f"NUMBER_OF_POINTS: {n}\nPROFILE_UM:\n")
        f.write("".join("%12.6f\n" % math.sin(i * 2 * math.pi / 400.0) for i in range(n)))
PY
for n in 1000 750000; do
  jobs=$([ "$n" = 1000 ] && echo 200 || echo 10)
  run=$work/run-$n; caller=$work/caller-$n; mkdir -p "$run" "$caller"; chmod 700 "$run"; cd "$caller"
  # The first start becomes the instance and stays; every later start hands its job over and
  # ends once that job has ended.
  trace=$work/trace-$n
  XDG_RUNTIME_DIR=$run RUGOLITH_JOB_TRACE=$trace "$bin" "$work/job.ini" "$work/d$n.twk" "$caller/out" 2>/dev/null & instance=$!
  until final "$caller"; do sleep 0.01; done
  failed=0; t0=$(now)
  for _ in $(seq "$jobs"); do XDG_RUNTIME_DIR=$run "$bin" "$work/job.ini" "$work/d$n.twk" "$caller/out" || failed=$((failed + 1)); done
  t1=$(now)
  echo "points=$n handed-over jobs=$jobs jobs_per_s=$(echo "scale=2; $jobs/($t1-$t0)" | bc) failed=$failed"
  # One start at a time into an idle instance (every job before it has ended, its closing work
  # for the views included, as the trace's end lines say): the caller's wait from start to end.
  idle=$([ "$n" = 1000 ] && echo 20 || echo 5); waited=0; ended=$((jobs + 1))
  for _ in $(seq "$idle"); do
    until [ "$(grep -c '^end ' "$trace")" -ge "$ended" ]; do sleep 0.01; done
    a=$(now)
    XDG_RUNTIME_DIR=$run "$bin" "$work/job.ini" "$work/d$n.twk" "$caller/out" || failed=$((failed + 1))
    b=$(now); waited=$(echo "$waited+$b-$a" | bc); ended=$((ended + 1))
  done
  kill "$instance"; wait "$instance" 2>/dev/null
  echo "points=$n idle-instance starts=$idle mean_wait_ms=$(echo "scale=1; 1000*$waited/$idle" | bc) failed=$failed"
  # A fresh process per job (no instance running): its caller reads the status once it is final.
  fresh=$([ "$n" = 1000 ] && echo 20 || echo 5); toStatus=0; toExit=0
  for i in $(seq "$fresh"); do
    run=$work/fresh-$n-$i; mkdir -p "$run"; chmod 700 "$run"; rm -f "$caller/RugolithCommandLine-Status.txt"
    a=$(now)
    XDG_RUNTIME_DIR=$run RUGOLITH_JOB_EXIT_WHEN_IDLE=1 "$bin" "$work/job.ini" "$work/d$n.twk" "$caller/out" 2>/dev/null & p=$!
    until final "$caller"; do sleep 0.002; done
    b=$(now); wait "$p"; c=$(now)
    toStatus=$(echo "$toStatus+$b-$a" | bc); toExit=$(echo "$toExit+$c-$a" | bc)
  done
  echo "points=$n fresh-process jobs=$fresh jobs_per_s=$(echo "scale=2; $fresh/$toStatus" | bc) (to its final status; to its exit after the idle wait: $(echo "scale=2; $toExit/$fresh" | bc) s)"
done
