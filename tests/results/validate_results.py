#!/usr/bin/python3
"""The results files of real runs against docs/results.schema.json and against each other.

  validate_results.py CORVANE SOURCE_DIR

Runs CORVANE --batch --results on every example and on every end-to-end case that needs no
fault set up (a fresh folder each), then checks for each run that corvane_res.json follows
the schema, that its status agrees with the exit status, and that its input warnings are the
findings of corvane --check, and that the three CSV tables hold the very numbers of the JSON
file (every field read back as the same double), row for row.
"""
import csv
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

try:
    import jsonschema
except ImportError:
    print("skipped: python3-jsonschema is missing (apt-get install python3-jsonschema)",
          file=sys.stderr)
    sys.exit(77)


def number(text):
    """A CSV field: a float, or None when empty."""
    return None if text == "" else float(text)


def same(a, b):
    return (a is None and b is None) or (a is not None and b is not None and
                                         (a == b or (math.isnan(a) and math.isnan(b))))


def check_tables(folder, doc, where):
    problems = []

    def expect(cond, what):
        if not cond:
            problems.append(f"{where}: {what}")

    with open(os.path.join(folder, "corvane_res_nodes.csv"), newline="") as f:
        nodes = list(csv.DictReader(f))
    expect(len(nodes) == len(doc["nodes"]), "one nodes row per node")
    for row, n in zip(nodes, doc["nodes"]):
        expect(int(row["node"]) == n["node"], f"node {n['node']} row")
        expect(same(number(row["x"]), n["x"]) and same(number(row["y"]), n["y"]),
               f"node {n['node']} coordinates")
        d = n["displacement"] or {"ux": None, "uy": None, "rz": None}
        r = n["reaction"] or {"fx": None, "fy": None, "mz": None}
        for key, value in (("ux", d["ux"]), ("uy", d["uy"]), ("rz", d["rz"]),
                           ("reaction_fx", r["fx"]), ("reaction_fy", r["fy"]),
                           ("reaction_mz", r["mz"])):
            expect(same(number(row[key]), value), f"node {n['node']} {key}")

    with open(os.path.join(folder, "corvane_res_members.csv"), newline="") as f:
        members = list(csv.DictReader(f))
    expect(len(members) == len(doc["elements"]), "one members row per element")
    with open(os.path.join(folder, "corvane_res_stations.csv"), newline="") as f:
        stations = list(csv.DictReader(f))
    expect(len(stations) == sum(len(e["stations"]) for e in doc["elements"]),
           "one stations row per station")
    at = 0
    for row, e in zip(members, doc["elements"]):
        expect(int(row["element"]) == e["element"], f"element {e['element']} row")
        expect(same(number(row["length"]), e["length"]), f"element {e['element']} length")
        if e["extremes"] is not None:
            for q in ("N", "V", "M", "deflection"):
                x = e["extremes"][q]
                for key, value in ((f"{q}_max", x["max"]), (f"{q}_max_at", x["at_max"]),
                                   (f"{q}_min", x["min"]), (f"{q}_min_at", x["at_min"])):
                    expect(same(number(row[key]), value), f"element {e['element']} {key}")
            g = e["end_forces_global"]
            per_end = len(g) // 2
            for end, tag in ((0, "a"), (1, "b")):
                for k, name in enumerate(("fx", "fy", "mz")):
                    value = g[end * per_end + k] if k < per_end else None
                    expect(same(number(row[f"global_{name}_{tag}"]), value),
                           f"element {e['element']} global_{name}_{tag}")
        for s in e["stations"]:
            r = stations[at]
            at += 1
            expect(int(r["element"]) == e["element"], f"station row of element {e['element']}")
            for key in ("x", "N", "V", "M", "deflection"):
                expect(same(number(r[key]), s[key]), f"element {e['element']} station {key}")
    return problems


