#!/usr/bin/env python3
"""Kills runs of corvane at random moments and checks that no file is cut inside a record.

  kill_loop.py CORVANE [RUNS]        (default: 40 runs)

The model is a frame whose deformed CG file and table are large (some 12 MB each), so that
most kills land while an export file is being written. Each run is started in a fresh folder
and sent SIGINT, SIGTERM or SIGHUP in turn after a random part of the time a whole run takes.
It must then either have completed (status 0, its files those of the reference run), or have
ended by that signal with "corvane: fatal: interrupted by signal SIG..." as the last line on
standard error; a kill that came before the program could catch it leaves no file at all.
Every file left is a prefix of the reference run's file and ends with CR LF (or is empty),
the console a prefix of the reference console. At the end the script counts the runs that were
interrupted while an export file was being written, and fails when there were none.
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
EXPORTS = ["corvane_def.dat", "corvane_xls.xls"]


def model():
    out = subprocess.run([sys.executable, os.path.join(ROOT, "tools/bench/make_model.py"),
                          "frame", "20", "20"], check=True, capture_output=True, text=True).stdout
    # Every export, with many curve points a member.
    return out.replace("NSECTS = 2\n", "NSECTS = 2\nICGINI = 1\nICGDEF = 1\nICGXLS = 1\nNCGDEF = 200\n")


def start(exe, folder):
    out = open(os.path.join(folder, "console.txt"), "wb")
    err = open(os.path.join(folder, "stderr.txt"), "wb")
    p = subprocess.Popen([exe, "--batch", "-C", folder], stdin=subprocess.DEVNULL, stdout=out,
                         stderr=err)
    return p, out, err


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    exe = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    work = tempfile.mkdtemp(prefix="corvane-kill-")
    failures = 0
    tally = {"complete": 0, "before the first file": 0, "inside the analysis": 0,
             "while an export file was written": 0}
    try:
        text = model()
        ref = os.path.join(work, "reference")
        os.mkdir(ref)
        with open(os.path.join(ref, "corvane_inp.txt"), "w") as f:
            f.write(text)
        t0 = time.monotonic()
        p, out, err = start(exe, ref)
        status = p.wait()
        whole = time.monotonic() - t0
        out.close()
        err.close()
        if status != 0:
            print(f"the reference run ended with status {status}")
            return 1
        names = sorted(n for n in os.listdir(ref) if n.startswith("corvane_") and n != "corvane_inp.txt")
        reference = {n: read(os.path.join(ref, n)) for n in names}
        console = read(os.path.join(ref, "console.txt"))
        rng = random.Random(int(os.environ.get("CORVANE_KILL_SEED", "17")))
        for run in range(runs):
            sig = SIGNALS[run % len(SIGNALS)]
            folder = os.path.join(work, f"run{run}")
            os.mkdir(folder)
            with open(os.path.join(folder, "corvane_inp.txt"), "w") as f:
                f.write(text)
            p, out, err = start(exe, folder)
            time.sleep(rng.uniform(0.0, 1.2 * whole))
            p.send_signal(sig)
            status = p.wait()
            out.close()
            err.close()
            problems = []
            files = {n: read(os.path.join(folder, n)) for n in names if os.path.exists(os.path.join(folder, n))}
            errors = read(os.path.join(folder, "stderr.txt")).decode(errors="replace").splitlines()
            errors = [e for e in errors if not e.startswith("corvane: warning: output conversion error")]
            fatal = f"corvane: fatal: interrupted by signal {signal.Signals(sig).name}"
            shown = read(os.path.join(folder, "console.txt"))
            if not console.startswith(shown):
                problems.append("the console is no prefix of the complete run's console")
            for n, data in files.items():
                if not reference[n].startswith(data):
                    problems.append(f"{n} is no prefix of the complete run's file")
                if data and not data.endswith(b"\r\n"):
                    problems.append(f"{n} ends inside a record ({len(data)} bytes)")
            if status == 0:
                kind = "complete"
                if files != reference or errors:
                    problems.append("a complete run whose files or errors differ")
            elif status == -sig:
                if errors == [fatal]:
                    if any(0 < len(files.get(n, b"")) for n in EXPORTS) and files != reference:
                        kind = "while an export file was written"
                    else:
                        kind = "inside the analysis"
                elif not errors and not files and not shown:
                    kind = "before the first file"
                else:
                    problems.append(f"standard error {errors!r} instead of [{fatal!r}]")
                    kind = "failed"
            else:
                problems.append(f"status {status} instead of 0 or {-sig}")
                kind = "failed"
            if problems:
                failures += 1
                print(f"run {run} ({signal.Signals(sig).name}): " + "; ".join(problems))
            else:
                tally[kind] += 1
        print(f"{runs} runs of {whole:.3f} s each at most, killed at random: " +
              ", ".join(f"{v} {k}" for k, v in tally.items()) + f", {failures} failed")
        if tally["while an export file was written"] == 0:
            print("no kill landed while an export file was written: the loop tested nothing")
            return 1
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
