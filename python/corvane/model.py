"""A corvane model built in Python, written as the input text the manual describes, read back.

The model holds what an input file holds, in the order a file gives it: the memo, the
settings of (SYSTEM), the nodes, members and section types, the codes of (DOF) (their order
numbers the equations), and the load lines of (LOAD) (their order is the order in which loads
on one DOF add up). ``to_input()`` writes it; ``Model.from_input(text)`` reads a file's text,
after corvane's own reader has accepted it, keeping every number's word.
"""

import os

from . import words
from .words import Real, real_word, int_word

FAMILIES = {"beam": "B2D_LIN", "truss": "T2D_LIN", "B2D_LIN": "B2D_LIN", "T2D_LIN": "T2D_LIN"}

# Supports by name: the code of (DOF), one character a DOF (X, Y, rotation): 1 free,
# 0 held. A truss node has no rotation: its third character is always 0.
SUPPORTS = {
    "free": "111",
    "fixed": "000",
    "pinned": "001",
    "roller_x": "101",   # rolls along X: free in X, held in Y, free to rotate
    "roller_y": "011",   # rolls along Y: held in X, free in Y, free to rotate
    "guided_x": "100",   # slides along X without rotating
    "guided_y": "010",   # slides along Y without rotating
}

DOF_NAMES = {"x": 0, "y": 1, "rz": 2, 1: 0, 2: 1, 3: 2}

# The settings of (SYSTEM) besides the family, the counts, the coordinate code and the
# numbering, which the model sets itself.
SETTINGS = ("IPHIDN", "INWAIT", "IPELEK", "IPSYSK", "IPPVEC", "IPSOLV", "ICGINI", "ICGDEF",
            "ICGXLS", "NCGDEF", "SCGDEF")


def _integer_setting(name):
    return "I" <= name[0] <= "N"


class LoadLines:
    """The load lines of (LOAD), or of a further load case: kept in ``self.loads`` in the order
    they are given (loads on one DOF add up in that order)."""

    def load(self, node, fx=None, fy=None, mz=None):
        """Nodal loads on a node: a force in +X, in +Y, a counter-clockwise moment."""
        if self._model.numbering == "element":
            raise ValueError("with numbering='element' loads are on equations: equation_load()")
        for k, v in ((1, fx), (2, fy), (3, mz)):
            if v is not None:
                self.loads.append(("node", node, k, v))

    def equation_load(self, equation, value):
        """Element numbering: a load on an equation."""
        self.loads.append(("neq", equation, value))

    def distributed_load(self, member, q=None, qa=None, qb=None, p=None, pa=None, pb=None,
                         axes="global"):
        """A load along a beam member, linear from end A to end B: across (q, in global Y
        per unit of the member's projection on X, or local y per unit length) and along
        (p). ``q`` and ``p`` give uniform loads; ``axes`` "global" (GBL) or "local" (LCL)."""
        if not self._model.beam:
            raise ValueError("a truss takes nodal loads only")
        key = {"global": "GBL", "GBL": "GBL", "local": "LCL", "LCL": "LCL"}[axes]
        qa = q if qa is None else qa
        qb = (q if q is not None else qa) if qb is None else qb
        pa = p if pa is None else pa
        pb = (p if p is not None else pa) if pb is None else pb
        values = tuple(0.0 if v is None else v for v in (pa, qa, pb, qb))
        self.loads.append(("ele", member, key, values))

    def _axes(self, axes):
        try:
            return {"global": "G", "GBL": "G", "local": "", "LCL": ""}[axes]
        except KeyError:
            raise ValueError("axes is 'global' or 'local', not %r" % (axes,)) from None

    def point_load(self, member, a, f1=0.0, f2=0.0, m=0.0, axes="local"):
        """A concentrated force (f1, f2) and moment m on a beam member at distance a from end
        A: in member axes (along, across) or, with axes="global", in X and Y (PNT=, PNTG=)."""
        self.loads.append(("pnt", member, a, (f1, f2, m), self._axes(axes)))

    def partial_load(self, member, a, b, q=None, qa=None, qb=None, p=None, pa=None, pb=None,
                     axes="local"):
        """A load from distance a to b along a beam member, linear from a to b: across (q) and
        along (p) in member axes, or in global Y and X as distributed_load() takes them
        (PAT=, PATG=)."""
        qa = q if qa is None else qa
        qb = (q if q is not None else qa) if qb is None else qb
        pa = p if pa is None else pa
        pb = (p if p is not None else pa) if pb is None else pb
        values = tuple(0.0 if v is None else v for v in (pa, qa, pb, qb))
        self.loads.append(("pat", member, a, b, values, self._axes(axes)))

    def self_weight(self, gx=0.0, gy=-1.0):
        """The members' own weight (the weights of weight()) times the factors gx, gy in X and
        Y (GRAV=)."""
        self.loads.append(("grav", gx, gy))

    def settlement(self, node, dof, value):
        """A prescribed displacement of a held DOF ("x", "y", "rz" or 1, 2, 3): DSP=."""
        self.loads.append(("dsp", node, DOF_NAMES[dof] + 1, value))