def check_state_tables(folder, doc, where):
    """For an input with further load states: their tables have a row per state and node,
    state and element, envelope and node, envelope and element, envelope and station; case
    1's rows hold the very numbers of the nodes and members tables; every envelope bound is
    its combination's value and at least (most) the other combinations' values."""
    problems = []

    def expect(cond, what):
        if not cond:
            problems.append(f"{where}: {what}")

    states, envelopes = doc.get("load_states"), doc.get("envelopes")
    if states is None:
        for name in ("corvane_res_state_nodes.csv", "corvane_res_state_members.csv"):
            expect(not os.path.exists(os.path.join(folder, name)), f"{name} without load states")
        return problems

    def table(name):
        with open(os.path.join(folder, name), newline="") as f:
            return list(csv.DictReader(f))

    nodes, members = table("corvane_res_nodes.csv"), table("corvane_res_members.csv")
    state_nodes, state_members = table("corvane_res_state_nodes.csv"), table("corvane_res_state_members.csv")
    # A quantity constant along the member gives its value once: an empty smallest value is
    # the largest (which is then written).
    for row in state_members:
        for q in ("N", "V", "M", "deflection"):
            if row[q + "_min"] == "":
                expect(row[q + "_max"] != "", f"{row['kind']} {row['number']} element {row['element']} {q} without values")
                row[q + "_min"] = row[q + "_max"]
    expect(len(state_nodes) == len(states) * len(nodes), "one state_nodes row per state and node")
    expect(len(state_members) == len(states) * len(members), "one state_members row per state and element")
    for row, n in zip((r for r in state_nodes if r["kind"] == "case" and r["number"] == "1"), nodes):
        for key in ("ux", "uy", "rz", "reaction_fx", "reaction_fy", "reaction_mz"):
            expect(same(number(row[key]), number(n[key])), f"case 1 node {n['node']} {key}")
    for row, e in zip((r for r in state_members if r["kind"] == "case" and r["number"] == "1"), members):
        for key in row:
            if key not in ("kind", "number"):
                expect(same(number(row[key]), number(e[key])), f"case 1 element {e['element']} {key}")
    # A combination's values by element, for the envelopes.
    by = {(int(r["number"]), int(r["element"])): r for r in state_members if r["kind"] == "combination"}
    env_members = table("corvane_res_envelope_members.csv")
    expect(len(env_members) == len(envelopes) * len(members), "one envelope_members row per envelope and element")
    for row in env_members:
        v = next(v for v in envelopes if v["number"] == int(row["envelope"]))
        e = int(row["element"])
        for key in ("global_fx_a", "global_fy_a", "global_mz_a", "global_fx_b", "global_fy_b", "global_mz_b",
                    "N", "V", "M", "deflection"):
            if row[key + "_max"] == "":
                continue
            top, low = number(row[key + "_max"]), number(row[key + "_min"])
            mine = [number(by[(c, e)][key if key.startswith("global") else key + "_max"]) for c in v["combinations"]]
            mins = [number(by[(c, e)][key if key.startswith("global") else key + "_min"]) for c in v["combinations"]]
            expect(top == max(mine) and low == min(mins), f"envelope {v['number']} element {e} {key}")
            expect(top == number(by[(int(row[key + "_max_by"]), e)][key if key.startswith("global") else key + "_max"]),
                   f"envelope {v['number']} element {e} {key} by its combination")
    env_stations = table("corvane_res_envelope_stations.csv")
    grid = doc["model"]["stations"]
    expect(len(env_stations) == len(envelopes) * len(members) * grid, "one envelope station row per grid station")
    for row in env_stations:
        for q in ("N", "V", "M"):
            expect(number(row[q + "_max"]) >= number(row[q + "_min"]), f"envelope station {q}")
        # An empty concurrent force is the force's own bound, by the same combination.
        for col, by in concurrent_columns(row):
            if row[col] == "":
                other = col[-1]
                expect(by in (row[other + "_max_by"], row[other + "_min_by"]),
                       f"envelope station {row['element']} x {row['x']}: {col} empty, not a bound of its combination")
    return problems


