#!/usr/bin/env python3
"""Writes the input file of a regular plane model for the benchmark.

  make_model.py frame B S [file]   a building frame of B bays and S storeys (beams B2D_LIN)
  make_model.py truss B S [file]   a braced truss of B panels and S storeys (bars T2D_LIN)
  make_model.py springs B S [file] the same truss for the peer program of the benchmark: the
                                   input of a general finite-element program (calculix-ccx),
                                   each bar a two-node axial spring of stiffness EA/L

  --numbering=rows       (frame and truss, anywhere on the line) the nodes numbered floor by
                         floor (the default); =random: the same structure with its nodes
                         numbered in a random order; =shuffled: numbered floor by floor, but
                         shuffled within every run of two floors, as a drawing program exports
                         them; --seed=N the seed of the random order (default 1)

  --cases=K              (frame, rows numbering) also K further load cases of varied loads
                         (wind from either side, live load on alternate bays, snow on the
                         roof, point loads at midspan), 2K combinations and two envelopes

Bays are 6.0 wide and storeys 3.5 high; the base is held (fixed for the frame, pinned for the
truss). The nodes are numbered floor by floor from the base, left to right, as a user writes
them; the elements storey by storey: first the columns, then the beams (and the diagonals) of
the floor above. Frame loads: a uniform downward load on every beam (GBL) and a horizontal
load at every top node. Truss loads: a downward load at every node above the base and a
horizontal load at every top node. Without a file the input goes to standard output.
With another numbering, the (NODE) and (DOF) lines are written in the order of the new node
numbers, so the equations follow them, and every element and load names the new numbers.
"""
import random
import sys

BAY = 6.0
STOREY = 3.5


def node(b, floor, bay):
    return floor * (b + 1) + bay + 1


def storeys(b, s, braced):
    """The members storey by storey: columns, then beams (and diagonals) of the floor above."""
    members = []  # (node A, node B, section type)
    for floor in range(1, s + 1):
        for bay in range(b + 1):
            members.append((node(b, floor - 1, bay), node(b, floor, bay), 1))
        for bay in range(b):
            members.append((node(b, floor, bay), node(b, floor, bay + 1), 1 if braced else 2))
            if braced:
                members.append((node(b, floor - 1, bay), node(b, floor, bay + 1), 2))
    return members


def model(title, lib, b, s, members, sections, held, free, loads):
    nodes = (b + 1) * (s + 1)
    out = ["(MEMO)", f"benchmark: {title}", "END",
           "(SYSTEM)", f"ELE_LIB = {lib}", f"MENTS = {len(members)}", f"NODES = {nodes}",
           f"NSECTS = {len(sections)}", "END", "(NODE)"]
    out += coordinates(b, s)
    out += ["END", "(ELE)"]
    out += [f"ELE= {e} : {a} {c} : {t}" for e, (a, c, t) in enumerate(members, 1)]
    out += ["END", "(SECTYP)"]
    out += [f"TYP= {t} : {ea} {ei}" for t, (ea, ei) in enumerate(sections, 1)]
    out += ["END", "(DOF)"]
    out += [f"NODE= {n} : {held if n <= b + 1 else free}" for n in range(1, nodes + 1)]
    out += ["END", "(LOAD)"] + loads + ["END", "(QUIT)"]
    return out


def frame(b, s):
    members = storeys(b, s, braced=False)
    loads = [f"NODE= {node(b, s, bay)} : 1 : 10.0" for bay in range(b + 1)]
    loads += [f"ELE= {e} GBL : 0.0 -25.0 0.0 -25.0"
              for e, (a, c, t) in enumerate(members, 1) if t == 2]
    return model(f"plane frame of {b} bays and {s} storeys", "B2D_LIN", b, s, members,
                 [("4.2E6", "1.1E5"), ("3.0E6", "2.4E5")], "000", "111", loads)


