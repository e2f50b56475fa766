#!/usr/bin/env python3
"""Signals corvane-plot while it draws and writes, and checks that it leaves all or nothing.

  plot_kill_loop.py CORVANE CORVANE_PLOT [RUNS]        (default: 40 runs)

The model is a frame whose results file is large (about 55 MB at 2000 stations a member), so
that the diagrams and the page take a while to write (the page some 18 MB). Each run is started
in a fresh folder holding the results file and sent SIGINT, SIGTERM or SIGHUP in turn: every
other run after a random part of the time a whole run takes, the others a random moment after
the first temporary file has appeared (while the files are written). The run must then either
have completed (status 0, its four files those of the reference run), or have ended by that
signal with "corvane-plot: interrupted by signal SIG..." as the last line on standard error
(or nothing, when the signal came before the program could catch it), leaving none of the four
files and no temporary file. At the end the script counts the runs interrupted while a file was
being written, and fails when there were none.
"""
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SIGNALS = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP]
ARGS = ["--diagram", "M", "--diagram", "V", "--diagram", "N", "--html"]
OUTPUTS = ["corvane_plot_M.svg", "corvane_plot_V.svg", "corvane_plot_N.svg", "corvane_res.html"]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def left(folder):
    """The names corvane-plot may have left: its outputs and their temporaries."""
    return sorted(n for n in os.listdir(folder)
                  if n.startswith("corvane_plot") or n.startswith("corvane_res.html"))


def start(exe, folder):
    err = open(os.path.join(folder, "stderr.txt"), "wb")
    p = subprocess.Popen([exe, "-C", folder] + ARGS, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=err)
    return p, err


def main():
    corvane = os.path.abspath(sys.argv[1])
    plot = os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    work = tempfile.mkdtemp(prefix="corvane-plot-kill-")
    failures = 0
    tally = {"complete": 0, "interrupted before writing": 0, "interrupted while writing": 0,
             "ended before the handler was set": 0}
    try:
        model = subprocess.run([sys.executable, os.path.join(ROOT, "tools/bench/make_model.py"),
                                "frame", "10", "10"], check=True, capture_output=True,
                               text=True).stdout
        ref = os.path.join(work, "reference")
        os.mkdir(ref)
        with open(os.path.join(ref, "corvane_inp.txt"), "w") as f:
            f.write(model)
        subprocess.run([corvane, "--batch", "--results", "--stations", "2000", "-C", ref],
                       check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        results = os.path.join(ref, "corvane_res.json")
        t0 = time.monotonic()
        p, err = start(plot, ref)
        status = p.wait()
        whole = time.monotonic() - t0
        err.close()
        if status != 0:
            print(f"the reference run ended with status {status}")
            return 1
        reference = {n: read(os.path.join(ref, n)) for n in OUTPUTS}
        rng = random.Random(int(os.environ.get("CORVANE_KILL_SEED", "17")))
        for run in range(runs):
            sig = SIGNALS[run % len(SIGNALS)]
            folder = os.path.join(work, f"run{run}")
            os.mkdir(folder)
            os.link(results, os.path.join(folder, "corvane_res.json"))
            p, err = start(plot, folder)
            writing = False
            if run % 2 == 0:
                time.sleep(rng.uniform(0.0, whole * 1.1))
            else:
                # The first temporary file: the call is writing now.
                deadline = time.monotonic() + 10 * whole + 5
                while p.poll() is None and time.monotonic() < deadline:
                    if any(n not in OUTPUTS for n in left(folder)):
                        writing = True
                        break
                    time.sleep(0.0005)
                time.sleep(rng.uniform(0.0, 0.02))
            p.send_signal(sig)
            status = p.wait()
            err.close()
            stderr = read(os.path.join(folder, "stderr.txt")).decode()
            names = left(folder)
            line = stderr.strip().splitlines()[-1] if stderr.strip() else ""
            problem = None
            if status == 0:
                tally["complete"] += 1
                if names != sorted(OUTPUTS):
                    problem = f"complete, but it left {names}"
                else:
                    for n in OUTPUTS:
                        if read(os.path.join(folder, n)) != reference[n]:
                            problem = f"complete, but {n} differs from the reference"
            elif status == -sig:
                if names:
                    problem = f"ended by {sig.name} and left {names}"
                elif line == f"corvane-plot: interrupted by signal {sig.name}":
                    tally["interrupted while writing" if writing else
                          "interrupted before writing"] += 1
                elif stderr == "":
                    tally["ended before the handler was set"] += 1
                else:
                    problem = f"ended by {sig.name} with {stderr!r}"
            else:
                problem = f"status {status}, stderr {stderr!r}"
            if problem:
                failures += 1
                print(f"run {run} ({sig.name}): {problem}")
            shutil.rmtree(folder)
        print(f"{runs} runs signalled: " + ", ".join(f"{v} {k}" for k, v in tally.items()))
        if tally["interrupted while writing"] == 0:
            print("no run was interrupted while it wrote: the loop proves nothing")
            failures += 1
    finally:
        shutil.rmtree(work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