def concurrent_columns(row):
    """The concurrent-force columns of an envelope station row, each with the number of the
    combination whose forces they are."""
    for q, others in (("N", "VM"), ("M", "NV")):
        for side in ("max", "min"):
            for o in others:
                yield f"{q}_{side}_{o}", row[f"{q}_{side}_by"]


def concurrent_value(row, col):
    """A concurrent force of an envelope station; an empty cell stands for the force's own
    bound there: its largest value when that is by the same combination, else its smallest."""
    if row[col] != "":
        return number(row[col])
    by, other = row[col[:5] + "_by"], col[-1]
    side = "max" if row[other + "_max_by"] == by else "min"
    return number(row[f"{other}_{side}"])


def check_every_station(exe, path, doc, where):
    """With --all-states: every station of every state; case 1's are those of the stations
    table, and a combination's the sum of its cases' with the factors, at the stations the
    cases share (the grid's: a combination has its own points of zero shear)."""
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        shutil.copy(path, os.path.join(folder, "corvane_inp.txt"))
        subprocess.run([exe, "--batch", "--all-states", "-C", folder], stdin=subprocess.DEVNULL,
                       capture_output=True)
        with open(os.path.join(folder, "corvane_res_state_stations.csv"), newline="") as f:
            rows = list(csv.DictReader(f))
        with open(os.path.join(folder, "corvane_res_stations.csv"), newline="") as f:
            plain = list(csv.DictReader(f))
        env_stations = []
        if os.path.exists(os.path.join(folder, "corvane_res_envelope_stations.csv")):
            with open(os.path.join(folder, "corvane_res_envelope_stations.csv"), newline="") as f:
                env_stations = list(csv.DictReader(f))
    case1 = [r for r in rows if r["kind"] == "case" and r["number"] == "1"]
    if len(case1) != len(plain) or any(
            not same(number(a[k]), number(b[k])) for a, b in zip(case1, plain)
            for k in ("element", "x", "N", "V", "M", "deflection")):
        problems.append(f"{where}: case 1's stations differ from the stations table")
    at = {(r["kind"], int(r["number"]), int(r["element"]), float(r["x"])): r for r in rows}
    # Every concurrent force of an envelope station is that of its combination's station
    # (the first of two at a point load), to the bit.
    first = {}
    for r in rows:
        first.setdefault((r["kind"], int(r["number"]), int(r["element"]), float(r["x"])), r)
    for r in env_stations:
        for col, by in concurrent_columns(r):
            s = first[("combination", int(by), int(r["element"]), float(r["x"]))]
            if not same(concurrent_value(r, col), number(s[col[-1]])):
                problems.append(f"{where}: envelope {r['envelope']} element {r['element']} x {r['x']} {col}")
    for s in doc["load_states"]:
        if s["kind"] != "combination":
            continue
        for (kind, number_, e, x), r in at.items():
            if kind != "combination" or number_ != s["number"]:
                continue
            parts = [(t["factor"], at.get(("case", t["case"], e, x))) for t in s["terms"]]
            if any(p is None for _, p in parts):
                continue
            for q in ("N", "V", "M", "deflection"):
                want = sum(f * float(p[q]) for f, p in parts)
                scale = max(1e-300, max(abs(float(v[q])) for v in rows))
                if abs(float(r[q]) - want) > 1e-12 * scale:
                    problems.append(f"{where}: combination {s['number']} element {e} x {x} {q}")
    return problems


def check_element_equations(console, doc, where):
    """Each element's equations are those the console lists on its element line; in the node
    form they are also its nodes' equations, A's then B's."""
    problems = []
    listed = {int(m.group(1)): [int(v) for v in m.group(2).split()]
              for m in re.finditer(rb" element <:\s*(\d+) >   dof# :([ 0-9]+)", console)}
    nodes = {n["node"]: n for n in doc["nodes"]}
    if doc["elements"]:
        counts["elements_checked"] += 1
    for e in doc["elements"]:
        eq = e["equations"]
        if listed.get(e["element"]) != eq:
            problems.append(f"{where}: element {e['element']} equations {eq}, console "
                            f"{listed.get(e['element'])}")
        a, b = (nodes[n]["equations"] for n in e["nodes"])
        if doc["model"]["numbering"] == "node" and a + b != eq:
            problems.append(f"{where}: element {e['element']} equations {eq}, nodes {a} {b}")
    return problems


