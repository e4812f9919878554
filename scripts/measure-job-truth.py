#!/usr/bin/env python3
"""Stress of the job hand-over as a production line meets it: callers hand jobs (good ones, and
ones that fail for their data or settings file) to the running job instance while it is killed, or
stopped for less or more than the callers' limit, at random moments; in one case it is killed just
as a job's entry is to leave the spool, after its final status. Every caller's exit status is then
judged against what became of its job, and every job against how often it ran:

- untrue: exit 0 without the job's success in its status file and its results; exit 1 without an
  error status, or for a job that was to succeed; exit 3 for a job that began; exit 4 "kept" for a
  job that had ended already, or that then never ended; exit 4 "ended" for a job that had not;
  any other exit status; a job of the instance itself that never ended.
- run twice: a job begun again after it had ended (its caller was told its end, or its status
  file held its final status when the instance was killed).

Usage: measure-job-truth.py [build folder] [rounds per case]. Prints one row per case."""
import math
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "build-ci")
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 8
PROGRAM = os.path.join(BUILD, "app", "rugolith")
PRELOAD = os.path.join(BUILD, "tests", "librugolith_hold_writes.so")
STATUS = "RugolithCommandLine-Status.txt"
PROCESSING = "Processing INI file..."
SUCCESS = "File processed.  Results written."
NOT_HANDED_OVER = "ERROR: The job could not be handed over to the job instance."
GIVEN_UP = "ERROR: Job not run again: the program ended during each of its runs"
CALLERS_PER_ROUND = 10

work = tempfile.mkdtemp(prefix="rg_truth_")
runtime = os.path.join(work, "run")
os.mkdir(runtime, 0o700)
trace = os.path.join(work, "trace.txt")
spool = os.path.join(runtime, "rugolith", "CInstanceChecker_Rugolith_jobs")


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def read(path):
    try:
        with open(path, encoding="latin-1") as f:
            return f.read()
    except OSError:
        return None


def sine(path, count):
    with open(path, "w") as f:
        f.write("Tarnwick_Data 1.0\nIDENTIFICATION: sine\nDATE: 1 Jan 2026 - 00:00:00\nSPACING_UM: 0.5\n"
                f"NUMBER_OF_POINTS: {count}\nPROFILE_UM:\n")
        f.write("".join("%12.6f\n" % math.sin(i * 2 * math.pi / 400.0) for i in range(count)))


shared = os.path.join(work, "shared")
os.mkdir(shared)
sine(os.path.join(shared, "small.twk"), 4000)
sine(os.path.join(shared, "large.twk"), 200000)
KINDS = {  # kind: (job file text, data file, succeeds)
    "good": ("[Parameters]\nPt_Checked=1\nRa_Checked=1\n", "small.twk", True),
    "long": ("[Parameters]\nRa_Checked=1\nRk_Checked=1\nRKCutOffLength=2\nWa_Checked=1\n", "large.twk", True),
    "no data": ("[Parameters]\nPt_Checked=1\n", None, False),
    "bad settings": ("[Options]\nFormOption=0\n[Parameters]\nPt_Checked=1\n", "small.twk", False),
}

jobs = {}      # folder -> {"kind", "succeeds", "caller": pid or None}
callers = []   # {"folder", "process", "limit", "case", "exit", "stderr", "status", "trace_at"}
ended_at = {}  # folder -> trace length from which a begin of its job is a second run
counter = [0]
events = {}    # case -> kills or stops made while its callers waited


def new_job(kind):
    counter[0] += 1
    folder = os.path.join(work, "job %d" % counter[0])
    os.mkdir(folder)
    text, data, succeeds = KINDS[kind]
    write(os.path.join(folder, "job.ini"), text)
    if data:
        os.link(os.path.join(shared, data), os.path.join(folder, "data.twk"))
    write(os.path.join(folder, STATUS), "an earlier job's status")
    jobs[folder] = {"kind": kind, "succeeds": succeeds}
    return folder


def environment(limit_ms, extra=None):
    env = dict(os.environ)
    env.update({"XDG_RUNTIME_DIR": runtime, "QT_QPA_PLATFORM": "offscreen", "RUGOLITH_JOB_TRACE": trace})
    env.pop("RUGOLITH_JOB_EXIT_WHEN_IDLE", None)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    if limit_ms:
        env["RUGOLITH_HANDOVER_LIMIT_MS"] = str(limit_ms)
    env.update(extra or {})
    return env


def start(folder, env):
    err = open(os.path.join(folder, "stderr.txt"), "w")
    return subprocess.Popen([PROGRAM, "job.ini", "data.twk", "out"], cwd=folder, env=env, stderr=err,
                            stdout=subprocess.DEVNULL)


