# A plane frame and truss solver of its own (numpy), to check the program's results against.
#
# It shares nothing with the program but the input's meaning. The unknowns are every node slot
# (in the node's own axes: global, or turned at a skewed node) and one slip for every released
# end force: the member end's displacement in that direction is the node's plus the slip, and
# the slip is held by nothing else, so the released force comes out zero by equilibrium (no
# condensation formula). Loads along members become nodal loads by Gauss quadrature of the
# Hermite shape functions (point loads by their values and slopes at the point), prescribed
# displacements enter by partitioning, springs on the diagonal, combinations by solving the
# factored loads themselves.
import numpy as np

GAUSS_X, GAUSS_W = np.polynomial.legendre.leggauss(8)


def shape(L, x):
    """Axial (2) and transverse (4) shape functions and the slopes of the transverse ones."""
    s = np.asarray(x, dtype=float) / L
    ax = np.array([1 - s, s])
    tr = np.array([1 - 3 * s**2 + 2 * s**3, L * (s - 2 * s**2 + s**3), 3 * s**2 - 2 * s**3, L * (-s**2 + s**3)])
    sl = np.array([(-6 * s + 6 * s**2) / L, 1 - 4 * s + 3 * s**2, (6 * s - 6 * s**2) / L, -2 * s + 3 * s**2])
    return ax, tr, sl


def local_nodal(L, x, p, q, m=None):
    """Work-equivalent local nodal loads [u1 v1 r1 u2 v2 r2] of forces p (along), q (across) and
    moments m acting at the points x (arrays), weights already in p, q, m."""
    ax, tr, sl = shape(L, x)
    r = np.zeros(6)
    r[[0, 3]] = ax @ p
    r[[1, 2, 4, 5]] = tr @ q
    if m is not None:
        r[[1, 2, 4, 5]] += sl @ m
    return r


def quad_points(a, b):
    h = (b - a) / 2.0
    return a + h * (GAUSS_X + 1), h * GAUSS_W


class Geometry:
    def __init__(self, model, e):
        a, b, t = model['elements'][e]
        xa, ya = model['nodes'][a - 1]
        xb, yb = model['nodes'][b - 1]
        self.L = float(np.hypot(xb - xa, yb - ya))
        self.c = (xb - xa) / self.L
        self.s = (yb - ya) / self.L
        self.EA, self.EI = model['sections'][t - 1]
        self.nodes = (a, b)
        self.type = t

    def to_local(self, gx, gy):
        return gx * self.c + gy * self.s, -gx * self.s + gy * self.c


def member_pieces(model, g, e, loads):
    """The loads on member e as point forces [(x, p, q, m)] and linear pieces [(a, b, fn)] with fn(x)
    giving the local (p, q) per unit of the member's length."""
    points, pieces = [], []
    L = g.L
    for ld in loads:
        kind = ld[0]
        if kind in ('gbl', 'lcl', 'pat', 'patg') and ld[1] == e:
            if kind in ('gbl', 'lcl'):
                a, b, (pa, qa, pb, qb) = 0.0, L, ld[2:6]
            else:
                a, b, (pa, qa, pb, qb) = ld[2], ld[3], ld[4:8]
            glob = kind in ('gbl', 'patg')

            def fn(x, a=a, b=b, pa=pa, qa=qa, pb=pb, qb=qb, glob=glob):
                t = (x - a) / (b - a)
                P = pa + (pb - pa) * t
                Q = qa + (qb - qa) * t
                if glob:  # per unit of the projections: X on the Y axis, Y on the X axis
                    return g.to_local(P * abs(g.s), Q * abs(g.c))
                return P, Q
            if b > a:
                pieces.append((a, b, fn))
        elif kind in ('pnt', 'pntg') and ld[1] == e:
            a, fx, fy, m = ld[2:6]
            p, q = g.to_local(fx, fy) if kind == 'pntg' else (fx, fy)
            points.append((a, p, q, m))
        elif kind == 'grav' and model['family'] == 'B':
            w = model['weights'][g.type]
            gx, gy = ld[1] * w, ld[2] * w
            p, q = g.to_local(gx, gy)
            pieces.append((0.0, L, lambda x, p=p, q=q: (p + 0 * x, q + 0 * x)))
    return points, pieces


