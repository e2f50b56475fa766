"""Analyses in several Python threads at once give the bits of one thread."""

import threading

import numpy as np
import pytest

import corvane
from conftest import example_input, same_bits

VARIANTS = [17547.6 * (0.5 + 0.01 * k) for k in range(40)]


def solve_all(data, variants):
    a = corvane.Analysis(data)
    out = []
    for ei in variants:
        a.set_section(1, EI=ei)
        r = a.solve(stations=21)
        out.append((r.node_array, r.member_array, r.station_array))
    return out


@pytest.fixture(params=[None, 0.0, 1.0], ids=["by-time", "releasing", "keeping"])
def gil_rule(request):
    """Solves with the GIL kept by their time (the default), always released, always kept."""
    before = None if request.param is None else corvane.set_keep_gil_below(request.param)
    yield request.param
    if before is not None:
        corvane.set_keep_gil_below(before)


def test_eight_threads_give_the_bits_of_one(gil_rule):
    data = example_input("building-frame")
    alone = solve_all(data, VARIANTS)
    found = [None] * 8
    errors = []

    def work(t):
        try:
            # Each thread takes the variants in another order, so that the threads' solves of
            # one variant do not fall together.
            order = VARIANTS[t * 5:] + VARIANTS[:t * 5]
            got = solve_all(data, order)
            found[t] = got[len(VARIANTS) - t * 5:] + got[:len(VARIANTS) - t * 5]
        except Exception as e:  # noqa: BLE001 - reported below
            errors.append(e)

    threads = [threading.Thread(target=work, args=(t,)) for t in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors
    for got in found:
        assert len(got) == len(alone)
        for mine, theirs in zip(got, alone):
            assert all(same_bits(a, b) for a, b in zip(mine, theirs))


def test_solves_shorter_than_the_time_set_keep_the_gil():
    a = corvane.Analysis(example_input("portal-frame"))
    before = corvane.set_keep_gil_below(1.0)  # every solve is shorter (times vary with load)
    try:
        a.solve()
        assert not a._run.kept_gil  # the first solve has no time of a solve before it
        a.solve()
        assert a._run.kept_gil
        assert corvane.set_keep_gil_below(0.0) == 1.0
        a.solve()
        assert not a._run.kept_gil
    finally:
        corvane.set_keep_gil_below(before)
    assert before == 30e-6
    with pytest.raises(ValueError):
        corvane.set_keep_gil_below(-1.0)


def test_the_variants_differ():
    # Guard for the test above: the variants give different results, so a thread that took
    # another thread's section would be seen.
    a, b = solve_all(example_input("building-frame"), VARIANTS[:2])
    assert not np.array_equal(a[1], b[1])


def test_sweeps_in_threads_give_the_bits_of_single_solves():
    data = example_input("building-frame")
    alone = solve_all(data, VARIANTS)
    found = [None] * 4

    def work(t):
        found[t] = corvane.Analysis(data).sweep(1, EI=VARIANTS, stations=21)

    threads = [threading.Thread(target=work, args=(t,)) for t in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for sweep in found:
        assert len(sweep) == len(VARIANTS)
        for k, (nodes, members, stations) in enumerate(alone):
            r = sweep[k]
            assert same_bits(r.node_array, nodes) and same_bits(r.member_array, members)
            assert same_bits(r.station_array, stations)
            assert same_bits(sweep.members[k], members)


def test_sweep_names_the_variant_that_stops():
    a = corvane.Analysis(example_input("portal-frame"))
    with pytest.raises(corvane.Stopped, match="zero pivot") as caught:
        a.sweep(1, EI=[17547.6, 1000.0, 0.0, 5.0])
    assert caught.value.variant == 2
    # The checks of a sweep are those of a single solve.
    b = corvane.Analysis(example_input("portal-frame"))
    sweep = b.sweep(1, EI=[17547.6, 9000.0])
    c = corvane.Analysis(example_input("portal-frame"))
    c.set_section(1, EI=9000.0)
    assert sweep[1].checks == c.solve().checks == sweep.checks(1)
    assert sweep[1].diagram("M") == c.solve().diagram("M")  # the last variant's picture
    with pytest.raises(ValueError, match="no results file"):
        sweep[0].diagram("M")
