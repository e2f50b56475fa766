"""Runs of the installed console program: ``corvane --batch --results`` in a fresh folder."""

import os
import shutil
import subprocess
import tempfile

from .results import read_results, FILES


class ConsoleRun:
    """One run of the console program: its folder, exit status, console and error lines,
    and (when it wrote them) its results."""

    def __init__(self, folder, status, console, errors, results):
        self.folder = folder
        self.status = status
        self.console = console
        self.errors = errors
        self.results = results

    def __repr__(self):
        return "<corvane.ConsoleRun in %s: status %d>" % (self.folder, self.status)


def program():
    """The console program: $CORVANE_EXE when set, else corvane on PATH."""
    exe = os.environ.get("CORVANE_EXE") or shutil.which("corvane")
    if not exe:
        raise FileNotFoundError("corvane is not installed (not on PATH, $CORVANE_EXE not set)")
    return exe


def run(model_or_folder, results=True, stations=None, folder=None):
    """Runs ``corvane --batch`` (with ``--results`` unless ``results=False``) in a fresh
    folder on a Model, an input text, or the corvane_inp.txt of a folder; returns a
    ConsoleRun, whose ``results`` are the files read back (None when none were written).

    ``folder`` is where the run happens (it must not hold output files yet); by default a
    new temporary folder, which is kept for the report and the CG files.
    """
    from .model import Model
    if folder is None:
        folder = tempfile.mkdtemp(prefix="corvane-")
    else:
        os.makedirs(folder, exist_ok=True)
    target = os.path.join(folder, "corvane_inp.txt")
    if isinstance(model_or_folder, Model):
        data = model_or_folder.input_bytes()
    elif isinstance(model_or_folder, bytes):
        data = model_or_folder
    elif os.path.isdir(str(model_or_folder)):
        with open(os.path.join(model_or_folder, "corvane_inp.txt"), "rb") as f:
            data = f.read()
    else:
        data = str(model_or_folder).encode("cp932", errors="surrogateescape")
    with open(target, "xb") as f:
        f.write(data)
    args = [program(), "--batch"]
    if results:
        args.append("--results")
    if stations is not None:
        args += ["--stations", str(stations)]
    args += ["-C", folder]
    done = subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True)
    res = None
    if results and os.path.exists(os.path.join(folder, FILES["json"])):
        res = read_results(folder)
    return ConsoleRun(folder, done.returncode, done.stdout, done.stderr.decode("utf-8", "replace"),
                      res)
