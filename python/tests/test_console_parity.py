"""The run in process against the console program, on every end-to-end case's input and the
examples: the same results bit for bit where the run completes, the same stop line where it
stops; and a model read from the input and written again solves to the same bits."""

import json
import os

import numpy as np
import pytest

import corvane
from conftest import CASES, EXAMPLES, assert_same_results, console, same_bits

INPUTS = sorted(
    [("case", c) for c in os.listdir(CASES)
     if os.path.isfile(os.path.join(CASES, c, "corvane_inp.txt"))] +
    [("example", e) for e in os.listdir(EXAMPLES)
     if os.path.isfile(os.path.join(EXAMPLES, e, "corvane_inp.txt"))])


def read(kind, name):
    with open(os.path.join(CASES if kind == "case" else EXAMPLES, name, "corvane_inp.txt"),
              "rb") as f:
        return f.read()


@pytest.mark.parametrize("kind,name", INPUTS, ids=["%s-%s" % i for i in INPUTS])
def test_in_process_equals_console(kind, name, tmp_path):
    data = read(kind, name)
    run = console(data, tmp=str(tmp_path))
    json_file = os.path.join(run.folder, "corvane_res.json")
    complete = os.path.exists(json_file) and '"status":"complete"' in open(json_file).read()
    if not complete:
        # The run stopped (or ended in a fatal error): in process the same line is raised.
        line = run.stop_line()
        assert line is not None, run.stderr
        error = corvane.FatalError if line.startswith("corvane: fatal: ") else corvane.Stopped
        with pytest.raises(error) as caught:
            corvane.Analysis(data).solve()
        assert caught.value.line == line == str(caught.value)
        return
    mine = corvane.Analysis(data).solve()
    theirs = corvane.read_results(run.folder)
    assert_same_results(mine, theirs)
    # The results file the run in process forms is the console program's, byte for byte,
    # but for the files the run wrote, which in process are none.
    with open(json_file, encoding="utf-8") as f:
        theirs_json = f.read().splitlines(keepends=True)
    mine_json = mine.json.splitlines(keepends=True)
    at = [i for i, l in enumerate(theirs_json) if l.startswith('  "run_files":')]
    assert len(at) == 1 and mine_json[at[0]].startswith('  "run_files":')
    assert json.loads("{" + mine_json[at[0]].rstrip().rstrip(",") + "}")["run_files"] == {
        f: None for f in ("corvane_out.txt", "corvane_ini.dat", "corvane_def.dat",
                          "corvane_xls.xls")}
    del mine_json[at[0]], theirs_json[at[0]]
    assert mine_json == theirs_json
    # The console program's warnings on standard error are the run's warnings in process.
    # (The console's records raise output-conversion warnings, which have no place here.)
    warned = [l for l in run.stderr.splitlines()
              if l.startswith(("corvane: warning:", "corvane: note:"))
              and "miss their checks" not in l and "output conversion" not in l]
    assert mine.warnings == warned


@pytest.mark.parametrize("kind,name", INPUTS, ids=["%s-%s" % i for i in INPUTS])
def test_model_read_and_written_again_solves_alike(kind, name):
    data = read(kind, name)
    try:
        original = corvane.Analysis(data).solve()
    except (corvane.Stopped, corvane.FatalError):
        return  # what the reader refuses has no model to write again
    model = corvane.Model.from_input(data)
    # Unchanged, the model is solved from the file's own bytes; its text written again gives
    # the same bits.
    assert model.input_bytes() == data
    again = corvane.Analysis(model.to_input()).solve()
    for a in ("node_array", "member_array", "station_array"):
        assert same_bits(getattr(original, a), getattr(again, a)), a
    # Written once more, the text is the same: every word was kept.
    assert corvane.Model.from_input(model.to_input()).to_input() == model.to_input()


def test_builder_model_through_console_equals_in_process(tmp_path):
    # Numbers that need an exponent in the file, one with many digits, loads too long for a
    # line of their own: the console program reads the same words the run in process reads.
    m = corvane.Model(memo=["built in Python"], IPSOLV=1)
    a = m.node(0.0, 0.0, support="fixed")
    b = m.node(0.1 + 0.2, 3.7)
    c = m.node(6.000000000000001, 3.7, support="pinned")
    s = m.section(EA=2.1e11 * 5.38e-3, EI=2.1e11 * 8.356e-5)
    m.member(a, b, s)
    m.member(b, c, s)
    m.load(b, fx=1.0e4 / 3.0)
    m.distributed_load(2, qa=-9.81 * 1.234567, qb=-9.81 * 2.345678, pa=1e-7 / 3, pb=-2.0 / 3,
                       axes="local")
    text = m.to_input()
    assert "E+" in text and max(len(l) for l in text.splitlines()) <= 80
    run = corvane.run(m, folder=str(tmp_path / "run"))
    assert run.status == 0, run.errors
    assert_same_results(m.solve(), run.results)


@pytest.mark.parametrize("example", sorted(e for k, e in INPUTS if k == "example"))
def test_reordered_equations_equal_console_reorder(example, tmp_path):
    data = read("example", example)
    run = console(data, "--reorder", tmp=str(tmp_path))
    assert run.status == 0, run.stderr
    assert_same_results(corvane.Analysis(data, reorder=True).solve(), corvane.read_results(run.folder))
