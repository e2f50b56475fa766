"""A model read by corvane in process, solved as often as wanted after changes of its sections."""

from . import _core
from .results import Results
from .words import real_word


class Analysis:
    """corvane's run of one model in this process: read once, solved by ``solve()``.

    ``set_section()`` changes a section type between solves without reading the model again
    (the change goes into the model too, so ``model.to_input()`` writes the variant that was
    solved). The work of a solve is done without the GIL: analyses in several Python threads
    run side by side (give each thread an analysis of its own).
    """

    def __init__(self, model):
        from .model import Model
        if not isinstance(model, Model):
            model = Model.from_input(model)
        self.model = model
        self._run = _core.Run(model.input_bytes())
        self._info = self._run.model()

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
