"""Models built in Python against closed forms of statics and beam theory, and the builder's
rules: support names, links, the element numbering, polar nodes, refused models."""

import math

import numpy as np
import pytest

import corvane
from conftest import same_bits

EA, EI = 2.0e6, 1.5e4


def span(supports, elements=1, L=6.0, w=None, P=None):
    """A horizontal beam from x=0 to x=L in `elements` members, the end supports given."""
    m = corvane.Model()
    s = m.section(EA, EI)
    nodes = [m.node(L * i / elements, 0.0) for i in range(elements + 1)]
    m.support(nodes[0], supports[0])
    m.support(nodes[-1], supports[1])
    for a, b in zip(nodes, nodes[1:]):
        e = m.member(a, b, s)
        if w is not None:
            m.distributed_load(e, q=-w)
    if P is not None:
        m.load(nodes[-1], fy=-P)
    return m


def member(r, e, column):
    return r.members[column].iloc[e - 1]


def test_cantilever_tip_load():
    L, P = 3.0, 12.0
    r = span(("fixed", "free"), L=L, P=P).solve()
    ux, uy, rz = r.displacements[1]
    assert uy == pytest.approx(-P * L**3 / (3 * EI), rel=1e-12)
    assert rz == pytest.approx(-P * L**2 / (2 * EI), rel=1e-12)
    assert ux == 0.0
    fx, fy, mz = r.reactions[0]
    assert (fx, fy) == (0.0, pytest.approx(P, rel=1e-14))
    assert mz == pytest.approx(P * L, rel=1e-14)
    # The moment at the fixed end hogs: the fibre on the beam's -y side is in compression.
    assert member(r, 1, "M_min") == pytest.approx(-P * L, rel=1e-14)


def test_simply_supported_uniform_load():
    L, w = 6.0, 10.0
    r = span(("pinned", "roller_x"), L=L, w=w).solve()
    assert r.reactions[0, 1] == pytest.approx(w * L / 2, rel=1e-13)
    assert r.reactions[1, 1] == pytest.approx(w * L / 2, rel=1e-13)
    assert np.isnan(r.reactions[1, 0])  # the roller takes no horizontal force
    assert member(r, 1, "M_max") == pytest.approx(w * L**2 / 8, rel=1e-13)
    assert member(r, 1, "M_max_at") == pytest.approx(L / 2, rel=1e-13)
    mid = r.stations[(r.stations.x - L / 2).abs() < 1e-12]
    assert mid.deflection.iloc[0] == pytest.approx(-5 * w * L**4 / (384 * EI), rel=1e-12)
    assert r.checks["within_tolerance"]


def test_propped_cantilever_uniform_load():
    L, w = 5.0, 4.0
    r = span(("fixed", "roller_x"), elements=4, L=L, w=w).solve()
    assert r.reactions[-1, 1] == pytest.approx(3 * w * L / 8, rel=1e-12)
    assert r.reactions[0, 1] == pytest.approx(5 * w * L / 8, rel=1e-12)
    assert r.reactions[0, 2] == pytest.approx(w * L**2 / 8, rel=1e-12)
    assert r.governing("M") == pytest.approx(w * L**2 / 8, rel=1e-12)
    assert r.governing("V") == pytest.approx(5 * w * L / 8, rel=1e-12)


def test_two_bar_truss():
    # Two bars from the supports at (-b, 0) and (b, 0) to the apex (0, h), a load P down.
    b, h, P = 3.0, 4.0, 50.0
    m = corvane.Model(family="truss")
    s = m.section(EA)
    left = m.node(-b, 0.0, support="pinned")
    apex = m.node(0.0, h)
    right = m.node(b, 0.0, support="pinned")
    m.member(left, apex, s)
    m.member(right, apex, s)
    m.load(apex, fy=-P)
    r = m.solve()
    L = math.hypot(b, h)
    force = -P * L / (2 * h)  # compression in both bars
    for e in (1, 2):
        assert member(r, e, "N_max") == pytest.approx(force, rel=1e-13)
        assert member(r, e, "N_min") == pytest.approx(force, rel=1e-13)
    shortening = -force * L / EA
    assert r.displacements[1, 1] == pytest.approx(-shortening * L / h, rel=1e-12)
    assert np.isnan(r.displacements[:, 2]).all()  # a truss node has no rotation
    assert r.reactions[0, 1] == pytest.approx(P / 2, rel=1e-13)


def test_hinge_links_two_cantilevers():
    # Two cantilevers of length a meet at a hinge that carries a load P: each takes P/2,
    # the moment at the hinge is zero and each fixed end takes P/2 * a.
    a, P = 2.0, 8.0
    m = corvane.Model()
    s = m.section(EA, EI)
    n1 = m.node(0.0, 0.0, support="fixed")
    n2 = m.node(a, 0.0)
    n3 = m.node(a, 0.0)
    n4 = m.node(2 * a, 0.0, support="fixed")
    m.member(n1, n2, s)
    m.member(n3, n4, s)
    assert m.hinge(n2, n3) == ("A", "B")
    m.load(n2, fy=-P)
    r = m.solve()
    assert abs(r.local_end_forces[0, 5]) < 1e-12 * P * a
    assert r.reactions[0, 2] == pytest.approx(P / 2 * a, rel=1e-12)
    assert r.reactions[3, 2] == pytest.approx(-P / 2 * a, rel=1e-12)
    assert r.displacements[1, 1] == r.displacements[2, 1]  # one equation
    assert r.displacements[1, 2] == pytest.approx(-r.displacements[2, 2], rel=1e-12)