class Model(LoadLines):
    """A plane frame (``family="beam"``) or truss (``family="truss"``) model.

    Nodes, members and section types are numbered from 1 in the order they are added.
    ``numbering="element"`` gives the equation numbers of every member's DOFs yourself
    (``equations()``) and loads on equations (``equation_load()``) instead of node codes.
    ``code="PL"`` takes node positions as (angle in degrees, radius). Other keyword
    arguments are (SYSTEM) settings, such as ``IPSOLV=1`` or ``SCGDEF=50.0``.
    """

    def __init__(self, family="beam", memo=(), numbering="node", code="XY", **settings):
        if family not in FAMILIES:
            raise ValueError("family is 'beam' or 'truss', not %r" % (family,))
        if numbering not in ("node", "element"):
            raise ValueError("numbering is 'node' or 'element', not %r" % (numbering,))
        if code not in ("XY", "PL"):
            raise ValueError("code is 'XY' or 'PL', not %r" % (code,))
        self.family = FAMILIES[family]
        self.numbering = numbering
        self.code = code
        self.memo = [memo] if isinstance(memo, str) else list(memo)
        self.settings = {}
        for name, value in settings.items():
            self.setting(name, value)
        self.nodes = []        # (x, y) or, with code "PL", (angle, radius)
        self.members = []      # (node A, node B, section type)
        self.sections = []     # (EA, EI)
        self.dof = []          # (node, code) in file order: the order numbers the equations
        self.equations_of = {}  # element form: member -> its DOFs' equation numbers
        self.loads = []        # load lines in file order: ("node", n, k, v), ("neq", i, v),
                               # ("ele", e, "GBL" or "LCL", (a1, a2, b1, b2)),
                               # ("pnt", e, a, (f1, f2, m), axes), ("pat", e, a, b,
                               # (p_a, q_a, p_b, q_b), axes), ("grav", gx, gy), ("dsp", n, k, v)
        self.releases = []     # (RELEASE): (member, code at A, code at B), codes "NVM" 0/1
        self.springs = []      # (SUPPORT): (node, DOF, stiffness)
        self.skews = []        # (SUPPORT): (node, degrees)
        self.weights = []      # (WEIGHT): (section type, weight per unit length)
        self.cases = []        # (LCASE): the further load cases 2, 3, ... (LoadCase)
        self.combinations = []  # (COMBO): ("LIN", [(factor, case), ...], title) or
                                # ("ENV", [combination, ...], title), numbered from 1
        self.extra_sections = []  # lines of other sections after (LOAD), written as given

    # --- building

    @property
    def _model(self):
        return self

    @property
    def beam(self):
        return self.family == "B2D_LIN"

    def setting(self, name, value):
        """Sets a (SYSTEM) setting such as IPSOLV or SCGDEF."""
        if name not in SETTINGS:
            raise ValueError("%s is no setting of (SYSTEM) the model takes (one of %s)"
                             % (name, ", ".join(SETTINGS)))
        if _integer_setting(name):
            int_word(value)
        self.settings[name] = value

    def node(self, x, y, support=None):
        """Adds a node at (x, y); returns its number. ``support`` as for support()."""
        self.nodes.append((x, y))
        n = len(self.nodes)
        self.dof.append((n, "111" if self.beam else "110"))
        if support is not None:
            self.support(n, support)
        return n

    def section(self, EA, EI=0.0):
        """Adds a cross-section type; returns its number."""
        self.sections.append((EA, EI))
        return len(self.sections)

    def set_section(self, type, EA=None, EI=None):
        """Changes EA and/or EI of section type ``type``."""
        ea, ei = self.sections[type - 1]
        self.sections[type - 1] = (ea if EA is None else EA, ei if EI is None else EI)

    def member(self, a, b, section=1):
        """Adds a member from node a to node b (its local x axis runs from a to b); returns
        its number."""
        for n in (a, b):
            if not 1 <= n <= len(self.nodes):
                raise ValueError("node %r is not in 1 ... %d" % (n, len(self.nodes)))
        if not 1 <= section <= max(len(self.sections), 1):
            raise ValueError("section type %r is not defined" % (section,))
        self.members.append((a, b, section))
        return len(self.members)

    def _code(self, node):
        for i, (n, code) in enumerate(self.dof):
            if n == node:
                return i, code
        raise ValueError("node %r has no (DOF) line" % (node,))

    def support(self, node, kind):
        """Holds a node: ``kind`` a name of SUPPORTS ("fixed", "pinned", "roller_x", ...)
        or a code of (DOF) such as "101" (X free, Y held, rotation free)."""
        code = SUPPORTS.get(kind, kind)
        if not isinstance(code, str) or len(code) != 3 or any(c not in "01ABC" for c in code):
            raise ValueError("a support is one of %s or a three-character code of 0, 1, "
                             "A, B, C, not %r" % (", ".join(SUPPORTS), kind))
        if not self.beam:
            code = code[:2] + "0"
        i, old = self._code(node)
        # Links already set on the node stay where the support leaves the DOF free.
        merged = "".join(o if (o in "ABC" and c == "1") else c for c, o in zip(code, old))
        self.dof[i] = (node, merged)

    def link(self, *slots):
        """Makes DOFs move together: each slot is (node, "x" | "y" | "rz"). Returns the link
        letter (A, B or C; a model has three)."""
        used = {c for _, code in self.dof for c in code if c in "ABC"}
        free = [c for c in "ABC" if c not in used]
        if not free:
            raise ValueError("a model has three links (A, B, C), all are taken")
        letter = free[0]
        for node, dof in slots:
            k = DOF_NAMES[dof]
            i, code = self._code(node)
            self.dof[i] = (node, code[:k] + letter + code[k + 1:])
        return letter

    def hinge(self, a, b):
        """Links X and Y of two nodes at one point (their rotations stay free): a hinge."""
        return self.link((a, "x"), (b, "x")), self.link((a, "y"), (b, "y"))

    def equations(self, member, numbers):
        """Element numbering: the equation numbers of the member's DOFs (0 held)."""
        if self.numbering != "element":
            raise ValueError("equations() is for numbering='element'")
        numbers = [int(n) for n in numbers]
        if len(numbers) != (6 if self.beam else 4):
            raise ValueError("a member has %d DOFs" % (6 if self.beam else 4))
        self.equations_of[member] = numbers

    def weight(self, section, w):
        """The weight per unit length of a section type, for self_weight() ((WEIGHT))."""
        self.weights.append((section, w))

    def release(self, member, a="", b=""):
        """Releases end forces of a member at end A and end B: each a code of three 0/1 for
        N, V, M ("001": a hinge) or the released letters ("M", "NV"). (RELEASE)"""
        def code(c):
            if len(c) == 3 and set(c) <= set("01"):
                return c
            if set(c) <= set("NVM"):
                return "".join("1" if x in c else "0" for x in "NVM")
            raise ValueError("a release is a code such as 001 or letters of N, V, M, not %r" % c)
        self.releases.append((member, code(a), code(b)))

    def spring(self, node, dof, stiffness):
        """A spring to the ground on a node's DOF ("x", "y", "rz" or 1, 2, 3): SPR=."""
        self.springs.append((node, DOF_NAMES[dof] + 1, stiffness))

    def skew(self, node, degrees):
        """Turns a node's supported axes by ``degrees`` (SKEW=): its codes then hold the
        turned X and Y."""
        self.skews.append((node, degrees))

    def case(self, title=""):
        """A further load case (2, 3, ...): returns it, to give its loads as to the model
        (``case.load(...)``, ``case.distributed_load(...)``, ...). (LOAD) is case 1."""
        c = LoadCase(self, len(self.cases) + 2, title)
        self.cases.append(c)
        return c

    def combination(self, terms, title=""):
        """A linear combination of cases: ``terms`` pairs (factor, case number), summed in
        their order. Returns its number (combinations and envelopes count together)."""
        terms = [(f, int(c)) for f, c in terms]
        if not terms:
            raise ValueError("a combination needs at least one term")
        self.combinations.append(("LIN", terms, title))
        return len(self.combinations)

    def envelope(self, combinations, title=""):
        """The envelope of linear combinations (by number); returns its number."""
        combinations = [int(c) for c in combinations]
        for c in combinations:
            if not 1 <= c <= len(self.combinations) or self.combinations[c - 1][0] != "LIN":
                raise ValueError("an envelope lists linear combinations given before it, "
                                 "not %r" % c)
        self.combinations.append(("ENV", combinations, title))
        return len(self.combinations)

    # --- the input text

    def _system_lines(self):
        out = ["ELE_LIB = " + self.family, "CODE    = " + self.code,
               "MENTS   = %d" % len(self.members), "NODES   = %d" % len(self.nodes),
               "NSECTS  = %d" % len(self.sections)]
        if self.numbering == "element":
            out.append("INPNEQ  = 1")
        for name, value in self.settings.items():
            word = int_word(value) if _integer_setting(name) else real_word(value)
            out.append("%-7s = %s" % (name, word))
        return out

    def _load_lines(self, loads):
        out = []
        for load in loads:
            if load[0] == "node":
                _, n, k, v = load
                out.append("NODE= %d : %d : %s" % (n, k, real_word(v)))
            elif load[0] == "neq":
                _, i, v = load
                out.append("NEQ= %d : %s" % (i, real_word(v)))
            elif load[0] == "pnt":
                _, e, a, values, g = load
                out.append("PNT%s= %d : %s : %s" % (g, e, real_word(a),
                                                   " ".join(real_word(v) for v in values)))
            elif load[0] == "pat":
                _, e, a, b, values, g = load
                out.append("PAT%s= %d : %s %s : %s" % (g, e, real_word(a), real_word(b),
                                                      " ".join(real_word(v) for v in values)))
            elif load[0] == "grav":
                out.append("GRAV= %s %s" % (real_word(load[1]), real_word(load[2])))
            elif load[0] == "dsp":
                _, n, k, v = load
                out.append("DSP= %d : %d : %s" % (n, k, real_word(v)))
            else:
                _, e, key, values = load
                w = [real_word(v) for v in values]
                line = "ELE= %d %s : %s" % (e, key, " ".join(w))
                if len(line) <= words.LINE_WIDTH:
                    out.append(line)
                else:
                    # Too long for one line: the ends on lines of their own, which add up to
                    # the same values (each sum adds a zero).
                    out.append("ELE= %d %s : %s %s 0 0" % (e, key, w[0], w[1]))
                    out.append("ELE= %d %s : 0 0 %s %s" % (e, key, w[2], w[3]))
        return out

    def to_input(self):
        """The model as the text of an input file (corvane_inp.txt), lines ending with LF."""
        for i, text in enumerate(self.memo):
            if "\n" in text or "\r" in text or len(text) > 80 or text.startswith("!"):
                raise ValueError("memo line %d must be one line of at most 80 characters, "
                                 "not starting with '!'" % (i + 1))
            if "END      " in text.ljust(80)[:80]:
                raise ValueError("memo line %d would close the memo (END and six blanks)"
                                 % (i + 1))
        lines = ["(MEMO)"] + list(self.memo) + ["END", "(SYSTEM)"] + self._system_lines()
        lines += ["END", "(NODE)"]
        lines += ["NODE= %d : %s %s" % (n, real_word(x), real_word(y))
                  for n, (x, y) in enumerate(self.nodes, 1)]
        lines += ["END", "(ELE)"]
        lines += ["ELE= %d : %d %d : %d" % (e, a, b, t)
                  for e, (a, b, t) in enumerate(self.members, 1)]
        lines += ["END", "(SECTYP)"]
        lines += ["TYP= %d : %s %s" % (t, real_word(ea), real_word(ei))
                  for t, (ea, ei) in enumerate(self.sections, 1)]
        lines += ["END", "(DOF)"]
        if self.numbering == "element":
            for e in range(1, len(self.members) + 1):
                if e not in self.equations_of:
                    raise ValueError("member %d has no equation numbers" % e)
                lines.append("ELE= %d : %s" % (e, " ".join(map(str, self.equations_of[e]))))
        else:
            lines += ["NODE= %d : %s" % (n, code) for n, code in self.dof]
        lines += ["END", "(LOAD)"] + self._load_lines(self.loads) + ["END"]
        if self.releases:
            lines += ["(RELEASE)"] + ["ELE= %d : %s %s" % r for r in self.releases] + ["END"]
        if self.springs or self.skews:
            lines += ["(SUPPORT)"]
            lines += ["SPR= %d : %d : %s" % (n, k, real_word(v)) for n, k, v in self.springs]
            lines += ["SKEW= %d : %s" % (n, real_word(d)) for n, d in self.skews]
            lines += ["END"]
        if self.weights:
            lines += ["(WEIGHT)"] + ["TYP= %d : %s" % (t, real_word(w)) for t, w in self.weights]
            lines += ["END"]
        if self.cases:
            lines.append("(LCASE)")
            for c in self.cases:
                lines.append("CASE= %d" % c.number + (" : " + c.title if c.title else ""))
                lines += self._load_lines(c.loads)
            lines.append("END")
        if self.combinations:
            lines.append("(COMBO)")
            for k, (kind, terms, title) in enumerate(self.combinations, 1):
                if kind == "LIN":
                    body = "  ".join("%s %d" % (real_word(f), c) for f, c in terms)
                else:
                    body = " ".join(str(c) for c in terms)
                lines.append("%s= %d : %s" % (kind, k, body) + (" : " + title if title else ""))
            lines.append("END")
        lines += list(self.extra_sections)
        lines.append("(QUIT)")
        for line in lines:
            if len(line) > words.LINE_WIDTH:
                raise ValueError("the line %r is longer than 80 columns" % (line,))
        return "\n".join(lines) + "\n"

    def input_bytes(self):
        """The input file's bytes (the memo's other characters in Shift-JIS); for a model
        read from a file and not changed since, the file's own bytes."""
        text = self.to_input()
        source = getattr(self, "_source", None)
        if source is not None and source[1] == text:
            return source[0]
        return text.encode("cp932", errors="surrogateescape")

    def write(self, folder):
        """Writes corvane_inp.txt into ``folder``; returns its path."""
        path = os.path.join(folder, "corvane_inp.txt")
        with open(path, "xb") as f:
            f.write(self.input_bytes())
        return path

    # --- solving

    def analysis(self, reorder=False):
        """The model read by corvane in process, to solve again and again (see Analysis)."""
        from .analysis import Analysis
        return Analysis(self, reorder)

    def solve(self, stations=11, reorder=False):
        """Solves the model in process; returns its Results (raises Stopped on a stop)."""
        return self.analysis(reorder).solve(stations)

    # --- reading

    @classmethod
    def from_input(cls, text):
        """The model of an input file's text (str or bytes). corvane's reader reads it
        first, so a file it refuses raises Stopped with the line the program writes."""
        from . import _core
        data = (text.encode("cp932", errors="surrogateescape") if isinstance(text, str)
                else bytes(text))
        _core.Run(data)  # raises the program's own stop for a file it refuses
        original = data
        if data.startswith(b"\xef\xbb\xbf"):  # a UTF-8 byte-order mark is no part of line 1
            data = data[3:]
        m = _parse(data.decode("cp932", errors="surrogateescape"))
        # While the model is as read, it is solved from the file's own bytes: the same bits
        # as its text written again, and the warnings name the file's lines.
        m._source = (original, m.to_input())
        return m

    def __repr__(self):
        return "<corvane.Model %s: %d nodes, %d members, %d section types, %d load lines>" % (
            "beam" if self.beam else "truss", len(self.nodes), len(self.members),
            len(self.sections), len(self.loads))