counts = {"complete": 0, "stopped": 0, "none": 0, "warned": 0, "elements_checked": 0}


def main():
    exe, root = sys.argv[1], sys.argv[2]
    with open(os.path.join(root, "docs", "results.schema.json")) as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)

    inputs = []
    for group in ("examples", os.path.join("tests", "cases")):
        base = os.path.join(root, group)
        for name in sorted(os.listdir(base)):
            d = os.path.join(base, name)
            if (os.path.isfile(os.path.join(d, "corvane_inp.txt")) and
                    not os.path.exists(os.path.join(d, "prefix.txt")) and
                    not os.path.exists(os.path.join(d, "before")) and
                    not os.path.exists(os.path.join(d, "folder.txt"))):
                inputs.append((f"{group}/{name}", os.path.join(d, "corvane_inp.txt")))

    problems = []
    for where, path in inputs:
        with tempfile.TemporaryDirectory() as folder:
            shutil.copy(path, os.path.join(folder, "corvane_inp.txt"))
            run = subprocess.run([exe, "--batch", "--results", "-C", folder],
                                 stdin=subprocess.DEVNULL, capture_output=True)
            result = os.path.join(folder, "corvane_res.json")
            if not os.path.exists(result):
                counts["none"] += 1
                # A fatal run writes none, and neither does a run that made no report.
                made_report = os.path.exists(os.path.join(folder, "corvane_out.txt"))
                if run.returncode != 2 and made_report:
                    problems.append(f"{where}: no results file after status {run.returncode}")
                continue
            with open(result, encoding="utf-8") as f:
                doc = json.load(f)
            for error in validator.iter_errors(doc):
                problems.append(f"{where}: {error.json_path}: {error.message}")
            counts[doc["status"]] += 1
            # A complete run exits 0, or 1 when a value is not finite (its results are not
            # valid); a stopped one exits 1.
            invalid = doc["checks"] is not None and not doc["checks"]["finite"]
            if doc["status"] == "complete" and run.returncode != (1 if invalid else 0) or \
                    doc["status"] == "stopped" and run.returncode != 1:
                problems.append(f"{where}: status {doc['status']} after exit {run.returncode}")
            # The input warnings are the findings corvane --check lists, line for line.
            if doc["input_warnings"] is not None:
                check = subprocess.run([exe, "--check", "-C", folder], stdin=subprocess.DEVNULL,
                                       capture_output=True, text=True, errors="replace")
                listed = [int(l.split(":")[1]) for l in check.stdout.splitlines()
                          if l.startswith("corvane_inp.txt:")]
                if listed != [w["line"] for w in doc["input_warnings"]]:
                    problems.append(f"{where}: input_warnings at lines "
                                    f"{[w['line'] for w in doc['input_warnings']]}, --check {listed}")
                else:
                    counts["warned"] += bool(listed)
            problems += check_tables(folder, doc, where)
            problems += check_state_tables(folder, doc, where)
            if doc.get("load_states") is not None:
                problems += check_every_station(exe, path, doc, where)
            problems += check_element_equations(run.stdout, doc, where)
    for p in problems:
        print(p)
    print(f"{len(inputs)} runs: {counts['complete']} complete, {counts['stopped']} stopped, "
          f"{counts['none']} without results, {counts['warned']} with input warnings, "
          f"{counts['elements_checked']} with element equations against the console; "
          f"{len(problems)} problems")
    # Both endings must have been seen, or the check proves less than it says.
    if counts["complete"] < 5 or counts["stopped"] < 5:
        print("too few complete or stopped runs")
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