@pytest.mark.parametrize("name,held", [("fixed", (1, 1, 1)), ("pinned", (1, 1, 0)),
                                       ("roller_x", (0, 1, 0)), ("roller_y", (1, 0, 0)),
                                       ("guided_x", (0, 1, 1)), ("guided_y", (1, 0, 1)),
                                       ("010", (1, 0, 1))])
def test_support_names_hold_their_slots(name, held):
    # A cantilever held at node 1 by a fixed support and at node 2 by the support under test,
    # loaded in every slot: a reaction comes out exactly where the support holds.
    m = corvane.Model()
    s = m.section(EA, EI)
    m.node(0.0, 0.0, support="fixed")
    m.node(4.0, 0.0, support=name)
    m.member(1, 2, s)
    m.load(2, fx=1.0, fy=2.0, mz=3.0)
    r = m.solve()
    assert tuple(int(v) for v in ~np.isnan(r.reactions[1])) == held
    free = [k for k in range(3) if not held[k]]
    assert all(r.displacements[1, k] != 0.0 for k in free)
    assert all(r.displacements[1, k] == 0.0 for k in range(3) if held[k])


def test_element_numbering_gives_the_node_form_bits():
    node_form = span(("fixed", "free"), elements=2, P=5.0, w=1.0)
    m = corvane.Model(numbering="element")
    s = m.section(EA, EI)
    for x in (0.0, 3.0, 6.0):
        m.node(x, 0.0)
    m.member(1, 2, s)
    m.member(2, 3, s)
    m.equations(1, [0, 0, 0, 1, 2, 3])
    m.equations(2, [1, 2, 3, 4, 5, 6])
    m.distributed_load(1, q=-1.0)
    m.distributed_load(2, q=-1.0)
    m.equation_load(5, -5.0)
    a, b = node_form.solve(), m.solve()
    assert same_bits(a.end_forces, b.end_forces)
    assert same_bits(a.station_array, b.station_array)
    assert b.nodes.eq_x.isna().all()  # the element form gives no node equations


def test_polar_nodes():
    m = corvane.Model(code="PL")
    s = m.section(EA, EI)
    m.node(0.0, 0.0, support="fixed")
    m.node(30.0, 2.0)
    m.member(1, 2, s)
    r = m.solve()
    assert r.nodes.x.iloc[1] == pytest.approx(math.sqrt(3.0), rel=1e-7)
    assert r.nodes.y.iloc[1] == pytest.approx(1.0, rel=1e-7)


def test_global_and_member_axes_loads_on_a_sloping_member():
    # A uniform load of w per unit length across a sloping member, given in member axes and
    # as its global components (per unit of projection): the same end forces.
    # The member runs from (0, 0) to (3, 4): local y is (-0.8, 0.6), so -w across it is
    # (2.4, -1.8) w/3 per unit length, which is w in X per unit of the projection on Y
    # (0.8 a unit length) and -w in Y per unit of the projection on X (0.6).
    w = 3.0
    def model(local):
        m = corvane.Model()
        t = m.section(EA, EI)
        m.node(0.0, 0.0, support="fixed")
        m.node(3.0, 4.0, support="pinned")
        m.member(1, 2, t)
        if local:
            m.distributed_load(1, q=-w, axes="local")
        else:
            m.distributed_load(1, p=w, q=-w, axes="global")
        return m.solve()
    a, b = model(True), model(False)
    np.testing.assert_allclose(a.end_forces, b.end_forces, rtol=1e-12, atol=1e-12)


@pytest.mark.parametrize("build,message", [
    (lambda m: m.support(1, "clamped"), "a support is one of"),
    (lambda m: m.member(1, 9), "node 9 is not in"),
    (lambda m: m.setting("NODES", 3), "no setting"),
    (lambda m: m.setting("IPSOLV", 1.5), "whole number"),
    (lambda m: m.load(1, fx=float("inf")) or m.to_input(), "cannot be written"),
    (lambda m: m.memo.append("THE END      ") or m.to_input(), "would close the memo"),
])
def test_refused_models(build, message):
    m = span(("fixed", "free"))
    with pytest.raises((ValueError, TypeError), match=message):
        build(m)


def test_input_text_of_a_built_model():
    m = corvane.Model(memo="a cantilever", IPSOLV=1, SCGDEF=20)
    t = m.section(1.1298e6, 17547.6)
    m.node(0.0, 0.0, support="fixed")
    m.node(1e10, -2.5e-7)
    m.member(1, 2, t)
    m.load(2, fy=-20.0)
    text = m.to_input()
    assert "NODE= 2 : 1E+10 -2.5e-07" in text
    assert "IPSOLV  = 1\nSCGDEF  = 20\n" in text
    assert "TYP= 1 : 1129800.0 17547.6" in text
    assert "NODE= 1 : 000\nNODE= 2 : 111\n" in text
    again = corvane.Model.from_input(text)
    assert again.to_input() == text
    assert [tuple(map(float, n)) for n in again.nodes] == [(0.0, 0.0), (1e10, -2.5e-7)]