def trace_lines():
    text = read(trace) or ""
    return text.splitlines()


def begins_of(pid, lines=None):
    return sum(1 for l in (lines or trace_lines()) if l.startswith("begin %d " % pid))


def wait_until(condition, seconds):
    end = time.time() + seconds
    while time.time() < end:
        if condition():
            return True
        time.sleep(0.01)
    return condition()


class Instance:
    def __init__(self, limit_ms, extra=None):
        self.folder = new_job("good")
        jobs[self.folder]["instance"] = True
        self.process = start(self.folder, environment(limit_ms, extra))
        if not wait_until(lambda: begins_of(self.process.pid) > 0, 60):
            raise SystemExit("the instance did not start its own job")
        self.preloaded = extra is not None

    @staticmethod
    def became(folder, process):
        """A caller that became the job instance."""
        instance = Instance.__new__(Instance)
        instance.folder, instance.process, instance.preloaded = folder, process, False
        return instance

    def signal(self, which):
        try:
            os.kill(self.process.pid, which)
        except ProcessLookupError:
            pass

    def kill(self):
        self.signal(signal.SIGKILL)
        self.process.wait()
        # What had ended before the kill is never to run again.
        at = len(trace_lines())
        for folder in jobs:
            status = read(os.path.join(folder, STATUS))
            if status not in (None, PROCESSING, NOT_HANDED_OVER, "an earlier job's status"):
                ended_at.setdefault(folder, at)

    def alive(self):
        return self.process.poll() is None


def settle(round_callers, instance, limit_ms, deadline):
    """Waits for the round's callers; a caller that became the job instance is taken as it."""
    while time.time() < deadline:
        waiting = False
        for c in round_callers:
            if c["exit"] is not None:
                continue
            code = c["process"].poll()
            if code is None:
                if begins_of(c["process"].pid) > 0:  # it became the job instance
                    c["exit"] = "instance"
                    jobs[c["folder"]]["instance"] = True
                    if instance is None or not instance.alive():
                        instance = Instance.became(c["folder"], c["process"])
                    continue
                waiting = True
                continue
            c["exit"] = code
            c["trace_at"] = len(trace_lines())
            c["status"] = read(os.path.join(c["folder"], STATUS))
            c["stderr"] = read(os.path.join(c["folder"], "stderr.txt")) or ""
            said_ended = code in (0, 1) or "no longer recorded" in c["stderr"]
            if said_ended:
                ended_at.setdefault(c["folder"], c["trace_at"])
        if not waiting:
            return instance
        time.sleep(0.005)
    return instance


def run_case(name, limit_ms, event):
    instance = None
    events[name] = 0
    targeted = event == "kill at entry removal"
    for _ in range(ROUNDS):
        if targeted and instance is not None and instance.alive() and not instance.preloaded:
            instance.kill()  # a caller that became the instance: it cannot stop itself there
        if instance is None or not instance.alive():
            extra = {"LD_PRELOAD": PRELOAD, "RUGOLITH_TEST_STOP_AT": "unlink " + spool + "/*.job",
                     "RUGOLITH_TEST_STOP_ARMED": os.path.join(work, "armed")} if targeted else None
            instance = Instance(limit_ms, extra)
        if event == "kill at entry removal":
            write(os.path.join(work, "armed"), "")
        round_callers = []
        for i in range(CALLERS_PER_ROUND):
            kind = random.choice(["good", "good", "long", "long", "long", "no data", "bad settings"])
            folder = new_job(kind)
            c = {"folder": folder, "process": start(folder, environment(limit_ms)), "limit": limit_ms, "case": name,
                 "exit": None}
            round_callers.append(c)
            callers.append(c)
            time.sleep(random.uniform(0, 0.05))
        if event == "kill at entry removal":
            stopped = wait_until(lambda: (read("/proc/%d/stat" % instance.process.pid) or ") X").split(")")[-1].split()[0] == "T",
                                 60)
            os.unlink(os.path.join(work, "armed"))
            if stopped:
                instance.kill()
                events[name] += 1
        elif event != "none":
            # While the round's jobs run: once a random one of them has begun, a moment later.
            keys = ['"' + os.path.join(c["folder"], "job.ini") + '"' for c in round_callers]
            nth = random.randint(1, len(keys))
            wait_until(lambda: sum(1 for l in trace_lines() if l.startswith("begin ") and any(k in l for k in keys)) >= nth,
                       60)
            time.sleep(random.uniform(0, 0.3))
            events[name] += 1
            if event == "kill":
                instance.kill()
            else:
                pause = (limit_ms or 30000) / 1000.0 * (1.5 if event == "stop past the limit" else 0.3)
                instance.signal(signal.SIGSTOP)
                time.sleep(pause)
                instance.signal(signal.SIGCONT)
        instance = settle(round_callers, instance, limit_ms, time.time() + 600)
    return instance


