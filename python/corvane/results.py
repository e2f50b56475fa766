"""The results of a solved model: the tables of the results CSV files, the checks, the pictures.

The same objects come from a run in process (``Model.solve()``) and from the files a run of
the console program wrote (``read_results(folder)``): ``nodes``, ``members`` and ``stations``
are pandas DataFrames with exactly the columns of corvane_res_nodes.csv, _members.csv and
_stations.csv; behind them are numpy arrays of float64 (an empty field is NaN).
"""

import io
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
# The tables of a model with further load states: every case and combination, and every
# envelope (the console program writes the files that corvane_res.json's "state_files" name).
STATE_FILES = {"state_nodes": "corvane_res_state_nodes.csv",
               "state_members": "corvane_res_state_members.csv",
               "state_stations": "corvane_res_state_stations.csv",
               "envelope_nodes": "corvane_res_envelope_nodes.csv",
               "envelope_members": "corvane_res_envelope_members.csv",
               "envelope_stations": "corvane_res_envelope_stations.csv"}
STATE_NODE_COLUMNS = ["kind", "number", "node", "ux", "uy", "rz", "reaction_fx", "reaction_fy",
                      "reaction_mz"]
STATE_MEMBER_COLUMNS = ["kind", "number", "element", "global_fx_a", "global_fy_a", "global_mz_a",
                        "global_fx_b", "global_fy_b", "global_mz_b", "N_max", "N_min", "V_max",
                        "V_min", "M_max", "M_min", "deflection_max", "deflection_min"]
_KEY_COLUMNS = {"kind": object, "number": "int64", "node": "int64", "element": "int64",
                "envelope": "int64"}


def _read_state_table(text_or_path):
    """A table of the further load states, its key columns typed, every other float64
    (read in round-trip precision; a "_by" column, which names a combination, as int64)."""
    source = io.StringIO(text_or_path) if "\n" in text_or_path else text_or_path
    frame = pd.read_csv(source, dtype=str, keep_default_na=False)
    for c in frame.columns:
        if c in _KEY_COLUMNS:
            frame[c] = frame[c].astype(_KEY_COLUMNS[c])
        elif c.endswith("_by"):
            frame[c] = pd.to_numeric(frame[c].replace("", None)).astype("Int64")
        else:
            frame[c] = [float(v) if v != "" else np.nan for v in frame[c]]
    if "M_max_V" in frame.columns:
        _fill_concurrent(frame)
    if "kind" in frame.columns and "deflection_min" in frame.columns:
        # The state member table gives the value of a quantity constant along the member
        # once: an empty smallest value is the largest.
        for q in ("N", "V", "M", "deflection"):
            empty = frame[q + "_min"].isna()
            frame.loc[empty, q + "_min"] = frame.loc[empty, q + "_max"]
    return frame


def _fill_concurrent(frame):
    """The envelope station table leaves a concurrent force empty where it is that force's own
    bound at the station (by the same combination): its largest value when that names the
    combination, or else its smallest. Filled in here, so that every cell holds its value."""
    for q, others in (("N", ("V", "M")), ("M", ("N", "V"))):
        for side in ("max", "min"):
            by = frame[f"{q}_{side}_by"]
            for o in others:
                col = f"{q}_{side}_{o}"
                empty = frame[col].isna()
                from_max = empty & (frame[f"{o}_max_by"] == by).fillna(False)
                from_min = empty & ~from_max & (frame[f"{o}_min_by"] == by).fillna(False)
                frame.loc[from_max, col] = frame.loc[from_max, f"{o}_max"]
                frame.loc[from_min, col] = frame.loc[from_min, f"{o}_min"]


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
        self._state_files = None  # the texts of the further states' files, by name
        self._all_files = None    # the source of every results file's text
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

    @property
    def state_nodes(self):
        """Every load state's node displacements and reactions, the columns of
        corvane_res_state_nodes.csv (a model with further cases or combinations)."""
        return self._state_table("state_nodes", STATE_NODE_COLUMNS, "node_array",
                                 NODE_COLUMNS)

    @property
    def state_members(self):
        """Every load state's member end forces and extremes, the columns of
        corvane_res_state_members.csv."""
        return self._state_table("state_members", STATE_MEMBER_COLUMNS, "member_array",
                                 MEMBER_COLUMNS)

    def _state_table(self, name, columns, array, all_columns):
        if name in self._frames:
            return self._frames[name]
        if self._state is None:
            raise ValueError("these results have no further load states")
        picks = [all_columns.index(c) for c in columns[2:]]
        parts = []
        for r in self._states:
            kind, number, _ = r.load_state
            values = getattr(r, array)[:, picks]
            part = pd.DataFrame(values, columns=columns[2:])
            part.insert(0, "number", number)
            part.insert(0, "kind", kind)
            parts.append(part)
        frame = pd.concat(parts, ignore_index=True)
        frame[columns[2]] = frame[columns[2]].astype("int64")
        if columns[2] == "element":  # the members' file goes member by member
            frame = frame.sort_values("element", kind="stable").reset_index(drop=True)
        self._frames[name] = frame
        return frame

    def envelope_table(self, which="members"):
        """The envelopes' table of "nodes", "members" or "stations": the columns of
        corvane_res_envelope_<which>.csv, from the results files."""
        name = "envelope_" + which
        if name not in self._frames:
            files = self._state_texts()
            if STATE_FILES[name] not in files:
                raise ValueError("these results have no envelope")
            self._frames[name] = _read_state_table(files[STATE_FILES[name]])
        return self._frames[name]

    def _state_texts(self):
        if self._state_files is None:
            if self._json_source is None:
                raise ValueError("these results have no results files")
            self._state_files = {k: v.decode("utf-8") for k, v in self._all_files().items()}
        return self._state_files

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
        r = cls(t["nodes"], t["members"], t["stations"], t["checks"], info, warnings,
                json_source=lambda: run.results_files(stations)["corvane_res.json"])
        r._all_files = lambda: run.results_files(stations)
        return r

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
    r = Results(_read_table(path["nodes"], NODE_COLUMNS),
                _read_table(path["members"], MEMBER_COLUMNS),
                _read_table(path["stations"], STATION_COLUMNS),
                doc.get("checks"), model, json_text=text, status=doc.get("status"),
                stop_reason=doc.get("stop_reason"))
    # The further load states' tables, as the files name them.
    names = {v: k for k, v in STATE_FILES.items()}
    for file in doc.get("state_files") or []:
        r._frames[names[file]] = _read_state_table(os.path.join(folder, file))
    r.state_checks = {(s["kind"], s["number"]): s["checks"] for s in doc.get("load_states") or []}
    return r
