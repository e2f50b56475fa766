#!/usr/bin/python3
"""The results page in a real browser (headless Chromium through Selenium).

For every case (a hand-made results file, and the shipped examples run with corvane --results
when that option exists) the page and the three diagram pictures are made with corvane-plot in
a fresh folder; the page is opened from the file system, and the test checks that it loads
without a script error, that its tables hold the results file's numbers, that a diagram switch
draws the diagram, that the ordinates of the drawn diagrams, taken back through the page map,
equal the file's values at every station, that the moment lies on the tension side, that
pointing at a member shows its values and that a click on a table row highlights the member
or node; that the page and the pictures are well-formed and that nothing in the page points
outside the file. A screenshot of each page and a PNG of each diagram picture go to --out, to
be looked at.

Exit status 77 (skipped) when Chromium, its driver or Selenium is missing, unless CI or
CORVANE_BROWSER_REQUIRED is set (.ci/run sets it): then it is a failure, since CI installs them.
"""
import argparse
import atexit
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import xml.dom.minidom

ARGS = None
CHROME_FLAGS = ["--headless=new", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--window-size=1300,1400"]


def missing_browser():
    """Why the browser cannot run here, or None."""
    for exe in ("/usr/bin/chromium", "/usr/bin/chromedriver", "/usr/bin/rsvg-convert"):
        if not os.path.exists(exe):
            return exe + " is not installed (apt-get install chromium chromium-driver librsvg2-bin)"
    try:
        import selenium  # noqa: F401
    except ImportError:
        return "python3-selenium is not installed for " + sys.executable
    return None


def scratch_folder(prefix):
    """A temporary folder that is removed when the test program ends."""
    folder = tempfile.mkdtemp(prefix=prefix)
    atexit.register(shutil.rmtree, folder, ignore_errors=True)
    return folder


def open_browser():
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    opts = webdriver.ChromeOptions()
    for flag in CHROME_FLAGS:
        opts.add_argument(flag)
    if os.geteuid() == 0:
        opts.add_argument("--no-sandbox")
    opts.add_argument("--user-data-dir=" + scratch_folder("corvane-chrome-"))
    opts.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=opts)


def run(cmd, cwd, stdin=None):
    r = subprocess.run(cmd, cwd=cwd, input=stdin, capture_output=True)
    if r.returncode != 0:
        raise AssertionError("%s failed (%d): %s" % (cmd, r.returncode, r.stderr.decode()))
    return r


def has_results_option():
    r = subprocess.run([ARGS.corvane, "--help"], capture_output=True)
    return b"--results" in r.stdout


def make_case(name, folder):
    """Writes the page and the pictures of the results file in `folder`; returns the case."""
    run([ARGS.plot, "--html", "--diagram", "M", "--diagram", "V", "--diagram", "N"], folder)
    with open(os.path.join(folder, "corvane_res.json"), encoding="utf-8") as f:
        res = json.load(f)
    os.makedirs(ARGS.out, exist_ok=True)
    for k in "MVN":
        run(["/usr/bin/rsvg-convert", "corvane_plot_%s.svg" % k, "-o",
             os.path.join(ARGS.out, "%s_%s.png" % (name, k))], folder)
    return {"name": name, "folder": folder, "res": res}


def cases():
    out = []
    work = scratch_folder("corvane-page-")
    for fixture in sorted(os.listdir(ARGS.fixtures)):
        if not fixture.endswith("_res.json"):
            continue
        name = fixture[: -len("_res.json")]
        folder = os.path.join(work, name)
        os.makedirs(folder)
        shutil.copy(os.path.join(ARGS.fixtures, fixture), os.path.join(folder, "corvane_res.json"))
        out.append(make_case(name, folder))
    if has_results_option():
        for ex in sorted(os.listdir(ARGS.examples)):
            src = os.path.join(ARGS.examples, ex, "corvane_inp.txt")
            if not os.path.exists(src):
                continue
            folder = os.path.join(work, ex)
            os.makedirs(folder)
            shutil.copy(src, folder)
            run([ARGS.corvane, "--results"], folder, stdin=b"\n" * 400)
            out.append(make_case(ex, folder))
    return out


