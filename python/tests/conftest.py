"""Shared helpers of the package's tests: the programs of the build, the source tree, runs of
the console program in fresh folders, and comparisons bit for bit."""

import os
import shutil
import subprocess
import tempfile

import numpy as np
import pytest

SOURCE = os.environ.get("CORVANE_SOURCE") or os.path.abspath(
    os.path.join(os.path.dirname(__file__), "..", ".."))
EXE = os.environ.get("CORVANE_EXE") or shutil.which("corvane")
PLOT = os.environ.get("CORVANE_PLOT_EXE") or shutil.which("corvane-plot")
CASES = os.path.join(SOURCE, "tests", "cases")
EXAMPLES = os.path.join(SOURCE, "examples")


def example_input(name):
    with open(os.path.join(EXAMPLES, name, "corvane_inp.txt"), "rb") as f:
        return f.read()


class ConsoleRun:
    def __init__(self, folder, status, stderr):
        self.folder = folder
        self.status = status
        self.stderr = stderr

    def stop_line(self):
        """The 'corvane: stopped:' or 'corvane: fatal:' line of standard error, or None."""
        for line in self.stderr.splitlines():
            if line.startswith("corvane: stopped: ") or line.startswith("corvane: fatal: "):
                return line
        return None


def console(data, *args, tmp=None):
    """Runs the console program with --batch --results on the input bytes in a fresh folder."""
    if EXE is None:
        pytest.skip("the console program is not built (CORVANE_EXE)")
    folder = tempfile.mkdtemp(prefix="corvane-test-", dir=tmp)
    with open(os.path.join(folder, "corvane_inp.txt"), "wb") as f:
        f.write(data)
    done = subprocess.run([EXE, "--batch", "--results", *args, "-C", folder],
                          stdin=subprocess.DEVNULL, capture_output=True)
    return ConsoleRun(folder, done.returncode, done.stderr.decode("utf-8", "replace"))


def same_bits(a, b):
    """Two float64 arrays hold the same bits (a NaN where the file has an empty field)."""
    a = np.ascontiguousarray(a, dtype=np.float64)
    b = np.ascontiguousarray(b, dtype=np.float64)
    return a.shape == b.shape and np.array_equal(a.view(np.uint64), b.view(np.uint64))


def assert_same_results(mine, theirs):
    for name in ("node_array", "member_array", "station_array"):
        a, b = getattr(mine, name), getattr(theirs, name)
        assert a.shape == b.shape, name
        # A number that is not finite is an empty field in the file (NaN when read).
        a = np.where(np.isfinite(a), a, np.nan)
        assert same_bits(a, b), name
    assert as_in_file(mine.checks) == theirs.checks


def as_in_file(value):
    """A value as the JSON file holds it: a number that is not finite is null."""
    if isinstance(value, dict):
        return {k: as_in_file(v) for k, v in value.items()}
    if isinstance(value, float) and not np.isfinite(value):
        return None
    return value