def frame_cases(b, s, k):
    """K further load cases of the frame, of varied loads, 2K linear combinations and two
    envelopes of K combinations each: the (LCASE) and (COMBO) sections."""
    members = storeys(b, s, braced=False)
    beams = [(e, a, c) for e, (a, c, t) in enumerate(members, 1) if t == 2]
    bay_of = {e: (a - 1) % (b + 1) for e, a, c in beams}
    out = ["(LCASE)"]
    for case in range(2, k + 2):
        kind = (case - 2) % 5
        if kind == 0:  # wind from the left: a horizontal load at every floor's left node
            out.append(f"CASE= {case} : wind from the left, {case}")
            out += [f"NODE= {node(b, f, 0)} : 1 : {2.0 + case}" for f in range(1, s + 1)]
        elif kind == 1:  # wind from the right
            out.append(f"CASE= {case} : wind from the right, {case}")
            out += [f"NODE= {node(b, f, b)} : 1 : {-2.0 - case}" for f in range(1, s + 1)]
        elif kind == 2:  # live load on every other bay
            out.append(f"CASE= {case} : live load on alternate bays, {case}")
            out += [f"ELE= {e} GBL : 0.0 -{5.0 + case} 0.0 -{5.0 + case}"
                    for e, a, c in beams if (bay_of[e] + case) % 2 == 0]
        elif kind == 3:  # snow on the roof, rising across the bay
            out.append(f"CASE= {case} : snow on the roof, {case}")
            out += [f"ELE= {e} GBL : 0.0 -{1.0 + case} 0.0 -{2.0 + case}"
                    for e, a, c in beams if a > node(b, s, 0) - 1]
        else:  # a point load at midspan of every beam of one floor in two
            out.append(f"CASE= {case} : point loads at midspan, {case}")
            out += [f"PNT= {e} : 3.0 : 0.0 -{10.0 + case} 0.0"
                    for e, a, c in beams if ((a - 1) // (b + 1)) % 2 == 0]
    out += ["END", "(COMBO)"]
    for c in range(1, 2 * k + 1):
        lead = 2 + (c - 1) % k
        terms = f"1.35 1  1.5 {lead}"
        if c > k:
            terms += f"  1.05 {2 + c % k}" if 2 + c % k != lead else ""
        out.append(f"LIN= {c} : {terms} : leading case {lead}")
    out.append(f"ENV= {2 * k + 1} : " + " ".join(str(c) for c in range(1, k + 1)) + " : first set")
    out.append(f"ENV= {2 * k + 2} : " + " ".join(str(c) for c in range(k + 1, 2 * k + 1)) +
               " : second set")
    out.append("END")
    return out


TRUSS_EA = ["2.0E6", "8.0E5"]  # columns and beams, diagonals


def truss_loads(b, s):
    """(node, direction, value): down at every node above the base, sideways at the top."""
    nodes = (b + 1) * (s + 1)
    return ([(n, 2, "-15.0") for n in range(b + 2, nodes + 1)] +
            [(node(b, s, bay), 1, "10.0") for bay in range(b + 1)])


def truss(b, s):
    members = storeys(b, s, braced=True)
    loads = [f"NODE= {n} : {d} : {v}" for n, d, v in truss_loads(b, s)]
    return model(f"braced truss of {b} panels and {s} storeys", "T2D_LIN", b, s, members,
                 [(ea, "0.0") for ea in TRUSS_EA], "000", "110", loads)


def springs(b, s):
    """The truss as the peer's input: nodes in the plane z = 0, the out-of-plane translation
    held everywhere, the base held, one spring a bar with the stiffness EA/L of the bar
    (grouped by stiffness, one set a group), the same loads, a static step that writes the
    displacements of all nodes and the forces of all springs."""
    def xy(n):
        return BAY * ((n - 1) % (b + 1)), STOREY * ((n - 1) // (b + 1))

    nodes = (b + 1) * (s + 1)
    out = ["*HEADING", f"braced truss of {b} panels and {s} storeys as axial springs", "*NODE"]
    out += [f"{n}, {xy(n)[0]:.1f}, {xy(n)[1]:.1f}, 0.0" for n in range(1, nodes + 1)]
    groups = {}  # stiffness -> [(element, node A, node B)]
    for e, (a, c, t) in enumerate(storeys(b, s, braced=True), 1):
        (xa, ya), (xc, yc) = xy(a), xy(c)
        k = float(TRUSS_EA[t - 1]) / ((xc - xa) ** 2 + (yc - ya) ** 2) ** 0.5
        groups.setdefault(repr(k), []).append((e, a, c))
    for g, (k, elements) in enumerate(groups.items(), 1):
        out.append(f"*ELEMENT, TYPE=SPRINGA, ELSET=S{g}")
        out += [f"{e}, {a}, {c}" for e, a, c in elements]
    for g, k in enumerate(groups, 1):
        out += [f"*SPRING, ELSET=S{g}", "", k]
    out.append("*BOUNDARY")
    out += [f"{n}, 1, 3" if n <= b + 1 else f"{n}, 3, 3" for n in range(1, nodes + 1)]
    out += ["*STEP", "*STATIC", "*CLOAD"]
    out += [f"{n}, {d}, {v}" for n, d, v in truss_loads(b, s)]
    out += ["*NODE FILE", "U", "*EL FILE", "S", "*END STEP"]
    return out


def coordinates(b, s):
    return [f"NODE= {node(b, floor, bay)} : {BAY * bay:.1f} {STOREY * floor:.1f}"
            for floor in range(s + 1) for bay in range(b + 1)]


def numbering(kind, b, s, seed):
    """The new number of every node (index: the floor-by-floor number - 1)."""
    nodes = (b + 1) * (s + 1)
    rng = random.Random(seed)
    new = list(range(1, nodes + 1))
    if kind == "random":
        rng.shuffle(new)
    elif kind == "shuffled":
        run = 2 * (b + 1)
        for first in range(0, nodes, run):
            part = new[first:first + run]
            rng.shuffle(part)
            new[first:first + run] = part
    elif kind != "rows":
        raise ValueError(kind)
    return new


def renumbered(lines, new):
    """The input `lines` with node n named new[n - 1], the (NODE) and (DOF) lines sorted by
    the new numbers."""
    out = []
    section = None
    block = []
    for line in lines:
        if line.startswith("("):
            section = line
            out.append(line)
            continue
        if line == "END" and section in ("(NODE)", "(DOF)"):
            out += [text for _, text in sorted(block)]
            block = []
        if section in ("(NODE)", "(DOF)") and line.startswith("NODE="):
            head, rest = line.split(":", 1)
            n = new[int(head.split("=")[1]) - 1]
            block.append((n, f"NODE= {n} :{rest}"))
            continue
        if section == "(ELE)" and line.startswith("ELE="):
            head, ends, sect = line.split(":")
            a, c = (new[int(x) - 1] for x in ends.split())
            line = f"{head}: {a} {c} :{sect}"
        elif section == "(LOAD)" and line.startswith("NODE="):
            head, rest = line.split(":", 1)
            line = f"NODE= {new[int(head.split('=')[1]) - 1]} :{rest}"
        out.append(line)
    return out


def main(argv):
    writers = {"frame": frame, "truss": truss, "springs": springs}
    options = {"--numbering": "rows", "--seed": "1", "--cases": "0"}
    words = []
    for a in argv[1:]:
        name, _, value = a.partition("=")
        if name in options and value:
            options[name] = value
        else:
            words.append(a)
    if (len(words) not in (3, 4) or words[0] not in writers or
            options["--numbering"] not in ("rows", "random", "shuffled") or
            (words[0] == "springs" and options["--numbering"] != "rows") or
            (options["--cases"] != "0" and (words[0] != "frame" or options["--numbering"] != "rows"))):
        sys.stderr.write(__doc__)
        return 2
    b, s = int(words[1]), int(words[2])
    lines = writers[words[0]](b, s)
    if options["--cases"] != "0":
        lines = lines[:-1] + frame_cases(b, s, int(options["--cases"])) + lines[-1:]
    if options["--numbering"] != "rows":
        lines = renumbered(lines, numbering(options["--numbering"], b, s, int(options["--seed"])))
    argv = [argv[0]] + words
    text = "\n".join(lines) + "\n"
    if len(argv) == 5:
        with open(argv[4], "w", newline="\n") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
