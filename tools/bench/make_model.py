#!/usr/bin/env python3
"""Writes the input file of a regular plane model for the benchmark.

  make_model.py frame B S [file]   a building frame of B bays and S storeys (beams B2D_LIN)
  make_model.py truss B S [file]   a braced truss of B panels and S storeys (bars T2D_LIN)

Bays are 6.0 wide and storeys 3.5 high; the base is held (fixed for the frame, pinned for the
truss). The nodes are numbered floor by floor from the base, left to right, as a user writes
them; the elements storey by storey: first the columns, then the beams (and the diagonals) of
the floor above. Frame loads: a uniform downward load on every beam (GBL) and a horizontal
load at every top node. Truss loads: a downward load at every node above the base and a
horizontal load at every top node. Without a file the input goes to standard output.
"""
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


def truss(b, s):
    members = storeys(b, s, braced=True)
    nodes = (b + 1) * (s + 1)
    loads = [f"NODE= {n} : 2 : -15.0" for n in range(b + 2, nodes + 1)]
    loads += [f"NODE= {node(b, s, bay)} : 1 : 10.0" for bay in range(b + 1)]
    return model(f"braced truss of {b} panels and {s} storeys", "T2D_LIN", b, s, members,
                 [("2.0E6", "0.0"), ("8.0E5", "0.0")], "000", "110", loads)


def coordinates(b, s):
    return [f"NODE= {node(b, floor, bay)} : {BAY * bay:.1f} {STOREY * floor:.1f}"
            for floor in range(s + 1) for bay in range(b + 1)]


def main(argv):
    if len(argv) not in (4, 5) or argv[1] not in ("frame", "truss"):
        sys.stderr.write(__doc__)
        return 2
    b, s = int(argv[2]), int(argv[3])
    lines = (frame if argv[1] == "frame" else truss)(b, s)
    text = "\n".join(lines) + "\n"
    if len(argv) == 5:
        with open(argv[4], "w", newline="\n") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
