"""The results of a solved model: the tables of the results CSV files, the checks, the pictures.

The same objects come from a run in process (``Model.solve()``) and from the files a run of
the console program wrote (``read_results(folder)``): ``nodes``, ``members`` and ``stations``
are pandas DataFrames with exactly the columns of corvane_res_nodes.csv, _members.csv and
_stations.csv; behind them are numpy arrays of float64 (an empty field is NaN).
"""

import json
import os

import numpy as np
import pandas as pd

from . import _core

NODE_COLUMNS = list(_core.NODE_COLUMNS)
MEMBER_COLUMNS = list(_core.MEMBER_COLUMNS)
STATION_COLUMNS = list(_core.STATION_COLUMNS)
_INTEGER_COLUMNS = {"node", "element", "node_a", "node_b", "section_type"}
_NULLABLE_COLUMNS = {"eq_x", "eq_y", "eq_rz"}  # empty in the element form of the numbering
FILES = {"nodes": "corvane_res_nodes.csv", "members": "corvane_res_members.csv",
         "stations": "corvane_res_stations.csv", "json": "corvane_res.json"}


def _frame(array, columns):
    # Each float column is a view of the array (no copy); the integer columns are converted.
    data = {}
    for i, c in enumerate(columns):
        if c in _INTEGER_COLUMNS:
            data[c] = array[:, i].astype("int64")
        elif c in _NULLABLE_COLUMNS:
            data[c] = pd.array(array[:, i], dtype="float64").astype("Int64")
        else:
            data[c] = array[:, i]
    return pd.DataFrame(data, columns=columns, copy=False)


class Svg(str):
    """An SVG picture: shown inline in Jupyter; ``save(path)`` writes it."""

    def _repr_svg_(self):
        return str(self)

    def save(self, path):
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(self)


class Page(str):
    """The results page (one HTML file with everything in it); ``save(path)`` writes it."""

    def _repr_html_(self):
        return str(self)

    def save(self, path):
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(self)


class Results:
    """The results of one load state of a solved model."""

    def __init__(self, node_array, member_array, station_array, checks, info=None,
                 warnings=(), json_text=None, json_source=None, status="complete",
                 stop_reason=None):
        self.node_array = node_array
        self.member_array = member_array
        self.station_array = station_array
        self.checks = checks
        self.info = info or {}
        self.warnings = list(warnings)
        self.status = status
        self.stop_reason = stop_reason
        self._json_text = json_text
        self._json_source = json_source
        self._frames = {}
        self._state = None    # the load state: {"number", "title", "combination"}
        self._states = [self]  # the results of every load state of the solve

    # --- the load states

    @property
    def load_state(self):
        """Which load state these are: (kind, number, title), kind "case" or "combination"."""
        if self._state is None:
            return ("case", 1, "")
        s = self._state
        return ("combination" if s["combination"] else "case", s["number"],
                s["title"].decode("cp932", errors="replace"))

    @property
    def load_states(self):
        """Every load state of the solve, as load_state gives it."""
        return [r.load_state for r in self._states]

    def _find(self, kind, number):
        for r in self._states:
            if r.load_state[:2] == (kind, number):
                return r
        raise KeyError("no %s %d in these results" % (kind, number))

    def case(self, number):
        """The results of load case ``number`` (1 is the loads of (LOAD))."""
        return self._find("case", number)

    def combination(self, number):
        """The results of linear combination ``number`` of (COMBO)."""
        return self._find("combination", number)

    @classmethod
    def _of_run(cls, run, info, stations, tables, warnings=None):
        t = tables
        if warnings is None:
            warnings = t["warnings"] if "warnings" in t else run.take_warnings()
        return cls(t["nodes"], t["members"], t["stations"], t["checks"], info, warnings,
                   json_source=lambda: run.results_files(stations)["corvane_res.json"])

    # --- the tables

    def _cached(self, name, array, columns):
        if name not in self._frames:
            self._frames[name] = _frame(array, columns)
        return self._frames[name]

    @property
    def nodes(self):
        """A row a node: the columns of corvane_res_nodes.csv."""
        return self._cached("nodes", self.node_array, NODE_COLUMNS)

    @property
    def members(self):
        """A row a member: the columns of corvane_res_members.csv."""
        return self._cached("members", self.member_array, MEMBER_COLUMNS)

    @property
    def stations(self):
        """A row a station of a member: the columns of corvane_res_stations.csv."""
        return self._cached("stations", self.station_array, STATION_COLUMNS)

    @property
    def displacements(self):
        """NODES x 3: ux, uy, rz (rz NaN for a truss)."""
        return self.node_array[:, 6:9]

    @property
    def reactions(self):
        """NODES x 3: the support reactions fx, fy, mz (NaN where the slot is not held)."""
        return self.node_array[:, 9:12]

    @property
    def end_forces(self):
        """MENTS x 6: end forces in global axes, fx, fy, mz at A then at B (the report's)."""
        return self.member_array[:, 9:15]

    @property
    def local_end_forces(self):
        """MENTS x 6: end forces in member axes, x, y, mz at A then at B."""
        return self.member_array[:, 15:21]

    def governing(self, quantity="M"):
        """The largest magnitude of N, V, M or the deflection over all members' extremes."""
        i = MEMBER_COLUMNS.index(quantity + "_max")
        j = MEMBER_COLUMNS.index(quantity + "_min")
        return float(np.max(np.maximum(np.abs(self.member_array[:, i]),
                                       np.abs(self.member_array[:, j]))))

    # --- the results file and the pictures

    @property
    def json(self):
        """The text of corvane_res.json for these results."""
        if self._json_text is None:
            if self._json_source is None:
                raise ValueError("these results have no results file")
            self._json_text = self._json_source().decode("utf-8")
        return self._json_text

    def diagram(self, quantity="M"):
        """The SVG picture of the N, V or M diagram, as corvane-plot --diagram draws it."""
        return Svg(_core.diagram(self.json.encode("utf-8"), quantity))

    def page(self):
        """The results page, as corvane-plot --html writes it."""
        return Page(_core.page(self.json.encode("utf-8")))

    def _repr_svg_(self):
        return self.diagram("M")

    def __repr__(self):
        within = self.checks.get("within_tolerance") if self.checks else None
        return "<corvane.Results %s: %d nodes, %d members, %d stations, checks %s>" % (
            self.status, len(self.node_array), len(self.member_array), len(self.station_array),
            "within tolerance" if within else "missed" if within is False else "none")


def _read_table(path, columns):
    frame = pd.read_csv(path, dtype="float64", float_precision="round_trip",
                        keep_default_na=False, na_values=[""])
    if list(frame.columns) != columns:
        raise ValueError("%s does not have the columns of a results table" % path)
    return np.ascontiguousarray(frame.to_numpy(dtype="float64"))


def read_results(folder="."):
    """The results files a run of the console program with --results wrote into ``folder``."""
    path = {k: os.path.join(folder, v) for k, v in FILES.items()}
    with open(path["json"], encoding="utf-8") as f:
        text = f.read()
    doc = json.loads(text)
    model = doc.get("model") or {}
    return Results(_read_table(path["nodes"], NODE_COLUMNS),
                   _read_table(path["members"], MEMBER_COLUMNS),
                   _read_table(path["stations"], STATION_COLUMNS),
                   doc.get("checks"), model, json_text=text, status=doc.get("status"),
                   stop_reason=doc.get("stop_reason"))
