"""Stops and fatal errors raised as exceptions with the console program's line, and an
analysis that goes on after a stop."""

import pytest

import corvane
from conftest import console, example_input

PORTAL = example_input("portal-frame").decode("ascii")


def edited(old, new):
    assert old in PORTAL
    return PORTAL.replace(old, new, 1).encode("ascii")


# One input of each kind of stop and fatal error, from the portal frame.
KINDS = [
    ("a node out of range", edited("ELE= 3 : 4 3 : 1", "ELE= 3 : 5 3 : 1"), corvane.Stopped),
    ("a malformed number", edited("NODE= 3 : 6.0  4.0", "NODE= 3 : 6,0  4.0"), corvane.Stopped),
    ("a missing section line", edited("NODE= 4 : 6.0  0.0     ! right base\n", ""),
     corvane.Stopped),
    ("no (QUIT)", edited("(QUIT)", "(QUITE"), corvane.Stopped),
    ("a mechanism hidden by rounding", edited("NODE= 1 : 000", "NODE= 1 : 111")
     .replace(b"NODE= 4 : 000", b"NODE= 4 : 111"), corvane.Stopped),
    ("no bending stiffness: a zero pivot", edited("1.1298E6  17547.6", "1.1298E6  0.0"),
     corvane.Stopped),
    ("negative stiffness", edited("1.1298E6  17547.6", "1.1298E6  -17547.6"), corvane.Stopped),
    ("the end of the file inside a section", PORTAL[:PORTAL.index("(DOF)") + 20].encode(),
     corvane.FatalError),
]


@pytest.mark.parametrize("name,data,error", KINDS, ids=[k[0] for k in KINDS])
def test_stop_raises_the_console_line(name, data, error, tmp_path):
    run = console(data, tmp=str(tmp_path))
    line = run.stop_line()
    assert run.status == (1 if error is corvane.Stopped else 2)
    with pytest.raises(error) as caught:
        corvane.Analysis(data).solve()
    assert caught.value.line == line == str(caught.value)
    if error is corvane.Stopped:
        assert line == "corvane: stopped: " + caught.value.what + (
            ", " + caught.value.where if caught.value.where else "")
    else:
        assert caught.value.status == 2


def test_analysis_goes_on_after_a_stop():
    a = corvane.Analysis(example_input("portal-frame"))
    first = a.solve()
    a.set_section(1, EI=-17547.6)  # negative bending stiffness: an indefinite matrix
    with pytest.raises(corvane.Stopped, match="negative pivot|indefinite|negative"):
        a.solve()
    a.set_section(1, EI=17547.6)
    again = a.solve()
    assert (again.member_array == first.member_array).all()


@pytest.mark.parametrize("type,ea,message", [(2, 1.0, "section type 2 is not in 1 ... 1"),
                                             (0, 1.0, "section type 0 is not in")])
def test_set_section_refuses_a_type_that_is_not_there(type, ea, message):
    a = corvane.Analysis(example_input("portal-frame"))
    with pytest.raises((corvane.Stopped, IndexError), match=message):
        a._run.set_section(type, str(ea), "1.0")


def test_set_section_reads_words_as_the_input_does():
    a = corvane.Analysis(example_input("portal-frame"))
    with pytest.raises(corvane.Stopped, match="character ','"):
        a._run.set_section(1, "1,5", "1.0")
    # The word of a section line in the file gives the file's bits.
    a._run.set_section(1, "1.1298E6", "17547.6")
    b = corvane.Analysis(example_input("portal-frame"))
    assert (a.solve().station_array == b.solve().station_array).all()