class LoadCase(LoadLines):
    """A further load case of a model: its number, title and load lines."""

    def __init__(self, model, number, title=""):
        if "END" in title or "!" in title:
            raise ValueError("a case title holds neither END nor '!'")
        self._model = model
        self.number = number
        self.title = title
        self.loads = []

    def __repr__(self):
        return "<corvane.LoadCase %d %r: %d load lines>" % (self.number, self.title,
                                                          len(self.loads))


def read_input(path):
    """The model of an input file (a path to corvane_inp.txt, or a folder holding one)."""
    if os.path.isdir(path):
        path = os.path.join(path, "corvane_inp.txt")
    with open(path, "rb") as f:
        return Model.from_input(f.read())


def _lines(text):
    """The lines as the reader takes them: LF ends a line, a CR before it belongs to the line
    end, a byte-order mark at the start is no part of the first line; comment lines go."""
    parts = text.split("\n")
    if parts and parts[-1] == "":
        parts.pop()
    for raw in parts:
        if raw.endswith("\r"):
            raw = raw[:-1]
        if raw.startswith("!"):
            continue
        yield raw


def _parse(text):
    lines = _lines(text)

    def section(header, end="END"):
        first = next(lines)
        assert header in words.columns(first)
        out = []
        for raw in lines:
            if end in words.columns(raw)[:80]:
                return out
            out.append(raw)
        raise ValueError("the input ends inside " + header)

    first = next(lines)
    assert "(MEMO)" in words.columns(first)
    memo = []
    for raw in lines:
        if "END      " in words.columns(raw):
            break
        memo.append(raw[:80].rstrip(" "))

    system = section("(SYSTEM)")
    m = Model()
    m.memo = memo
    settings = {}
    for raw in system:
        line = words.columns(raw)
        e = line.find("=")
        if "ELE_LIB" in line:
            m.family = line[e + 1:].strip()[:7]
            continue
        if "CODE" in line:
            m.code = "PL" if "PL" in line else "XY"
            continue
        name = line[:e].lstrip(" ")[:6].rstrip(" ")
        word, _ = words.word_from(line, e + 1)
        settings[name] = word
    from . import _core
    for name, word in settings.items():
        if name == "INPNEQ":
            m.numbering = "element" if _core.read_int(word) == 1 else "node"
        elif name in SETTINGS:
            m.settings[name] = (_core.read_int(word) if _integer_setting(name)
                                else Real(_core.read_real(word), word))

    def real(word):
        return Real(_core.read_real(word), word)

    nodes = {}
    for raw in section("(NODE)"):
        line = words.columns(raw)
        n, _ = words.field_after(line, "=")
        x, end = words.field_after(line, ":")
        y, _ = words.word_from(line, end)
        nodes[_core.read_int(n)] = (real(x), real(y))
    m.nodes = [nodes[n] for n in sorted(nodes)]

    members = {}
    for raw in section("(ELE)"):
        line = words.columns(raw)
        e, _ = words.field_after(line, "=")
        a, end = words.field_after(line, ":")
        b, end = words.word_from(line, end)
        t, _ = words.field_after(words.blank_through(line, end), ":")
        members[_core.read_int(e)] = (_core.read_int(a), _core.read_int(b), _core.read_int(t))
    m.members = [members[e] for e in sorted(members)]

    sections = {}
    for raw in section("(SECTYP)"):
        line = words.columns(raw)
        t, _ = words.field_after(line, "=")
        ea, end = words.field_after(line, ":")
        ei, _ = words.word_from(line, end)
        sections[_core.read_int(t)] = (real(ea), real(ei))
    m.sections = [sections[t] for t in sorted(sections)]

    m.dof = []
    for raw in section("(DOF)"):
        line = words.columns(raw)
        first, _ = words.field_after(line, "=")
        if m.numbering == "element":
            end = line.find(":") + 1
            numbers = []
            for _ in range(6 if m.beam else 4):
                w, end = words.word_from(line, end)
                numbers.append(_core.read_int(w))
            m.equations_of[_core.read_int(first)] = numbers
        else:
            code, _ = words.field_after(line, ":")
            m.dof.append((_core.read_int(first), code))

    def reals(line, end, count):
        out = []
        for _ in range(count):
            w, end = words.word_from(line, end)
            out.append(real(w))
        return tuple(out)

    def load_line(line, target):
        key = keyword(line)
        plain = "ELE" in line or "NODE" in line or "NEQ" in line
        if not plain and key in ("PNT=", "PNTG="):
            e, _ = words.field_after(line, "=")
            a, end = words.field_after(line, ":")
            rest = words.blank_through(line, end)
            target.append(("pnt", _core.read_int(e), real(a),
                            reals(rest, rest.find(":") + 1, 3), "G" if key == "PNTG=" else ""))
        elif not plain and key in ("PAT=", "PATG="):
            e, _ = words.field_after(line, "=")
            a, end = words.field_after(line, ":")
            b, end = words.word_from(line, end)
            rest = words.blank_through(line, end)
            target.append(("pat", _core.read_int(e), real(a), real(b),
                            reals(rest, rest.find(":") + 1, 4), "G" if key == "PATG=" else ""))
        elif not plain and key == "GRAV=":
            gx, end = words.field_after(line, "=")
            gy, _ = words.word_from(line, end)
            target.append(("grav", real(gx), real(gy)))
        elif not plain and key == "DSP=":
            n, _ = words.field_after(line, "=")
            k, end = words.field_after(line, ":")
            v, _ = words.field_after(words.blank_through(line, end), ":")
            target.append(("dsp", _core.read_int(n), _core.read_int(k), real(v)))
        elif "ELE" in line:
            key = "GBL" if "GBL" in line else "LCL"
            e, _ = words.field_after(line, "=")
            end = line.find(":") + 1
            values = []
            for _ in range(4):
                w, end = words.word_from(line, end)
                values.append(real(w))
            target.append(("ele", _core.read_int(e), key, tuple(values)))
        elif "NEQ" in line:
            i, _ = words.field_after(line, "=")
            v, _ = words.field_after(line, ":")
            target.append(("neq", _core.read_int(i), real(v)))
        else:
            n, _ = words.field_after(line, "=")
            k, end = words.field_after(line, ":")
            v, _ = words.field_after(words.blank_through(line, end), ":")
            target.append(("node", _core.read_int(n), _core.read_int(k), real(v)))

    for raw in section("(LOAD)"):
        load_line(words.columns(raw), m.loads)

    # The sections after (LOAD) that the model holds, and any other up to (QUIT) as written.
    for raw in lines:
        line = words.columns(raw)
        if "(QUIT)" in line:
            break
        header = next((h for h in ("(RELEASE)", "(SUPPORT)", "(WEIGHT)", "(LCASE)", "(COMBO)")
                       if h in line), None)
        if header is None:
            m.extra_sections.append(raw)
            continue
        for body in lines:
            body = words.columns(body)
            if header in ("(LCASE)", "(COMBO)"):
                if body.split()[:1] == ["END"]:  # a line whose first word is END
                    break
                if header == "(LCASE)":
                    if keyword(body) == "CASE=":
                        c = LoadCase.__new__(LoadCase)
                        c._model, c.loads = m, []
                        n, _ = words.field_after(body, "=")
                        c.number = _core.read_int(n)
                        c.title = body[body.find(":") + 1:].strip() if ":" in body else ""
                        m.cases.append(c)
                    else:
                        load_line(body, m.cases[-1].loads)
                    continue
                kind = keyword(body)[:-1]
                first = body.find(":")
                second = body.find(":", first + 1)
                inner = body[first + 1:second if second >= 0 else len(body)].split()
                title = body[second + 1:].strip() if second >= 0 else ""
                if kind == "LIN":
                    terms = [(real(inner[i]), _core.read_int(inner[i + 1]))
                             for i in range(0, len(inner), 2)]
                else:
                    terms = [_core.read_int(w) for w in inner]
                m.combinations.append((kind, terms, title))
                continue
            if "END" in body:
                break
            n, _ = words.field_after(body, "=")
            if header == "(RELEASE)":
                a, end = words.field_after(body, ":")
                b, _ = words.word_from(body, end)
                m.releases.append((_core.read_int(n), a, b))
            elif header == "(WEIGHT)":
                w, _ = words.field_after(body, ":")
                m.weights.append((_core.read_int(n), real(w)))
            elif keyword(body) == "SPR=":
                k, end = words.field_after(body, ":")
                v, _ = words.field_after(words.blank_through(body, end), ":")
                m.springs.append((_core.read_int(n), _core.read_int(k), real(v)))
            else:
                d, _ = words.field_after(body, ":")
                m.skews.append((_core.read_int(n), real(d)))
    return m


def keyword(line):
    """The first word of a line up to its "=" ("PNT="), or "" when it has none there."""
    text = line.lstrip(" ")
    i = 0
    while i < len(text) and text[i] not in " =":
        i += 1
    rest = text[i:].lstrip(" ")
    return text[:i] + "=" if rest.startswith("=") else ""
