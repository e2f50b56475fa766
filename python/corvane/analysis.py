"""A model read by corvane in process, solved as often as wanted after changes of its sections."""

from . import _core
from .results import Results
from .words import real_word


def set_keep_gil_below(seconds):
    """Solves whose previous solve took less than ``seconds`` (30 microseconds unless set)
    keep the GIL; longer ones release it. Returns the time set before. A thread that
    releases the GIL costs the other threads some 20 to 30 microseconds of it to take it
    back, so short solves from several threads are faster holding it."""
    return _core.set_keep_gil_below(seconds)


class Analysis:
    """corvane's run of one model in this process: read once, solved by ``solve()``.

    ``set_section()`` changes a section type between solves without reading the model again
    (the change goes into the model too, so ``model.to_input()`` writes the variant that was
    solved). The work of a solve is done without the GIL (unless the last solve was shorter
    than ``set_keep_gil_below()``'s time): analyses in several Python threads run side by
    side (give each thread an analysis of its own). ``reorder=True`` eliminates
    the equations in a profile-reducing order, as the console program's --reorder.

    The model is read when the analysis is made: other changes to the Model after that are
    not seen (make a new analysis). Made from a Model, it reads the text ``to_input()``
    writes, so warnings name that text's lines; made from an input file's text, that text's.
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
        """Solves the model; returns the Results of case 1 (the loads of (LOAD)), whose
        ``case(k)`` and ``combination(c)`` are those of the further cases and the linear
        combinations. A stop raises corvane.Stopped."""
        first = Results._of_run(self._run, self._info, stations,
                                self._run.solve_tables(0, stations))
        states = self._info["states"]
        every = [first] + [Results._of_run(self._run, self._info, stations,
                                           self._run.tables(k, stations), warnings=[])
                           for k in range(1, len(states))]
        for r, state in zip(every, states):
            r._state = state
            r._states = every
            if r is not first:
                r._json_source = None  # the results file holds case 1
        return first

    def sweep(self, type, EA=None, EI=None, stations=11):
        """Solves one variant for each value of EA and/or EI of section type ``type`` (a
        sequence; a value not given stays) in one call that holds no GIL while it solves;
        returns a Sweep (a sequence of Results, made when asked for, over arrays of all
        variants). The section keeps the last variant's values. A stop raises
        corvane.Stopped with ``e.variant`` the index of the variant."""
        ea0, ei0 = self.model.sections[type - 1]
        n = len(EA) if EA is not None else len(EI)
        EA = [ea0] * n if EA is None else list(EA)
        EI = [ei0] * n if EI is None else list(EI)
        if len(EA) != len(EI):
            raise ValueError("EA and EI must have as many values")
        t = self._run.sweep(type, [real_word(v) for v in EA], [real_word(v) for v in EI],
                            0, stations)
        if n:
            self.model.set_section(type, EA[-1], EI[-1])
        return Sweep(self, t, n, stations)


class Sweep:
    """The results of Analysis.sweep(): ``nodes`` (variants x NODES x 12), ``members``
    (variants x MENTS x 38) as arrays of the CSV columns, ``stations`` (all variants' stations
    one after another; ``station_rows`` each variant's number), ``sweep[k]`` the Results of
    variant k. Only the last variant has its results file (for diagram() and page())."""

    def __init__(self, analysis, t, n, stations):
        info = analysis.info
        self.nodes = t["nodes"].reshape(n, info["nodes"], -1)
        self.members = t["members"].reshape(n, info["elements"], -1)
        self.stations = t["stations"]
        self.station_rows = list(t["station_rows"])
        self._starts = [0]
        for rows in self.station_rows:
            self._starts.append(self._starts[-1] + rows)
        self._checks = t["checks"]
        self._analysis = analysis
        self._stations_asked = stations
        self._warnings = analysis._run.take_warnings()

    def __len__(self):
        return len(self.nodes)

    def checks(self, k):
        c = self._checks[k]
        return {"equilibrium": {"fx": float(c[0]), "fy": float(c[1]), "mz": float(c[2]),
                                "relative": float(c[3])},
                "closure": {"relative": float(c[4]), "element": int(c[5])},
                "residual": {"relative": float(c[6]), "equation": int(c[7])},
                "tolerance": 1e-06, "finite": bool(c[8]), "within_tolerance": bool(c[9])}

    def __getitem__(self, k):
        if k < 0:
            k += len(self)
        if not 0 <= k < len(self):
            raise IndexError("no variant %d" % k)
        last = k == len(self) - 1
        run = self._analysis._run
        r = Results._of_run(run, self._analysis.info, self._stations_asked, {
            "nodes": self.nodes[k], "members": self.members[k],
            "stations": self.stations[self._starts[k]:self._starts[k + 1]],
            "checks": self.checks(k)}, warnings=self._warnings if last else [])
        if not last:
            r._json_source = None  # the run's results file is the last variant's
        return r
