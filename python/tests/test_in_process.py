"""What a run in process promises: no file and no console text, tables that are views of the
arrays the library filled, results that follow a section's change as a new input would."""

import os

import numpy as np

import corvane
from conftest import example_input, same_bits


def test_no_file_and_no_console_text(tmp_path, capfd, monkeypatch):
    monkeypatch.chdir(tmp_path)
    data = example_input("portal-frame")  # it asks for the report, the CG files, the table
    a = corvane.Analysis(data)
    r = a.solve()
    r.diagram("M"), r.page(), r.json
    a.set_section(1, EI=1.0e4)
    a.solve()
    assert os.listdir(tmp_path) == []
    out, err = capfd.readouterr()
    assert out == "" and err == ""


def test_tables_are_views_of_the_arrays():
    r = corvane.Analysis(example_input("portal-frame")).solve()
    assert not r.node_array.flags.owndata  # owned by the library's table, not copied
    for frame, array, column in ((r.nodes, r.node_array, "ux"), (r.members, r.member_array, "M_max"),
                                 (r.stations, r.station_array, "M")):
        assert np.shares_memory(frame[column].to_numpy(), array)
        assert list(frame.columns) == list(getattr(corvane.results, {
            "ux": "NODE_COLUMNS", "M_max": "MEMBER_COLUMNS", "M": "STATION_COLUMNS"}[column]))
    assert same_bits(r.displacements, r.nodes[["ux", "uy", "rz"]].to_numpy())
    assert same_bits(r.end_forces, r.members.filter(like="global_").to_numpy())


def test_a_changed_section_solves_as_an_input_with_its_words():
    text = example_input("portal-frame").decode("ascii")
    a = corvane.Analysis(text)
    a.set_section(1, EA=2.0e6 / 3.0, EI=12345.678)
    changed = a.solve()
    words = "TYP= 1 : %s 12345.678" % repr(2.0e6 / 3.0)
    fresh = corvane.Analysis(text.replace("TYP= 1 : 1.1298E6  17547.6", words)).solve()
    for name in ("node_array", "member_array", "station_array"):
        assert same_bits(getattr(changed, name), getattr(fresh, name)), name
    assert changed.checks == fresh.checks
    assert a.model.sections[0] == (2.0e6 / 3.0, 12345.678)


def test_a_model_read_is_solved_from_its_file_until_it_changes():
    data = example_input("portal-frame")
    m = corvane.Model.from_input(data)
    assert m.input_bytes() == data  # comments and all: warnings name the file's lines
    m.set_section(1, EI=m.sections[0][1])  # the same value: the same text
    assert m.input_bytes() == data
    m.load(2, fy=-1.0)
    assert m.input_bytes() == m.to_input().encode("ascii") != data
