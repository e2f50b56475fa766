#!/usr/bin/env python3
"""Benchmarks of the Python package's run in process (not a test: times depend on the machine).

  python_bench.py solves [N]        N solves of examples/portal-frame, the model read once and
                                    section 1's EI changed before each solve, in this thread
  python_bench.py threads T [N]     N solves split over T Python threads (each with an analysis
                                    of its own) against one thread: a call a solve, and the
                                    solves of a thread in one Analysis.sweep() call
  python_bench.py large EXE B S     the B x B frame of make_model.py: solved in process (read,
                                    solve, tables) against EXE --batch --results on the same input

Pin it to cores to measure (taskset -c 3 python3 ..., taskset -c 0-7 for 8 threads); every
figure is the fastest of --repeat runs (default 5); --switch=S sets the interpreter's switch
interval (sys.setswitchinterval), --input=FILE another model than the portal frame. PYTHONPATH=build/python, or the package
installed.
"""
import os
import subprocess
import sys
import tempfile
import threading
import time

import corvane

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
REPEAT = 5
for a in list(sys.argv):
    if a.startswith("--repeat="):
        REPEAT = int(a.split("=", 1)[1])
        sys.argv.remove(a)


for a in list(sys.argv):
    if a.startswith("--switch="):
        sys.setswitchinterval(float(a.split("=", 1)[1]))  # the interpreter's, in seconds
        sys.argv.remove(a)


INPUT = os.path.join(TOP, "examples", "portal-frame", "corvane_inp.txt")
for a in list(sys.argv):
    if a.startswith("--input="):
        INPUT = a.split("=", 1)[1]  # another model (its section type 1 is varied)
        sys.argv.remove(a)


def portal():
    with open(INPUT, "rb") as f:
        return f.read()


def solves(analysis, n, offset=0):
    for i in range(n):
        analysis.set_section(1, EI=17547.6 * (1.0 + (offset + i) * 1e-6))
        analysis.solve()


def fastest(work):
    best = float("inf")
    for _ in range(REPEAT):
        start = time.perf_counter()
        work()
        best = min(best, time.perf_counter() - start)
    return best


def bench_solves(n):
    a = corvane.Analysis(portal())
    t = fastest(lambda: solves(a, n))
    print("%d solves of the portal frame in one thread: %.3f s (%.1f us a solve)" % (n, t, t / n * 1e6))


def in_threads(threads, n, work, analyses):
    """work(analysis, count, offset) for n items split over the threads, each with its own."""
    per = n // threads
    pool = [threading.Thread(target=work, args=(analyses[k], per, k * per))
            for k in range(threads)]
    for p in pool:
        p.start()
    for p in pool:
        p.join()


def sweep(analysis, count, offset=0):
    analysis.sweep(1, EI=[17547.6 * (1.0 + (offset + i) * 1e-6) for i in range(count)])


def bench_threads(threads, n):
    analyses = [corvane.Analysis(portal()) for _ in range(threads)]
    for name, work in (("a call each", solves), ("by sweep()", sweep)):
        one = fastest(lambda: work(analyses[0], n))
        many = fastest(lambda: in_threads(threads, n, work, analyses))
        print("%d solves, %s: %.3f s in one thread, %.3f s in %d threads: %.2f x" % (
            n, name, one, many, threads, one / many))


def bench_large(exe, bays, storeys):
    folder = tempfile.mkdtemp(prefix="corvane-bench-")
    path = os.path.join(folder, "corvane_inp.txt")
    subprocess.run([sys.executable, os.path.join(HERE, "make_model.py"), "frame", bays, storeys,
                    path], check=True)
    with open(path, "rb") as f:
        data = f.read()

    def in_process():
        r = corvane.Analysis(data).solve()
        r.nodes, r.members, r.stations  # the DataFrames too

    def console():
        run = tempfile.mkdtemp(dir=folder)
        with open(os.path.join(run, "corvane_inp.txt"), "wb") as f:
            f.write(data)
        subprocess.run([exe, "--batch", "--results", "-C", run], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    t_in = fastest(in_process)
    t_out = fastest(console)
    print("frame %s x %s: in process %.3f s (read, solve, tables), console --results %.3f s" % (
        bays, storeys, t_in, t_out))


if __name__ == "__main__":
    what = sys.argv[1] if len(sys.argv) > 1 else "solves"
    if what == "solves":
        bench_solves(int(sys.argv[2]) if len(sys.argv) > 2 else 10000)
    elif what == "threads":
        bench_threads(int(sys.argv[2]), int(sys.argv[3]) if len(sys.argv) > 3 else 80000)
    elif what == "large":
        bench_large(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)