def element_equivalent(g, points, pieces):
    r = np.zeros(6)
    for a, b, fn in pieces:
        x, w = quad_points(a, b)
        p, q = fn(x)
        r += local_nodal(g.L, x, p * w, q * w)
    for a, p, q, m in points:
        r += local_nodal(g.L, np.array([a]), np.array([p]), np.array([q]), np.array([m]))
    return r


def local_stiffness(g, family):
    L, EA, EI = g.L, g.EA, g.EI
    k = np.zeros((6, 6))
    k[np.ix_([0, 3], [0, 3])] = EA / L * np.array([[1, -1], [-1, 1]])
    if family == 'B':
        b = EI / L**3 * np.array([[12, 6 * L, -12, 6 * L], [6 * L, 4 * L * L, -6 * L, 2 * L * L],
                                  [-12, -6 * L, 12, -6 * L], [6 * L, 2 * L * L, -6 * L, 4 * L * L]])
        k[np.ix_([1, 2, 4, 5], [1, 2, 4, 5])] = b
    return k


def rotation(c, s):
    r = np.zeros((6, 6))
    for o in (0, 3):
        r[o:o + 3, o:o + 3] = [[c, s, 0], [-s, c, 0], [0, 0, 1]]
    return r


def skew_matrix(model, n):
    deg = model.get('skews', {}).get(n)
    if deg is None:
        return np.eye(3)
    t = np.radians(deg)
    c, s = np.cos(t), np.sin(t)
    return np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]])  # turned slots -> global


