"""corvane: linear static analysis of plane frames and trusses, from Python.

Build a model (``Model``), write it as an input file (``Model.to_input()``) or read one
(``Model.from_input``, ``read_input``), solve it in process (``Model.solve()``, or
``Model.analysis()`` to solve again after changing a section), read the console program's
results (``read_results``) or run it (``run``). See docs/python.md.
"""

from .errors import Stopped, FatalError
from .words import Real
from .model import Model, read_input, SUPPORTS
from .results import Results, read_results
from .analysis import Analysis, set_keep_gil_below
from .console import run, ConsoleRun

__all__ = ["Model", "Analysis", "Results", "Stopped", "FatalError", "Real", "SUPPORTS",
           "read_input", "read_results", "run", "ConsoleRun", "set_keep_gil_below"]
__version__ = "1.0.0"
