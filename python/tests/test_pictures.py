"""The pictures and the page of results in process are corvane-plot's of the console run."""

import os
import subprocess

import pytest

import corvane
from conftest import PLOT, console, example_input


@pytest.mark.parametrize("example", ["portal-frame", "warren-truss"])
def test_diagram_and_page_equal_corvane_plot(example, tmp_path):
    if PLOT is None:
        pytest.skip("corvane-plot is not built (CORVANE_PLOT_EXE)")
    data = example_input(example)
    run = console(data, tmp=str(tmp_path))
    done = subprocess.run([PLOT, "--html", "--diagram", "M", "--diagram", "N"],
                          env=dict(os.environ, CORVANE_DIR=run.folder), capture_output=True)
    assert done.returncode == 0, done.stderr
    mine = corvane.Analysis(data).solve()
    theirs = corvane.read_results(run.folder)
    for letter in ("M", "N"):
        with open(os.path.join(run.folder, "corvane_plot_%s.svg" % letter), encoding="utf-8") as f:
            drawn = f.read()
        assert mine.diagram(letter) == drawn
        assert theirs.diagram(letter) == drawn
    with open(os.path.join(run.folder, "corvane_res.html"), encoding="utf-8") as f:
        page = f.read()
    assert mine.page() == page
    assert mine._repr_svg_() == mine.diagram("M")._repr_svg_()


def test_diagram_letter_is_checked():
    r = corvane.Analysis(example_input("portal-frame")).solve()
    with pytest.raises(ValueError, match='"N", "V" or "M"'):
        r.diagram("Q")


def test_results_of_a_stopped_run(tmp_path):
    # The console program writes results files for a stopped run too: read_results takes
    # them, with the status and the reason, and no checks.
    data = example_input("portal-frame").replace(b"1.1298E6  17547.6", b"1.1298E6  0.0")
    run = console(data, tmp=str(tmp_path))
    assert run.status == 1
    r = corvane.read_results(run.folder)
    assert r.status == "stopped"
    assert "zero pivot" in r.stop_reason
    assert r.checks is None
    assert r.displacements.shape == (4, 3) and r.reactions.shape == (4, 3)