cases = [("none", 1000, "none"), ("kill", 1000, "kill"), ("kill", 30000, "kill"),
         ("stop within the limit", 3000, "stop within the limit"), ("stop past the limit", 1000, "stop past the limit"),
         ("stop past the limit", 3000, "stop past the limit")]
if os.path.exists(PRELOAD):
    cases.append(("kill at entry removal", 1000, "kill at entry removal"))
instance = None
for name, limit, event in cases:
    if instance is not None and instance.alive():
        instance.kill()
    instance = run_case("%s, limit %d ms" % (name, limit), limit, event)

# Drain: the last instance (or a fresh one) runs what is left, then ends.
if instance is None or not instance.alive():
    instance = Instance(1000)
instance.signal(signal.SIGCONT)


def spool_empty():
    try:
        return not any(n.endswith(".job") for n in os.listdir(spool))
    except OSError:
        return True


wait_until(spool_empty, 600)
# The last job's trace line comes just after its entry went.
wait_until(lambda: trace_lines()[-1].startswith("end "), 10)
instance.signal(signal.SIGKILL)
instance.process.wait()
for c in callers:
    if c["exit"] is None and c["process"].poll() is None:
        c["process"].kill()

lines = trace_lines()


def begins(folder):
    key = '"' + os.path.join(folder, "job.ini") + '"'
    return [i for i, l in enumerate(lines) if l.startswith("begin ") and key in l]


def run_twice(folder):
    at = ended_at.get(folder)
    return at is not None and any(i >= at for i in begins(folder))


def untrue(c):
    folder, code, said = c["folder"], c["exit"], c.get("stderr", "")
    job = jobs[folder]
    final = read(os.path.join(folder, STATUS))
    if code == "instance":
        return final in (PROCESSING, None)
    if code == 0:
        return not (job["succeeds"] and c["status"] == SUCCESS and os.path.exists(os.path.join(folder, "out", "RESULTS.da")))
    if code == 1:
        return job["succeeds"] or c["status"] in (None, PROCESSING, SUCCESS) or c["status"] not in said
    if code == 3:
        return bool(begins(folder)) or final != NOT_HANDED_OVER
    if code == 4:
        if "is kept" in said:
            return c["status"] != PROCESSING or final in (None, PROCESSING)
        if "no longer recorded" in said:
            return c["status"] in (None, PROCESSING)
        if "not run again" in said:
            return final != GIVEN_UP
        return True
    return True


print("case | kills or stops | runs | exit 0 | exit 1 | exit 3 | exit 4 (kept/ended/given up) | other | untrue | run twice")
order = []
for c in callers:
    if c["case"] not in order:
        order.append(c["case"])
total_untrue = total_twice = 0
for case in order:
    mine = [c for c in callers if c["case"] == case and c["exit"] != "instance"]
    counts = {k: sum(1 for c in mine if c["exit"] == k) for k in (0, 1, 3, 4)}
    other = len(mine) - sum(counts.values())
    bad = [c for c in mine if untrue(c)]
    twice = [c for c in mine if run_twice(c["folder"])]
    total_untrue += len(bad)
    total_twice += len(twice)
    lost = [c.get("stderr", "") for c in mine if c["exit"] == 4]
    kinds = "%d/%d/%d" % (sum("is kept" in e for e in lost), sum("no longer recorded" in e for e in lost),
                          sum("not run again" in e for e in lost))
    print("%s | %d | %d | %d | %d | %d | %d (%s) | %d | %d | %d" % (case, events[case], len(mine), counts[0], counts[1],
                                                                      counts[3], counts[4], kinds, other, len(bad),
                                                                      len(twice)))
    for c in bad[:5]:
        print("   untrue: exit %s, status then %r, now %r: %s" % (c["exit"], c["status"],
                                                                   read(os.path.join(c["folder"], STATUS)),
                                                                   c.get("stderr", "").strip()[:300]))
own = [f for f, j in jobs.items() if j.get("instance")]
own_bad = [f for f in own if read(os.path.join(f, STATUS)) in (None, PROCESSING)]
own_twice = [f for f in own if run_twice(f)]
print("the instances' own jobs | | %d | | | | | | %d | %d" % (len(own), len(own_bad), len(own_twice)))
faults = total_untrue + len(own_bad) + total_twice + len(own_twice)
print("total: %d caller runs, %d untrue, %d run twice" %
      (sum(1 for c in callers if c["exit"] != "instance"), total_untrue + len(own_bad), total_twice + len(own_twice)))
if faults:
    print("the jobs' folders, traces and standard errors are kept in " + work)
else:
    shutil.rmtree(work, ignore_errors=True)