def table(d, id_):
    """The head and the rows of a page's table: each cell as (text, title)."""
    return d.execute_script("""
        var t = document.getElementById(arguments[0]);
        var head = Array.from(t.tHead.rows[0].cells).map(c => c.textContent);
        var rows = Array.from(t.tBodies[0].rows).map(r => Array.from(r.cells).map(
            c => [c.textContent, c.getAttribute('title')]));
        return [head, rows];""", id_)


def close(a, b, tol):
    return abs(a - b) <= tol


def outline_values(pieces, page, e, a, side, dscale, kind=None):
    """The values that the pieces of a member's diagram (path data in page units) draw at the
    member's stations: their points taken back through the page map to the member's axes,
    each piece's first and last point (on the chord) left out, straight between points."""
    pts = []
    for d in pieces:
        piece = [tuple(map(float, m)) for m in re.findall(r"[ML](-?[0-9.]+) (-?[0-9.]+)", d)]
        for px, py in piece[1:-1]:
            mx = page["xmin"] + (px - page["left"]) / page["scale"]
            my = page["ymax"] - (py - page["top"]) / page["scale"]
            dx, dy = mx - a["x"], my - a["y"]
            pts.append((dx * e["cos"] + dy * e["sin"],
                        side * (-dx * e["sin"] + dy * e["cos"]) * page["scale"] / dscale))
    pts.sort(key=lambda p: p[0])
    out = []
    for s in e["stations"]:
        i = 1
        while i + 1 < len(pts) and pts[i][0] < s["x"]:
            i += 1
        (x0, v0), (x1, v1) = pts[i - 1], pts[i]
        t = (s["x"] - x0) / (x1 - x0) if x1 > x0 else 0
        v = v0 + t * (v1 - v0)
        # At a point load two stations stand at one x and the diagram jumps there: of the
        # drawn points at that x, the one nearest the station's value is the station's.
        at_x = [w for x, w in pts if abs(x - s["x"]) <= 1e-6 * (1 + abs(s["x"]))]
        if len(at_x) > 1 and kind is not None:
            v = min(at_x, key=lambda w: abs(w - s[kind]))
        out.append(v)
    return out


def svg_diagram(folder, kind):
    """The page map of a diagram picture, its diagram's scale and each member's path data."""
    with open(os.path.join(folder, "corvane_plot_%s.svg" % kind), encoding="utf-8") as f:
        doc = f.read()
    root = doc[doc.index("<svg"):doc.index(">", doc.index("<svg"))]
    page = {k: float(re.search(r' data-%s="([^"]*)"' % k, root).group(1))
            for k in ("xmin", "ymax", "left", "top", "scale")}
    g = doc.index('<g id="diagram-%s"' % kind)
    scale = float(re.search(r'data-scale="([^"]*)"', doc[g:g + 300]).group(1))
    end = doc.index('<g class="labels"', g)
    paths = {}
    for m in re.finditer(r'data-e="(\d+)" d="([^"]*)"', doc[g:end]):
        paths.setdefault(m.group(1), []).append(m.group(2))
    return page, scale, paths


def largest(values):
    return max([abs(v) for v in values if v is not None] + [0.0])


