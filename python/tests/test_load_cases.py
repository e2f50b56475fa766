"""Load cases and combinations built in Python: a two-span beam's load patterns against their
closed forms, combinations against the sums of their cases, a case against a model that holds
its loads alone, and the model through the console program."""

import numpy as np
import pytest

import corvane
import os

from conftest import CASES, as_in_file, assert_same_results, console, same_bits

L, w, q = 8.0, 12.0, 9.0


def two_spans(cases=True):
    m = corvane.Model(memo="two spans, load patterns")
    t = m.section(1.7745e6, 48573.0)
    m.node(0.0, 0.0, support="pinned")
    m.node(L, 0.0, support="roller_x")
    m.node(2 * L, 0.0, support="roller_x")
    m.member(1, 2, t)
    m.member(2, 3, t)
    m.distributed_load(1, q=-w)
    m.distributed_load(2, q=-w)
    if cases:
        m.case("live load on span 1").distributed_load(1, q=-q)
        m.case("live load on span 2").distributed_load(2, q=-q)
        m.combination([(1.35, 1), (1.5, 2), (1.5, 3)], "both spans")
        m.combination([(1.35, 1), (1.5, 2)], "span 1")
        m.envelope([1, 2], "the patterns")
    return m


def test_patterns_against_closed_forms():
    r = two_spans().solve()
    assert r.load_states == [("case", 1, ""), ("case", 2, "live load on span 1"),
                             ("case", 3, "live load on span 2"),
                             ("combination", 1, "both spans"), ("combination", 2, "span 1")]
    # Both spans loaded: 3/8, 10/8, 3/8 of wL; one span loaded: 7/16, 10/16, -1/16 of qL.
    np.testing.assert_allclose(r.reactions[:, 1], [3 * w * L / 8, 10 * w * L / 8, 3 * w * L / 8],
                               rtol=1e-12)
    np.testing.assert_allclose(r.case(2).reactions[:, 1],
                               [7 * q * L / 16, 10 * q * L / 16, -q * L / 16], rtol=1e-12)
    np.testing.assert_allclose(r.case(3).reactions[:, 1],
                               [-q * L / 16, 10 * q * L / 16, 7 * q * L / 16], rtol=1e-12)
    # The support moment of both spans loaded: wL²/8.
    assert r.governing("M") == pytest.approx(w * L**2 / 8, rel=1e-12)
    for s in r.load_states:
        assert (r.case(s[1]) if s[0] == "case" else r.combination(s[1])).checks["within_tolerance"]


def test_combinations_are_the_sums_of_their_cases():
    r = two_spans().solve()
    for number, terms in ((1, [(1.35, 1), (1.5, 2), (1.5, 3)]), (2, [(1.35, 1), (1.5, 2)])):
        c = r.combination(number)
        for name in ("displacements", "reactions", "end_forces"):
            total = sum(f * getattr(r.case(k), name) for f, k in terms)
            np.testing.assert_allclose(getattr(c, name), total, rtol=1e-12, atol=1e-12)


def test_a_case_gives_the_bits_of_a_model_with_its_loads_alone():
    r = two_spans().solve()
    alone = two_spans(cases=False)
    alone.loads = []
    alone.distributed_load(1, q=-q)
    a = alone.solve()
    for name in ("node_array", "member_array"):
        assert same_bits(getattr(r.case(2), name), getattr(a, name)), name


def test_cases_through_the_console_and_back(tmp_path):
    m = two_spans()
    text = m.to_input()
    assert "(LCASE)\nCASE= 2 : live load on span 1\nELE= 1 GBL : 0.0 -9.0 0.0 -9.0\n" in text
    assert "LIN= 1 : 1.35 1  1.5 2  1.5 3 : both spans\n" in text and "ENV= 3 : 1 2" in text
    again = corvane.Model.from_input(text)
    assert again.to_input() == text
    assert [c.number for c in again.cases] == [2, 3]
    run = corvane.run(m, folder=str(tmp_path / "run"))
    assert run.status == 0, run.errors
    assert_same_results(m.solve(), run.results)  # the results files hold case 1


def test_an_envelope_lists_combinations_given_before_it():
    m = two_spans(cases=False)
    m.case().load(2, fx=1.0)
    with pytest.raises(ValueError, match="linear combinations given before"):
        m.envelope([1])
    c = m.combination([(1.0, 1), (1.0, 2)])
    assert m.envelope([c]) == 2


@pytest.mark.parametrize("source", ["case", "builder"])
def test_state_and_envelope_tables_equal_the_console_files(source, tmp_path):
    if source == "case":
        data = open(os.path.join(CASES, "load-cases-pattern", "corvane_inp.txt"), "rb").read()
        mine = corvane.Analysis(data).solve()
    else:
        m = two_spans()
        m.case("sway").load(2, fx=5.0)
        data = m.input_bytes()
        mine = m.solve()
    run = console(data, tmp=str(tmp_path))
    assert run.status == 0, run.stderr
    theirs = corvane.read_results(run.folder)
    for name in ("state_nodes", "state_members"):
        a, b = getattr(mine, name), getattr(theirs, name)
        assert list(a.columns) == list(b.columns) and a.dtypes.equals(b.dtypes), name
        assert a[["kind", "number"]].equals(b[["kind", "number"]]), name
        floats = [c for c in a.columns if a[c].dtype == np.float64]
        assert same_bits(a[floats].to_numpy(), b[floats].to_numpy()), name
    for which in ("nodes", "members", "stations"):
        assert mine.envelope_table(which).equals(theirs._frames["envelope_" + which])
    # The checks of every state, as the results file gives them (without the tolerance).
    for kind, number, _ in mine.load_states:
        r = mine.case(number) if kind == "case" else mine.combination(number)
        checks = dict(as_in_file(r.checks))
        del checks["tolerance"]
        assert checks == theirs.state_checks[(kind, number)]
