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