def sizes(res):
    """The largest force, moment, displacement, rotation and coordinate of a results file:
    what a value's round-off is told against."""
    beams = res["model"]["family"] == "B2D_LIN"
    nodes, els = res["nodes"], res["elements"]
    reac = [n["reaction"] or {} for n in nodes]
    forces = [r.get(k) for r in reac for k in ("fx", "fy")]
    moments = [r.get("mz") for r in reac]
    for e in els:
        f = e["end_forces_local"] or []
        per_end = 3 if beams else 2
        forces += [v for i, v in enumerate(f) if not (beams and i % per_end == 2)]
        moments += [v for i, v in enumerate(f) if beams and i % per_end == 2]
        forces += [s[k] for s in e["stations"] for k in ("N", "V")]
        moments += [s["M"] for s in e["stations"]]
    disp = [n["displacement"] or {} for n in nodes]
    size = {"force": largest(forces), "moment": largest(moments),
            "displacement": largest([d.get(k) for d in disp for k in ("ux", "uy")] +
                                    [s["deflection"] for e in els for s in e["stations"]]),
            "rotation": largest([d.get("rz") for d in disp]),
            "length": largest([n[k] for n in nodes for k in ("x", "y")] + [e["length"] for e in els])}
    return size


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cases = cases()
        cls.d = open_browser()

    @classmethod
    def tearDownClass(cls):
        cls.d.quit()

    def load(self, case):
        d = self.d
        d.get("file://" + os.path.join(case["folder"], "corvane_res.html"))
        for _ in range(200):
            if d.execute_script("return document.body.dataset.ready") == "yes":
                break
            time.sleep(0.05)
        errors = [e for e in d.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual([], errors, case["name"])
        self.assertEqual("yes", d.execute_script("return document.body.dataset.ready"))
        return d

    def check_cell(self, cell, value, what, size=None):
        text, title = cell
        if value is None:
            self.assertEqual("", text, what)
            return
        # The title is the number itself, the text the number to six digits, or 0 where the
        # number is round-off against the size of its quantity in the structure (-3.55e-15
        # beside forces of 10); a value of a billionth of that size is no round-off.
        self.assertEqual(value, float(title), what)
        if size is not None and abs(value) <= 1e-12 * size:
            self.assertEqual("0", text, what + " is round-off")
        elif size is None or abs(value) >= 1e-9 * size:
            self.assertTrue(close(float(text), value, 5e-6 * abs(value) + 1e-300),
                            what + ": " + text)

    def test_tables_hold_the_results_file(self):
        for case in self.cases:
            with self.subTest(case=case["name"]):
                self.load(case)
                res = case["res"]
                size = sizes(res)
                head, rows = table(self.d, "nodes-table")
                nodes = {n["node"]: n for n in res["nodes"]}
                self.assertEqual(min(len(nodes), 200), len(rows))
                for row in rows:
                    n = nodes[int(row[0][0])]
                    cols = dict(zip(head, row))
                    for col, value, kind in (("x", n["x"], "length"), ("y", n["y"], "length"),
                                             ("ux", n["displacement"]["ux"], "displacement"),
                                             ("uy", n["displacement"]["uy"], "displacement"),
                                             ("Rx", n["reaction"]["fx"], "force"),
                                             ("Ry", n["reaction"]["fy"], "force")):
                        self.check_cell(cols[col], value, "node %d %s" % (n["node"], col),
                                        size[kind])
                    if "rz" in cols:
                        self.check_cell(cols["rz"], n["displacement"]["rz"], "rz", size["rotation"])
                        self.check_cell(cols["Mz"], n["reaction"]["mz"], "Mz", size["moment"])
                head, rows = table(self.d, "members-table")
                els = {e["element"]: e for e in res["elements"]}
                beams = res["model"]["family"] == "B2D_LIN"
                for row in rows:
                    e = els[int(row[0][0])]
                    cols = row[4:]
                    f = e["end_forces_local"]
                    order = [0, 1, 2, 3, 4, 5] if beams else [0, 1, 2, 3]
                    for k, at in enumerate(order):
                        self.check_cell(cols[k], f[at], "element %d force %d" % (e["element"], k),
                                        size["moment" if beams and k % 3 == 2 else "force"])
                    rest = cols[len(order):]
                    kinds = ["N", "V", "M", "deflection"] if beams else ["N"]
                    quantity = {"N": "force", "V": "force", "M": "moment",
                                "deflection": "displacement"}
                    for q, kind in enumerate(kinds):
                        x = e["extremes"][kind]
                        for j, key in enumerate(("max", "at_max", "min", "at_min")):
                            self.check_cell(rest[4 * q + j], x[key], "%s %s" % (kind, key),
                                            size["length" if key.startswith("at") else quantity[kind]])
                head, rows = table(self.d, "checks-table")
                self.assertEqual(3, len(rows))
                self.check_cell(rows[0][1], res["checks"]["equilibrium"]["relative"], "eq")
                verdicts = [r[3][0] for r in rows]
                self.assertEqual(res["checks"]["within_tolerance"],
                                 all(v == "good" for v in verdicts))

    def test_sorting_by_a_column(self):
        case = self.cases[-1]
        d = self.load(case)
        head, _ = table(self.d, "nodes-table")
        k = head.index("uy")
        d.execute_script("document.getElementById('nodes-table').tHead.rows[0].cells[%d].click()" % k)
        _, rows = table(self.d, "nodes-table")
        values = [float(r[k][1]) for r in rows]
        self.assertEqual(sorted(values), values)
        d.execute_script("document.getElementById('nodes-table').tHead.rows[0].cells[%d].click()" % k)
        _, rows = table(self.d, "nodes-table")
        values = [float(r[k][1]) for r in rows]
        self.assertEqual(sorted(values, reverse=True), values)

    def drawn_paths(self, kind):
        """The diagram's paths of the page, member by member, in page units."""
        return self.d.execute_script("""
            var g = document.getElementById('diagram-' + arguments[0]);
            var out = {};
            g.querySelectorAll('path[data-e]').forEach(
                p => (out[p.dataset.e] = out[p.dataset.e] || []).push(p.getAttribute('d')));
            return [g.dataset.scale, out, getComputedStyle(g).display, g.getBBox().height];""", kind)

    def drawn_cases(self):
        """The cases whose members the page draws one by one."""
        return [c for c in self.cases if len(c["res"]["elements"]) <= 10000]

    def open_case(self, case):
        """Loads the case's page: its results, the page's map and the nodes by number."""
        d = self.load(case)
        page = d.execute_script(
            "return JSON.parse(document.getElementById('corvane-data').textContent).page")
        res = case["res"]
        return res, page, {n["node"]: n for n in res["nodes"]}

    def test_diagrams_drawn_at_the_files_values_on_the_tension_side(self):
        d = self.d
        for case in self.drawn_cases():
            with self.subTest(case=case["name"]):
                res, page, nodes = self.open_case(case)
                for kind, side in (("M", -1.0), ("V", 1.0), ("N", 1.0)):
                    if res["model"]["family"] == "T2D_LIN" and kind != "N":
                        # A truss has neither: the switch cannot be set.
                        self.assertFalse(d.find_element("id", "show-" + kind).is_enabled())
                        continue
                    scale, paths, display, _ = self.drawn_paths(kind)
                    self.assertEqual("none", display)
                    d.find_element("id", "show-" + kind).click()
                    scale, paths, display, height = self.drawn_paths(kind)
                    self.assertNotEqual("none", display)
                    scale = float(scale)
                    peak = max([abs(s[kind]) for e in res["elements"] for s in e["stations"]] + [0])
                    if peak == 0:
                        self.assertEqual({}, paths)
                        continue
                    self.assertGreater(height, 0)
                    size = sizes(res)["moment" if kind == "M" else "force"]
                    for e in res["elements"]:
                        if max([abs(s[kind]) for s in e["stations"]] + [0]) <= 1e-11 * size:
                            # Round-off alone: no diagram on the member.
                            self.assertNotIn(str(e["element"]), paths)
                            continue
                        a = nodes[e["nodes"][0]]
                        drawn = outline_values(paths[str(e["element"])], page, e, a, side, scale,
                                               kind)
                        tol = 0.025 / scale
                        for s, v in zip(e["stations"], drawn):
                            self.assertTrue(close(v, s[kind], tol),
                                            "%s of element %d at x = %g: drawn %g, file %g" %
                                            (kind, e["element"], s["x"], v, s[kind]))
                    d.find_element("id", "show-" + kind).click()

    def test_diagrams_on_the_side_the_pictures_put_them(self):
        # Columns, rafters and bars run every way: the page draws each member's diagram on
        # the side and at the size the diagram picture does, both read back through their
        # own maps.
        for case in self.drawn_cases():
            with self.subTest(case=case["name"]):
                res, page, nodes = self.open_case(case)
                slanted = 0
                for kind, side in (("M", -1.0), ("V", 1.0), ("N", 1.0)):
                    if res["model"]["family"] == "T2D_LIN" and kind != "N":
                        continue
                    scale, paths, _, _ = self.drawn_paths(kind)
                    svg_page, svg_scale, svg_paths = svg_diagram(case["folder"], kind)
                    self.assertEqual(sorted(paths), sorted(svg_paths), kind)
                    for e in res["elements"]:
                        if str(e["element"]) not in paths:
                            continue
                        slanted += abs(e["sin"]) > 1e-6
                        a = nodes[e["nodes"][0]]
                        here = outline_values(paths[str(e["element"])], page, e, a, side,
                                              float(scale), kind)
                        there = outline_values(svg_paths[str(e["element"])], svg_page, e, a, side,
                                               svg_scale, kind)
                        tol = 0.025 / float(scale) + 0.025 / svg_scale
                        for s, p, q in zip(e["stations"], here, there):
                            self.assertTrue(close(p, q, tol),
                                            "%s of element %d at x = %g: page %g, picture %g" %
                                            (kind, e["element"], s["x"], p, q))
                if case["name"] in ("pitched_frame", "portal-frame"):
                    self.assertGreater(slanted, 0, "columns or rafters among the members")

    def test_sagging_beam_moment_below_the_beam(self):
        # The hand-made beam runs from left to right under a downward load: its M is drawn
        # below it, on the side of the fibre in tension.
        case = [c for c in self.cases if c["name"] == "simple_beam"][0]
        d = self.load(case)
        d.find_element("id", "show-M").click()
        box = d.execute_script("""
            var m = document.querySelector('#diagram-M path[data-e="1"]').getBBox();
            var b = document.getElementById('members').getBBox();
            return [m.y, m.height, b.y, b.height];""")
        self.assertAlmostEqual(box[0], box[2], delta=0.5)  # starts at the beam
        self.assertGreater(box[1], 50)                     # and hangs below it

    def test_the_state_selector_sets_the_tables(self):
        """The floor beam with pattern live load: the selector lists the further cases, the
        combinations and the envelope, and the tables follow it. By hand (its README):
        combination 2 has the reaction 95.85 at node 1, the end shear fy' A = 95.85 of member
        1 and the support moment mz' B = -183.6; the envelope's largest M of member 1 is
        154.67 with the live load on span 1 (combination 2)."""
        case = next(c for c in self.cases if c["name"] == "pattern-loads")
        d = self.load(case)
        choice = d.find_element("id", "state")
        self.assertTrue(d.find_element("id", "state-choice").is_displayed())
        names = [o.text for o in choice.find_elements("css selector", "option")]
        self.assertEqual(["case 1", "case 2", "case 3", "combination 1", "combination 2",
                          "combination 3", "envelope 4"], names)

        def pick(name):
            from selenium.webdriver.support.ui import Select
            Select(choice).select_by_visible_text(name)
            self.assertEqual(name, d.execute_script("return document.body.dataset.state"))

        def member_cell(e, col):
            head, rows = table(d, "members-table")
            row = next(r for r in rows if int(r[0][0]) == e)
            return row[head.index(col)]

        pick("combination 2")
        self.assertTrue(close(float(member_cell(1, "fy' A")[1]), 95.85, 1e-9))
        self.assertTrue(close(float(member_cell(1, "mz' B")[1]), -183.6, 1e-9))
        head, rows = table(d, "reactions-table")
        node1 = next(r for r in rows if int(r[0][0]) == 1)
        self.assertTrue(close(float(node1[head.index("Ry")][1]), 95.85, 1e-9))
        pick("envelope 4")
        self.assertEqual("154.667 (2)", member_cell(1, "M max")[0])
        self.assertEqual("", member_cell(1, "fy' A")[0])
        pick("case 1")
        self.assertTrue(close(float(member_cell(1, "mz' B")[1]), -96.0, 1e-9))

    def test_pointing_and_clicking(self):
        for case in self.cases:
            with self.subTest(case=case["name"]):
                d = self.load(case)
                res = case["res"]
                e = res["elements"][len(res["elements"]) // 2]
                # The screen point of the member's middle.
                pos = d.execute_script("""
                    var D = JSON.parse(document.getElementById('corvane-data').textContent);
                    var s = document.getElementById('picture'), pg = D.page;
                    var i = D.elements.e.indexOf(arguments[0]);
                    var a = D.nodes.n.indexOf(D.elements.a[i]), b = D.nodes.n.indexOf(D.elements.b[i]);
                    var p = s.createSVGPoint();
                    p.x = pg.left + ((D.nodes.x[a] + D.nodes.x[b]) / 2 - pg.xmin) * pg.scale;
                    p.y = pg.top + (pg.ymax - (D.nodes.y[a] + D.nodes.y[b]) / 2) * pg.scale;
                    var q = p.matrixTransform(s.getScreenCTM());
                    var r = s.getBoundingClientRect();
                    return [q.x - r.left - r.width / 2, q.y - r.top - r.height / 2];""", e["element"])
                from selenium.webdriver.common.action_chains import ActionChains
                svg = d.find_element("id", "picture")
                ActionChains(d).move_to_element_with_offset(svg, int(round(pos[0])),
                                                            int(round(pos[1]))).perform()
                time.sleep(0.2)
                self.assertEqual(str(e["element"]), d.execute_script(
                    "return document.getElementById('picture').dataset.hovered"))
                info = d.find_element("id", "info")
                self.assertTrue(info.is_displayed())
                self.assertIn("member %d" % e["element"], info.text)
                self.assertIn("L = ", info.text)
                self.assertNotEqual("", d.find_element("id", "hover-member").get_attribute("d"))
                ActionChains(d).move_to_element(d.find_element("id", "counts")).perform()
                time.sleep(0.1)
                self.assertEqual("", d.execute_script(
                    "return document.getElementById('picture').dataset.hovered"))
                # A click on the first member row highlights that member, a node row the node.
                row = d.find_element("css selector", "#members-table tbody tr")
                first = int(row.find_element("css selector", "td").text)
                row.click()
                self.assertEqual(str(first), d.execute_script(
                    "return document.getElementById('picture').dataset.selectedMember"))
                self.assertNotEqual("", d.find_element("id", "selected-member").get_attribute("d"))
                self.assertIn("selected", row.get_attribute("class"))
                row = d.find_element("css selector", "#nodes-table tbody tr")
                row.click()
                node = res["nodes"][0]
                self.assertEqual(str(node["node"]), d.execute_script(
                    "return document.getElementById('picture').dataset.selectedNode"))
                circle = d.find_element("id", "selected-node")
                self.assertEqual("9", circle.get_attribute("r"))

    def test_wheel_zooms_about_the_pointer_and_reset_goes_back(self):
        case = [c for c in self.cases if c["name"] == "portal-frame"] or self.cases
        d = self.load(case[0])
        box = d.execute_script("""
            var s = document.getElementById('picture'), home = s.getAttribute('viewBox');
            var r = s.getBoundingClientRect();
            var at = {clientX: r.left + r.width / 4, clientY: r.top + r.height / 4};
            var p = s.createSVGPoint(); p.x = at.clientX; p.y = at.clientY;
            var before = p.matrixTransform(s.getScreenCTM().inverse());
            s.dispatchEvent(new WheelEvent('wheel', Object.assign({deltaY: -300, bubbles: true,
                                                                   cancelable: true}, at)));
            var zoomed = s.getAttribute('viewBox');
            var after = p.matrixTransform(s.getScreenCTM().inverse());
            document.getElementById('reset-view').click();
            return [home, zoomed, before.x, before.y, after.x, after.y, s.getAttribute('viewBox')];""")
        home = [float(v) for v in box[0].split()]
        zoomed = [float(v) for v in box[1].split()]
        self.assertLess(zoomed[2], 0.7 * home[2])      # closer in
        self.assertAlmostEqual(box[2], box[4], delta=0.5)  # the point under the pointer stays
        self.assertAlmostEqual(box[3], box[5], delta=0.5)
        self.assertEqual(home, [float(v) for v in box[6].split()])

    def test_the_page_stands_alone_and_is_well_formed(self):
        for case in self.cases:
            with self.subTest(case=case["name"]):
                with open(os.path.join(case["folder"], "corvane_res.html"), encoding="utf-8") as f:
                    html = f.read()
                # No link, source, style import or embedded object; the one address in the
                # page is the SVG namespace name, which a browser never fetches.
                for m in re.finditer(r"(?i)\b(href|src|action|srcset)\s*=|url\(|@import|<(link|img|iframe|object|embed|base)\b", html):
                    self.fail("a reference in the page: " + html[max(0, m.start() - 20):m.end() + 40])
                for m in re.finditer(r"[a-zA-Z][a-zA-Z0-9+.-]*://[^\s\"'<>)]*", html):
                    self.assertEqual("http://www.w3.org/2000/svg", m.group(0))
                picture = html[html.index("<svg id=\"picture\""):html.index("</svg>") + 6]
                xml.dom.minidom.parseString(picture)
                for k in "MVN":
                    xml.dom.minidom.parse(os.path.join(case["folder"], "corvane_plot_%s.svg" % k))
                d = self.load(case)
                self.assertEqual(0, d.execute_script(
                    "return performance.getEntriesByType('resource').length"))
                d.save_screenshot(os.path.join(ARGS.out, case["name"] + "_page.png"))

    def test_deformed_shape_follows_the_magnification(self):
        case = [c for c in self.cases if c["name"] == "simple_beam"][0]
        d = self.load(case)
        def lowest():
            return d.execute_script("return document.getElementById('deformed').getBBox()")
        before = lowest()
        d.execute_script("var m = document.getElementById('magnification'); m.value = 1;"
                         "m.dispatchEvent(new Event('input'));")
        time.sleep(0.2)
        after = lowest()
        # Ten times the magnification: the sag below the beam grows ten times.
        self.assertAlmostEqual(after["height"], 10 * before["height"], delta=0.05 * after["height"])
        self.assertIn("200", d.find_element("id", "magnification-value").text)
        # A smooth line between the 11 stations: the beam's ends stay, so its points are the
        # magnified deflection w = -q x (L^3 - 2 L x^2 + x^3) / (24 EI), q = 10, L = 6, EI = 1e4.
        page, path = d.execute_script(
            "return [JSON.parse(document.getElementById('corvane-data').textContent).page,"
            " document.querySelector('#deformed path').getAttribute('d')]")
        pts = [tuple(map(float, m)) for m in re.findall(r"[ML](-?[0-9.]+) (-?[0-9.]+)", path)]
        self.assertGreater(len(pts), 22)
        k = page["magnification"] * 10
        for px, py in pts:
            x = page["xmin"] + (px - page["left"]) / page["scale"]
            y = page["ymax"] - (py - page["top"]) / page["scale"]
            w = -10.0 * x * (6.0 ** 3 - 2 * 6.0 * x * x + x ** 3) / (24 * 1e4)
            slope = -10.0 * (6.0 ** 3 - 6 * 6.0 * x * x + 4 * x ** 3) / (24 * 1e4)
            # The page writes one decimal of a page unit, of x as of y.
            self.assertAlmostEqual(k * w, y, delta=0.06 * (1 + abs(k * slope)) / page["scale"],
                                   msg="x = %g" % x)
        # The legend follows the control: the factor drawn now, and what the rule gave.
        legend = d.find_element("id", "magnification-legend").text
        self.assertTrue(legend.startswith("200 times their size"), legend)
        self.assertIn("10 \u00d7 the factor 20 of the rule", legend)
        d.execute_script("var m = document.getElementById('magnification'); m.value = 0;"
                         "m.dispatchEvent(new Event('input'));")
        time.sleep(0.2)
        self.assertEqual("20 times their size",
                         d.find_element("id", "magnification-legend").text)


class LargePageTest(unittest.TestCase):
    """The page of the 58 x 58 benchmark frame (6,786 members) becomes interactive; with
    --timing (the benchmark, not the test run, whose machine may be slow or busy) within 2 s."""

    def test_benchmark_frame_becomes_interactive(self):
        if not has_results_option():
            self.skipTest("corvane has no --results option")
        folder = tempfile.mkdtemp(prefix="corvane-bench-page-")
        run([sys.executable, ARGS.make_model, "frame", "58", "58",
             os.path.join(folder, "corvane_inp.txt")], folder)
        run([ARGS.corvane, "--batch", "--results"], folder)
        run([ARGS.plot, "--html"], folder)
        d = open_browser()
        try:
            d.set_page_load_timeout(120)
            d.get("file://" + os.path.join(folder, "corvane_res.html"))
            for _ in range(400):
                if d.execute_script("return document.body.dataset.ready") == "yes":
                    break
                time.sleep(0.05)
            ready = d.execute_script("return window.corvaneReadyAt")
            self.assertIsNotNone(ready, "the page never became interactive")
            print("58 x 58 frame: page interactive %.0f ms after the start of loading" % ready)
            if ARGS.timing:
                self.assertLess(ready, 2000)
            self.assertEqual([], [e for e in d.get_log("browser") if e["level"] == "SEVERE"])
            # Interactive: a diagram switch and a table row answer at once.
            d.find_element("id", "show-M").click()
            self.assertNotEqual("none", d.execute_script(
                "return getComputedStyle(document.getElementById('diagram-M')).display"))
            d.find_element("css selector", "#members-table tbody tr").click()
            self.assertEqual("1", d.execute_script(
                "return document.getElementById('picture').dataset.selectedMember"))
            _, rows = table(d, "members-table")
            self.assertEqual(200, len(rows))  # a page of the 6,786 members
        finally:
            d.quit()
            shutil.rmtree(folder, ignore_errors=True)


def main():
    global ARGS
    p = argparse.ArgumentParser()
    for a in ("--plot", "--corvane", "--fixtures", "--examples", "--make-model", "--out"):
        p.add_argument(a, required=True)
    p.add_argument("--timing", action="store_true",
                   help="also hold the large page to its 2 s bound (a benchmark, not a test)")
    ARGS, rest = p.parse_known_args()
    for a in ("plot", "corvane", "fixtures", "examples", "make_model", "out"):
        setattr(ARGS, a, os.path.abspath(getattr(ARGS, a)))
    why = missing_browser()
    if why:
        if os.environ.get("CI") or os.environ.get("CORVANE_BROWSER_REQUIRED"):
            print("FAILED: the browser tests cannot run in CI: " + why)
            return 1
        print("skipped: " + why)
        return 77
    prog = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
    return 0 if prog.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
