"""The load kinds along members, self-weight, settlements, springs, releases and skewed
supports built in Python, against closed forms, and written as input the console reads."""

import math

import numpy as np
import pytest

import corvane
from conftest import assert_same_results

EA, EI = 2.0e6, 1.5e4
L = 6.0


def simple_span(left="pinned", right="roller_x"):
    m = corvane.Model()
    t = m.section(EA, EI)
    m.node(0.0, 0.0, support=left)
    m.node(L, 0.0, support=right)
    m.member(1, 2, t)
    return m


@pytest.mark.parametrize("axes", ["local", "global"])
def test_point_load_at_midspan(axes):
    P = 12.0
    m = simple_span()
    m.point_load(1, L / 2, 0.0, -P, 0.0, axes=axes)  # the member runs along +X: the same
    r = m.solve()
    assert r.reactions[0, 1] == pytest.approx(P / 2, rel=1e-13)
    assert r.reactions[1, 1] == pytest.approx(P / 2, rel=1e-13)
    assert r.governing("M") == pytest.approx(P * L / 4, rel=1e-13)
    mid = r.stations[(r.stations.x - L / 2).abs() < 1e-12]
    assert len(mid) == 2  # a station on each side of the load: V jumps by P there
    assert mid.V.max() - mid.V.min() == pytest.approx(P, rel=1e-13)


def test_partial_uniform_load_on_half_the_span():
    w = 4.0
    m = simple_span()
    m.partial_load(1, 0.0, L / 2, q=-w)
    r = m.solve()
    assert r.reactions[0, 1] == pytest.approx(3 * w * L / 8, rel=1e-12)
    assert r.reactions[1, 1] == pytest.approx(w * L / 8, rel=1e-12)
    # The largest moment where V = 0, at x = 3L/8: 9wL²/128.
    assert r.governing("M") == pytest.approx(9 * w * L**2 / 128, rel=1e-12)


def test_self_weight_equals_the_same_distributed_load():
    w = 2.5
    a = simple_span()
    a.weight(1, w)
    a.self_weight(0.0, -1.0)
    b = simple_span()
    b.distributed_load(1, q=-w)
    ra, rb = a.solve(), b.solve()
    np.testing.assert_allclose(ra.end_forces, rb.end_forces, rtol=1e-13, atol=1e-12)
    assert ra.governing("M") == pytest.approx(w * L**2 / 8, rel=1e-13)


def test_settlement_of_a_propped_cantilever():
    d = -0.01
    m = simple_span("fixed", "pinned")
    m.settlement(2, "y", d)
    r = m.solve()
    # The support that went down pulls the beam down after it: 3EI·d/L³, held at A by the
    # opposite force and the moment of the pair.
    rb = 3 * EI * d / L**3
    assert r.reactions[1, 1] == pytest.approx(rb, rel=1e-12)
    assert r.reactions[0, 1] == pytest.approx(-rb, rel=1e-12)
    assert r.reactions[0, 2] == pytest.approx(-rb * L, rel=1e-12)
    assert r.displacements[1, 1] == d


def test_spring_under_a_cantilever_tip():
    P, k = 10.0, 500.0
    m = simple_span("fixed", "free")
    m.spring(2, "y", k)
    m.load(2, fy=-P)
    r = m.solve()
    assert r.displacements[1, 1] == pytest.approx(-P / (k + 3 * EI / L**3), rel=1e-12)


def test_moment_release_makes_a_propped_cantilever():
    w = 3.0
    m = simple_span("fixed", "fixed")
    m.release(1, b="M")
    m.distributed_load(1, q=-w)
    r = m.solve()
    assert r.reactions[0, 2] == pytest.approx(w * L**2 / 8, rel=1e-12)
    assert abs(r.local_end_forces[0, 5]) < 1e-12 * w * L**2
    assert r.reactions[1, 1] == pytest.approx(3 * w * L / 8, rel=1e-12)


def test_skewed_roller_reacts_normal_to_its_plane():
    # A cantilever-free beam pinned at A and on a roller whose plane is turned by 30°: the
    # roller's reaction is normal to the plane.
    m = simple_span("pinned", "roller_x")
    m.skew(2, 30.0)
    m.load(2, fy=-5.0)
    m.distributed_load(1, q=-1.0)
    r = m.solve()
    fx, fy = r.reactions[1, 0], r.reactions[1, 1]
    assert fx / fy == pytest.approx(-math.tan(math.radians(30.0)), rel=1e-12)
    assert r.checks["within_tolerance"]


def test_every_kind_through_the_console_equals_in_process(tmp_path):
    m = corvane.Model(IPSOLV=1)
    t = m.section(EA, EI)
    for x in (0.0, 4.0, 8.0, 12.0):
        m.node(x, 0.0)
    m.support(1, "fixed")
    m.support(2, "roller_x")
    m.support(4, "pinned")
    for e in range(3):
        m.member(e + 1, e + 2, t)
    m.weight(1, 0.7)
    m.self_weight(0.1, -1.0)
    m.point_load(1, 1.5, 0.0, -3.0, 0.5)
    m.point_load(2, 2.0, 1.0, -2.0, 0.0, axes="global")
    m.partial_load(3, 0.5, 3.5, qa=-1.0, qb=-2.0 / 3.0)
    m.partial_load(2, 1.0, 3.0, q=-1.5, axes="global")
    m.settlement(1, "y", -0.002)
    m.release(3, a="001")
    m.spring(3, "y", 800.0)
    m.skew(2, 10.0)
    again = corvane.Model.from_input(m.to_input())
    assert again.to_input() == m.to_input()
    run = corvane.run(m, folder=str(tmp_path / "run"))
    assert run.status == 0, run.errors
    assert_same_results(m.solve(), run.results)