class Solver:
    """Assembles once; solve(loads) for any list of loads (a case, or a factored combination)."""

    def __init__(self, model):
        self.m = model
        nn = len(model['nodes'])
        self.geo = [Geometry(model, e) for e in range(len(model['elements']))]
        slips = []
        for e in range(len(model['elements'])):
            code = model.get('releases', {}).get(e + 1)
            if code:
                for i, ch in enumerate(code):
                    if ch == '1':
                        slips.append((e, i))
        self.n = 3 * nn + len(slips)
        self.slips = slips
        # gather matrices: unknowns -> element local displacements
        self.G = []
        for e, g in enumerate(self.geo):
            S = np.zeros((6, self.n))
            for end, node in enumerate(g.nodes):
                S[3 * end:3 * end + 3, 3 * (node - 1):3 * node] = skew_matrix(model, node)
            G = rotation(g.c, g.s) @ S
            for j, (ee, i) in enumerate(slips):
                if ee == e:
                    G[i, 3 * nn + j] += 1.0
            self.G.append(G)
        self.k = [local_stiffness(g, model['family']) for g in self.geo]
        K = np.zeros((self.n, self.n))
        for G, k in zip(self.G, self.k):
            K += G.T @ k @ G
        self.K = K
        self.spring = np.zeros(self.n)
        for n, slot, kk in model.get('springs', []):
            self.spring[3 * (n - 1) + slot - 1] += kk
        # equations: node codes (letters shared), slips each its own
        eq = -np.ones(self.n, dtype=int)
        letters = {}
        neq = 0
        for n, code in enumerate(model['codes']):
            for i, ch in enumerate(code):
                if ch == '1':
                    eq[3 * n + i] = neq; neq += 1
                elif ch in 'ABC':
                    if ch not in letters:
                        letters[ch] = neq; neq += 1
                    eq[3 * n + i] = letters[ch]
        for j in range(len(slips)):
            eq[3 * nn + j] = neq; neq += 1
        self.eq, self.neq = eq, neq
        T = np.zeros((self.n, neq))
        for i, q in enumerate(eq):
            if q >= 0:
                T[i, q] = 1.0
        self.T = T
        Ks = K + np.diag(self.spring)
        self.Keq = T.T @ Ks @ T
        self.restrained = eq < 0
        self.restrained[3 * nn:] = False

    def condition(self):
        return np.linalg.cond(self.Keq)

    def load_vector(self, loads):
        """Slot loads (equivalent loads of the members plus nodal loads, all slots), the local
        equivalent loads of every member, and the prescribed displacements."""
        m = self.m
        r = np.zeros(self.n)
        req = np.zeros(self.neq)
        rloc = []
        for e, g in enumerate(self.geo):
            pts, pcs = member_pieces(m, g, e + 1, loads)
            re = element_equivalent(g, pts, pcs) if m['family'] == 'B' else np.zeros(6)
            rloc.append(re)
            r += self.G[e].T @ re
        up = np.zeros(self.n)
        nodal = np.zeros(3 * len(m['nodes']))  # global, as given (for equilibrium)
        for ld in loads:
            if ld[0] == 'node':
                nodal[3 * (ld[1] - 1) + ld[2] - 1] += ld[3]
            elif ld[0] == 'neq':
                req[ld[1] - 1] += ld[2]
            elif ld[0] == 'dsp':
                up[3 * (ld[1] - 1) + ld[2] - 1] += ld[3]
            elif ld[0] == 'grav' and m['family'] == 'T':
                for g in self.geo:
                    w = m['weights'][g.type] * g.L / 2
                    for node in g.nodes:
                        nodal[3 * (node - 1)] += w * ld[1]
                        nodal[3 * (node - 1) + 1] += w * ld[2]
        for n in range(len(m['nodes'])):
            r[3 * n:3 * n + 3] += skew_matrix(m, n + 1).T @ nodal[3 * n:3 * n + 3]
        return r, req, rloc, up

    def solve(self, loads):
        r, req, rloc, up = self.load_vector(loads)
        Ks = self.K + np.diag(self.spring)
        rhs = self.T.T @ (r - Ks @ up) + req
        q = np.linalg.solve(self.Keq, rhs)
        u = self.T @ q + up
        react = self.K @ u - r  # what the supports must add, every slot
        react[~self.restrained] = 0.0
        react -= self.spring * u
        nn = len(self.m['nodes'])
        disp = np.zeros(3 * nn)
        rglob = np.zeros(3 * nn)
        for n in range(nn):
            S = skew_matrix(self.m, n + 1)
            disp[3 * n:3 * n + 3] = S @ u[3 * n:3 * n + 3]
            rglob[3 * n:3 * n + 3] = S @ react[3 * n:3 * n + 3]
        ends_local, ends_global, member_u = [], [], []
        for e, g in enumerate(self.geo):
            member_u.append(self.G[e] @ u)  # the member's own end displacements, slips included
            f = self.k[e] @ member_u[-1] - rloc[e]
            ends_local.append(f)
            ends_global.append(rotation(g.c, g.s).T @ f)
        return {'u': disp, 'slot_u': u[:3 * nn], 'reaction': rglob, 'slot_reaction': react[:3 * nn],
                'local': ends_local, 'global': ends_global, 'member_u': member_u, 'loads': loads}


def factored(cases, terms):
    """The loads of a linear combination: every load line of the cases with its values times the
    factor (prescribed displacements too)."""
    out = []
    for f, k in terms:
        for ld in cases[k - 1]:
            kind = ld[0]
            if kind == 'node':
                out.append((kind, ld[1], ld[2], f * ld[3]))
            elif kind == 'neq':
                out.append((kind, ld[1], f * ld[2]))
            elif kind == 'dsp':
                out.append((kind, ld[1], ld[2], f * ld[3]))
            elif kind in ('gbl', 'lcl'):
                out.append((kind, ld[1]) + tuple(f * v for v in ld[2:6]))
            elif kind in ('pnt', 'pntg'):
                out.append((kind, ld[1], ld[2]) + tuple(f * v for v in ld[3:6]))
            elif kind in ('pat', 'patg'):
                out.append((kind, ld[1], ld[2], ld[3]) + tuple(f * v for v in ld[4:8]))
            elif kind == 'grav':
                out.append((kind, f * ld[1], f * ld[2]))
    return out


