"""A model read by corvane in process, solved as often as wanted after changes of its sections."""

from . import _core
from .results import Results
from .words import real_word


class Analysis:
    """corvane's run of one model in this process: read once, solved by ``solve()``.

    ``set_section()`` changes a section type between solves without reading the model again
    (the change goes into the model too, so ``model.to_input()`` writes the variant that was
    solved). The work of a solve is done without the GIL: analyses in several Python threads
    run side by side (give each thread an analysis of its own). ``reorder=True`` eliminates
    the equations in a profile-reducing order, as the console program's --reorder.
    """

    def __init__(self, model, reorder=False):
        from .model import Model
        if isinstance(model, Model):
            self._model = model
            data = model.input_bytes()
        else:
            # An input file's text is read as it stands, comments, line numbers and all.
            self._model = None
            data = (model.encode("cp932", errors="surrogateescape") if isinstance(model, str)
                    else bytes(model))
        self._data = data
        self._run = _core.Run(data, reorder)
        self._info = self._run.model()

    @property
    def model(self):
        """The Model (read from the input text when the analysis was made from one)."""
        if self._model is None:
            from .model import Model
            self._model = Model.from_input(self._data)
        return self._model

    @property
    def info(self):
        """The counts of the model read: family, numbering, nodes, elements, section types,
        equations and the load states."""
        return self._info

    def set_section(self, type, EA=None, EI=None):
        """Changes EA and/or EI of section type ``type`` for the next solve."""
        self.model.set_section(type, EA, EI)
        ea, ei = self.model.sections[type - 1]
        self._run.set_section(type, real_word(ea), real_word(ei))

    def solve(self, stations=11):
        """Solves the model; returns its Results. A stop raises corvane.Stopped."""
        self._run.solve()
        return Results._of_run(self._run, self._info, stations)