def internal_forces(model, g, e, loads, f_local):
    """N, V, M by statics from the end forces at A (own quadrature): a function of the points x
    (an array) and of whether a point load standing exactly at x counts."""
    pts, pcs = member_pieces(model, g, e, loads)

    def at(x, include_at=True):
        x = np.asarray(x, dtype=float)
        N = -f_local[0] + 0 * x; V = f_local[1] + 0 * x; M = -f_local[2] + f_local[1] * x
        for a, b, fn in pcs:
            hi = np.clip(x, a, b)
            h = (hi - a) / 2.0
            s = a + h[:, None] * (GAUSS_X[None, :] + 1)
            w = h[:, None] * GAUSS_W[None, :]
            p, q = fn(s)
            N = N - np.sum(w * p, axis=1); V = V + np.sum(w * q, axis=1)
            M = M + np.sum(w * (x[:, None] - s) * q, axis=1)
        for a, p, q, m in pts:
            on = (a < x) | ((a == x) & include_at)
            N = N - on * p; V = V + on * q; M = M + on * (q * (x - a) - m)
        return N, V, M
    return at, sorted({a for a, *_ in pts} | {v for a, b, _ in pcs for v in (a, b)})


def deflection(g, at, breaks, x):
    """The deflection across the member relative to its chord at x: w'' = M/EI, w(0) = w(L) = 0,
    by the Green's function of the chord, integrated piece by piece between the load breaks."""
    L = g.L
    cuts = sorted({0.0, L, x} | {b for b in breaks if 0 < b < L})
    total = 0.0
    for a, b in zip(cuts[:-1], cuts[1:]):
        if b <= a:
            continue
        s, w = quad_points(a, b)
        M = at(s)[2]
        G = np.where(s <= x, s * (L - x) / L, x * (L - s) / L)
        total -= np.sum(w * G * M)
    return total / g.EI


def extremes(g, at, breaks):
    """The largest and smallest N, V and M along a member and where: at its ends, on both sides
    of every load break, and where the slope changes sign between them (found by sampling each
    piece at 1025 points and zooming in on the bracket), from the statics function `at`."""
    L = g.L
    cuts = sorted({0.0, L} | {b for b in breaks if 0 < b < L})
    cand = {0: [], 1: [], 2: []}
    for lo, hi in zip(cuts[:-1], cuts[1:]):
        # evenly, and ever closer to both ends, where an extreme may hide in a sliver
        near = (hi - lo) * np.logspace(-13, -3, 21)
        inner = np.unique(np.concatenate([np.linspace(lo, hi, 1025)[1:-1], lo + near, hi - near]))
        vals = at(inner)
        for q in range(3):
            v = vals[q]
            cand[q] += [(v[0], lo), (v[-1], hi)]
            d = np.diff(v)
            d[np.abs(d) <= 1e-13 * (np.abs(v).max() + 1e-300)] = 0.0  # rounding is no slope
            for i in np.nonzero(d[:-1] * d[1:] < 0)[0] + 1:  # an extreme in inner[i-1 .. i+1]
                a, b = inner[i - 1], inner[i + 1]
                for _ in range(4):  # zoom in on the bracket, 64 points at a time
                    zs = np.linspace(a, b, 65)
                    zv = at(zs)[q]
                    k = int(np.argmax(zv) if d[i - 1] > 0 else np.argmin(zv))
                    a, b = zs[max(k - 1, 0)], zs[min(k + 1, 64)]
                x = (a + b) / 2
                cand[q].append((at(np.array([x]))[q][0], x))
    # the stations at the ends also hold the end forces themselves (before a point load at A,
    # after one at B), and the sides of every point load inside
    for x, side in [(0.0, False), (L, True)] + [(b, f) for b in cuts[1:-1] for f in (False, True)]:
        v = at(np.array([x]), side)
        for q in range(3):
            cand[q].append((v[q][0], x))
    return {name: (max(c)[0], min(c)[0]) for name, c in zip(('N', 'V', 'M'), (cand[0], cand[1], cand[2]))}
