# Generated models through corvane --results and through the solver of independent_solver.py:
# displacements, reactions, end forces, stations (N, V, M, deflection), every case, combination
# and envelope must agree to a small fraction of the structure's own scale.
#
#   compare_independent.py CORVANE [--models N] [--seed S] [--keep DIR] [--only SEED]
import argparse, csv, json, os, subprocess, sys, tempfile, shutil
from concurrent.futures import ThreadPoolExecutor
try:
    import numpy as np
except ImportError:
    print('numpy is not installed for this Python (Debian: python3-numpy)', file=sys.stderr)
    sys.exit(77)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import independent_solver as ind
import generated_frames as gen

TOL = 1e-8


def read_csv(path):
    if not os.path.exists(path):
        return []
    with open(path, newline='') as f:
        return list(csv.DictReader(f))


def fl(v):
    return None if v in (None, '') else float(v)


class Mismatch:
    def __init__(self):
        self.items = []

    def check(self, what, got, want, scale):
        if got is None or want is None:
            if (got is None) != (want is None):
                self.items.append('%s: got %r, expected %r' % (what, got, want))
            return
        if not abs(got - want) <= TOL * scale:
            self.items.append('%s: got %.12g, expected %.12g (scale %.3g)' % (what, got, want, scale))


def scales(m, r):
    nn = len(m['nodes'])
    u = r['u'].reshape(nn, 3)
    reach = max(1.0, max(max(abs(x), abs(y)) for x, y in m['nodes']))
    forces = [abs(v) for f in r['global'] for v in f[[0, 1, 3, 4]]] + list(np.abs(r['reaction'].reshape(nn, 3)[:, :2]).ravel())
    for ld in r['loads']:
        if ld[0] == 'node':
            forces.append(abs(ld[3]))
    fs = max(forces + [1e-30])
    ms = max([abs(v) for f in r['global'] for v in f[[2, 5]]] + [fs * reach])
    ds = max(np.abs(u[:, :2]).max(), 1e-30)
    rs = max(np.abs(u[:, 2]).max(), ds / reach)
    return ds, rs, fs, ms


def compare_state(m, r, nodes, members, mm, tag):
    """nodes: {node: (ux, uy, rz, fx, fy, mz)}; members: {element: [6 global end forces]}"""
    ds, rs, fs, ms = scales(m, r)
    B = m['family'] == 'B'
    nn = len(m['nodes'])
    def held(n, k):
        return m['codes'][n][k] == '0' or any(sp[0] == n + 1 and sp[1] == k + 1 for sp in m.get('springs', []))
    for n in range(nn):
        got = nodes[n + 1]
        for k, sc in zip(range(3), (ds, ds, rs)):
            if k == 2 and not B:
                continue
            mm.check('%s node %d u%d' % (tag, n + 1, k + 1), got[k], r['u'][3 * n + k], sc)
        for k, sc in zip(range(3), (fs, fs, ms)):
            if k == 2 and not B:
                continue
            given = held(n, k)
            if (n + 1) in m.get('skews', {}) and k < 2:
                given = held(n, 0) or held(n, 1)
            want = r['reaction'][3 * n + k] if given else None
            mm.check('%s node %d reaction %d' % (tag, n + 1, k + 1), got[3 + k], want, sc)
    for e in range(len(m['elements'])):
        f = r['global'][e]
        for j, (i, sc) in enumerate(zip(range(6), (fs, fs, ms, fs, fs, ms))):
            if not B and i in (2, 5):
                continue
            mm.check('%s element %d global %d' % (tag, e + 1, i + 1), members[e + 1][i], f[i], sc)


def compare_stations(m, r, el, mm, state=''):
    """Case 1's stations: N, V, M and the deflection from the solver's end forces by statics."""
    ds, rs, fs, ms = scales(m, r)
    for e, data in enumerate(el):
        g = ind.Geometry(m, e)
        if m['family'] != 'B':
            continue
        at, breaks = ind.internal_forces(m, g, e + 1, r['loads'], r['local'][e])
        st = data['stations']
        xs = [s['x'] for s in st]
        wscale = max([abs(ind.deflection(g, at, breaks, x)) for x in (g.L / 3, g.L / 2, 2 * g.L / 3)] +
                     [1e-6 * fs * g.L ** 3 / g.EI])  # a millionth of the bending by the force scale
        points = {p[2] for p in r['loads'] if p[0] in ('pnt', 'pntg') and p[1] == e + 1}
        # a station at a point load stands at the load's position to rounding; there are two
        # (also at an end): the first without the load, the next with it
        snap = lambda x: min(points, key=lambda a: abs(a - x)) if points and \
            min(abs(a - x) for a in points) <= 1e-12 * g.L else x
        xs = [snap(x) for x in xs]
        for i, s in enumerate(st):
            x = xs[i]
            include = not (x in points and (i + 1 < len(xs) and xs[i + 1] == x) and (i == 0 or xs[i - 1] != x))
            N, V, M = at(np.array([x]), include)
            tag = state + 'element %d station x=%.6g' % (e + 1, x)
            mm.check(tag + ' N', s['N'], N[0], fs)
            mm.check(tag + ' V', s['V'], V[0], fs)
            mm.check(tag + ' M', s['M'], M[0], ms)
            w = ind.deflection(g, at, breaks, x)
            mm.check(tag + ' deflection', s['deflection'], w, max(ds, wscale))
        mine = ind.extremes(g, at, breaks)
        got = data.get('extremes')
        if got:
            for name, scale in (('N', fs), ('V', fs), ('M', ms)):
                mm.check(state + 'element %d %s max' % (e + 1, name), got[name]['max'], mine[name][0], scale)
                mm.check(state + 'element %d %s min' % (e + 1, name), got[name]['min'], mine[name][1], scale)
        for x in points:
            if xs.count(x) < 2:
                mm.items.append('element %d: %d stations at the point load at %g' % (e + 1, xs.count(x), x))


def run_model(exe, seed, keep):
    alone = None
    nf = len(gen.FEATURES)
    if seed % (2 * nf) < nf:  # half the models use one feature alone, half a random mix
        alone = gen.FEATURES[seed % (2 * nf)]
    for attempt in range(50):
        m = gen.generate(seed * 1000 + attempt, alone)
        s = ind.Solver(m)
        if s.neq and s.condition() < 1e8:
            break
    else:
        return seed, m, ['no stable model'], False
    # the table of member points, magnified so that the largest displacement is drawn at a
    # twentieth of the structure's size
    r0 = s.solve(m['cases'][0])
    size = max(max(abs(x), abs(y)) for x, y in m['nodes'])
    dmax = np.abs(r0['u'].reshape(-1, 3)[:, :2]).max()
    if dmax > 0:
        m['scgdef'] = float('%.3g' % (0.05 * size / dmax))
    text = gen.input_text(m, s)
    d = tempfile.mkdtemp(prefix='indep%d_' % seed, dir=keep)
    with open(os.path.join(d, 'corvane_inp.txt'), 'w', newline='') as f:
        f.write(text)
    args = [exe, '--batch', '--results', '--all-states', '--stations', '11'] + (['--reorder'] if m['reorder'] else [])
    p = subprocess.run(args, cwd=d, capture_output=True, timeout=60)
    mm = Mismatch()
    if p.returncode != 0:
        mm.items.append('status %d: %s' % (p.returncode, p.stderr.decode(errors='replace')[-400:]))
        return seed, m, mm.items, d
    if b'miss their checks' in p.stderr:
        mm.items.append('checks missed: ' + p.stderr.decode(errors='replace')[-300:])
    res = json.load(open(os.path.join(d, 'corvane_res.json')))
    if m['reorder']:
        compare_natural_order(exe, d, res, mm, s.condition())
    cases = m['cases']
    results = {('case', k + 1): s.solve(c) for k, c in enumerate(cases)}
    for i, (kind, terms) in enumerate(m['combos']):
        if kind == 'lin':
            results['combination', i + 1] = s.solve(ind.factored(cases, terms))
    # case 1 from the JSON file
    def node_tuple(nd):
        dsp = nd['displacement'] or {}
        rea = nd['reaction'] or {}
        return tuple(dsp.get(k) for k in ('ux', 'uy', 'rz')) + tuple(rea.get(k) for k in ('fx', 'fy', 'mz'))
    r1 = results['case', 1]
    compare_state(m, r1, {nd['node']: node_tuple(nd) for nd in res['nodes']},
                  {el['element']: el['end_forces_global'] + [None, None] for el in res['elements']}
                  if m['family'] == 'B' else
                  {el['element']: [el['end_forces_global'][0], el['end_forces_global'][1], None,
                                   el['end_forces_global'][2], el['end_forces_global'][3], None] for el in res['elements']},
                  mm, 'case 1')
    ds, rs, fs, ms = scales(m, r1)
    for nd in res['nodes']:
        n = nd['node']
        if n not in m.get('skews', {}):
            if nd.get('turned') is not None:
                mm.items.append('node %d: turned values at a node without a skew' % n)
            continue
        t = nd.get('turned') or {}
        mm.check('node %d turned degrees' % n, t.get('degrees'), m['skews'][n], 1.0)
        for k, key in enumerate(('ux', 'uy')):
            mm.check('node %d turned displacement %s' % (n, key), (t.get('displacement') or {}).get(key),
                     r1['slot_u'][3 * (n - 1) + k], ds)
        for k, key in enumerate(('fx', 'fy')):
            mm.check('node %d turned reaction %s' % (n, key), (t.get('reaction') or {}).get(key),
                     r1['slot_reaction'][3 * (n - 1) + k], fs)
    for el in res['elements']:
        e = el['element'] - 1
        loc = r1['local'][e] if m['family'] == 'B' else r1['local'][e][[0, 1, 3, 4]]
        for i, v in enumerate(el['end_forces_local']):
            mm.check('case 1 element %d local %d' % (e + 1, i + 1), v, loc[i], ms if m['family'] == 'B' and i in (2, 5) else fs)
        code = m.get('releases', {}).get(e + 1)
        if code:
            for i, ch in enumerate(code):
                if ch == '1' and el['end_forces_local'][i] != 0.0 and abs(el['end_forces_local'][i]) > 1e-12 * fs:
                    mm.items.append('element %d released force %d is %g' % (e + 1, i + 1, el['end_forces_local'][i]))
    compare_stations(m, r1, res['elements'], mm)
    compare_table(m, d, r1, mm)
    # further cases and combinations from the state tables
    if len(cases) > 1 or m['combos']:
        nodes, members = {}, {}
        for row in read_csv(os.path.join(d, 'corvane_res_state_nodes.csv')):
            nodes.setdefault((row['kind'], int(row['number'])), {})[int(row['node'])] = tuple(
                fl(row[k]) for k in ('ux', 'uy', 'rz', 'reaction_fx', 'reaction_fy', 'reaction_mz'))
        for row in read_csv(os.path.join(d, 'corvane_res_state_members.csv')):
            members.setdefault((row['kind'], int(row['number'])), {})[int(row['element'])] = [
                fl(row['global_' + k]) for k in ('fx_a', 'fy_a', 'mz_a', 'fx_b', 'fy_b', 'mz_b')]
        for key, r in results.items():
            if key not in nodes or key not in members:
                mm.items.append('%s %d missing from the state tables' % key)
                continue
            compare_state(m, r, nodes[key], members[key], mm, '%s %d' % key)
        stations = {}
        for row in read_csv(os.path.join(d, 'corvane_res_state_stations.csv')):
            stations.setdefault((row['kind'], int(row['number'])), {}).setdefault(int(row['element']), []).append(
                {k: float(row[k]) for k in ('x', 'N', 'V', 'M', 'deflection')})
        for key, r in results.items():
            if key not in stations:
                mm.items.append('%s %d missing from the state stations' % key)
                continue
            compare_stations(m, r, [{'stations': stations[key][e + 1]} for e in range(len(m['elements']))], mm,
                             '%s %d ' % key)
        compare_envelopes(m, d, results, mm)
        compare_envelope_stations(m, d, results, mm)
    compare_report(m, d, results, mm)
    return seed, m, mm.items, d


def run_mechanism(exe, seed, keep):
    """A generated model with releases that the solver finds singular (a member or a node that
    moves freely), loaded along its free motion: the run must stop, or warn that an equation is
    singular or that the results miss their checks; never end as if all were well."""
    for attempt in range(200):
        m = gen.generate(seed * 1000 + attempt, 'release')
        if m['family'] != 'B' or not m.get('releases'):
            continue
        s = ind.Solver(m)
        held = ind.Solver(dict(m, releases={}))
        if held.neq and held.condition() < 1e8 and (s.neq == 0 or s.condition() > 1e14):
            break
    else:
        return seed, None, [], None
    mode = np.linalg.eigh(s.Keq)[1][:, 0]
    nn = len(m['nodes'])
    slot = max(((n, k) for n in range(nn) for k in range(3) if s.eq[3 * n + k] >= 0),
               key=lambda nk: abs(mode[s.eq[3 * nk[0] + nk[1]]]))
    m['cases'][0].append(('node', slot[0] + 1, slot[1] + 1, 10.0))
    d = tempfile.mkdtemp(prefix='mech%d_' % seed, dir=keep)
    with open(os.path.join(d, 'corvane_inp.txt'), 'w', newline='') as f:
        f.write(gen.input_text(m, s))
    items = []
    for order in ([], ['--reorder']):  # in either order of elimination
        for f in os.listdir(d):
            if f != 'corvane_inp.txt':
                os.remove(os.path.join(d, f))
        p = subprocess.run([exe, '--batch', '--results'] + order, cwd=d, capture_output=True, timeout=60)
        err = p.stderr.decode(errors='replace')
        if not ((p.returncode == 1 and 'corvane: stopped:' in err) or 'singular to working precision' in err
                or 'miss their checks' in err):
            items.append('a mechanism ran to its end%s: status %d, %s' % (' ' + order[0] if order else '',
                                                                          p.returncode, err[-300:]))
    return seed, m, items, d


def compare_table(m, d, r, mm):
    """corvane_xls.xls: every member's points moved by SCGDEF times their displacement: the
    member's own end displacements (a released end's slip included), the axial stretch
    ∫N/EA and across the chord the deflection, all from the solver."""
    path = os.path.join(d, 'corvane_xls.xls')
    if not m.get('scgdef'):
        return
    S = m['scgdef']
    rows = [l.split() for l in open(path, 'rb').read().decode('latin-1').splitlines() if l.strip()]
    B = m['family'] == 'B'
    size = max(max(abs(x), abs(y)) for x, y in m['nodes'])
    ds = scales(m, r)[0]
    e = 0
    for row in rows:
        tag = row[0]
        if tag.endswith('>nodeA'):
            e = int(tag.split('>')[0])
            g = ind.Geometry(m, e - 1)
            x = 0.0
        elif tag.endswith('>nodeB'):
            x = g.L
        else:
            x = int(tag) * g.L / 10
        X0, Y0, X1, Y1 = (float(v) for v in row[1:5])
        a, b = m['elements'][e - 1][:2]
        (xa, ya), (xb, yb) = m['nodes'][a - 1], m['nodes'][b - 1]
        t = x / g.L
        if tag.endswith('>nodeA') or tag.endswith('>nodeB'):
            n = a if tag.endswith('>nodeA') else b
            ux, uy = r['u'][3 * (n - 1)], r['u'][3 * (n - 1) + 1]
        else:
            loc = r['member_u'][e - 1]  # the member's own end displacements, member axes
            at, breaks = ind.internal_forces(m, g, e, r['loads'], r['local'][e - 1])
            cuts = sorted({0.0, x} | {v for v in breaks if 0 < v < x})
            axial = loc[0]
            for lo, hi in zip(cuts[:-1], cuts[1:]):  # piece by piece: N jumps at a point load
                sx, w = ind.quad_points(lo, hi)
                axial += np.sum(w * at(sx)[0]) / g.EA
            across = loc[1] + (loc[4] - loc[1]) * t + ind.deflection(g, at, breaks, x)
            ux, uy = axial * g.c - across * g.s, axial * g.s + across * g.c
        want = (xa + (xb - xa) * t + S * ux, ya + (yb - ya) * t + S * uy)
        for text_, wv, name in ((row[3], want[0], 'X'), (row[4], want[1], 'Y')):
            got = float(text_)  # 0.ddddd E±ee: half a unit of its last digit
            if not abs(got - wv) <= 0.5e-5 * 10 ** int(text_.split('E')[1]) * 1.0001 + S * TOL * ds:
                mm.items.append('table element %d point %s %s: %.6g, expected %.6g' % (e, tag, name, got, wv))


def printed_close(got, want, scale):
    """A report number 0.dddd E±ee against the solver's value: within half a unit of its
    last digit, and the comparison's own tolerance."""
    mant, exp = got.split('E')
    return abs(float(got) - want) <= 0.5e-4 * 10 ** int(exp) * 1.0001 + TOL * scale


def compare_report(m, d, results, mm):
    """The report's end forces of every case and combination and its envelopes' bounds."""
    text = open(os.path.join(d, 'corvane_out.txt'), 'rb').read().decode('latin-1').splitlines()
    state, element, seen = ('case', 1), None, set()
    B = m['family'] == 'B'
    for line in text:
        line = line.strip()
        if line.startswith('+==== Load Case'):
            state, element = ('case', int(line.split()[3])), None
        elif line.startswith('+==== Combination'):
            state, element = ('combination', int(line.split()[2])), None
        elif line.startswith('+==== Envelope'):
            state, element = ('envelope', int(line.split()[2])), None
        elif 'Nodal Forces for <' in line or 'Envelope of End Forces for <' in line:
            element = int(line.split('<')[1].split('>')[0])
        elif element is not None and 'row#:' in line:
            row = int(line.split('row#:')[1].split()[0])
            i = row - 1 if B else (row - 1) + (row - 1) // 2  # a truss row skips the moments
            if state[0] == 'envelope':
                lins = dict((k + 1, t) for k, (kind, t) in enumerate(m['combos']))[state[1]]
                vals = [results['combination', c]['global'][element - 1][i] for c in lins]
                sc = max(scales(m, results['combination', c])[3 if i in (2, 5) else 2] for c in lins)
                mx, mn = line.split('max:')[1].split()[0], line.split('min:')[1].split()[0]
                if not (printed_close(mx, max(vals), sc) and printed_close(mn, min(vals), sc)):
                    mm.items.append('report envelope %d element %d row %d: %s %s, expected %.5g %.5g' % (
                        state[1], element, row, mx, mn, max(vals), min(vals)))
            elif 'Nodal Force:' in line:
                if state not in results:
                    mm.items.append('report: a block of %s %d, which the input does not have' % state)
                    continue
                r = results[state]
                ns = 3 if B else 2
                node = m['elements'][element - 1][(row - 1) // ns]
                slot = (row - 1) % ns
                dof = line.split('dof:')[1].split()[0]
                want = r['slot_u'][3 * (node - 1) + slot]
                if not printed_close(dof, want, scales(m, r)[1 if slot == 2 else 0]):
                    mm.items.append('report %s %d element %d row %d: dof %s, expected %.5g' % (
                        state + (element, row, dof, want)))
                got = line.split('Nodal Force:')[1].split()[0]
                sc = scales(m, r)[3 if i in (2, 5) else 2]
                if not printed_close(got, r['global'][element - 1][i], sc):
                    mm.items.append('report %s %d element %d row %d: %s, expected %.5g' % (
                        state + (element, row, got, r['global'][element - 1][i])))
                seen.add(state)
    for key in results:
        if key not in seen:
            mm.items.append('report: no end forces of %s %d' % key)


def compare_natural_order(exe, d, res, mm, condition):
    """A run with --reorder against the same input in the natural order: every displacement,
    reaction and end force the same to 1e-12 of the largest of its kind (more where the
    model's condition lets rounding reach further: 50 ulps times the condition number)."""
    n = tempfile.mkdtemp(dir=os.path.dirname(d))
    shutil.copy(os.path.join(d, 'corvane_inp.txt'), n)
    subprocess.run([exe, '--batch', '--results'], cwd=n, capture_output=True, timeout=60)
    nat = json.load(open(os.path.join(n, 'corvane_res.json')))
    shutil.rmtree(n, ignore_errors=True)

    def values(r):
        out = {'u': [], 'r': [], 'f': []}
        for nd in r['nodes']:
            out['u'] += [v for v in (nd['displacement'] or {}).values() if v is not None]
            out['r'] += [v for v in (nd['reaction'] or {}).values() if v is not None]
        for el in r['elements']:
            out['f'] += el['end_forces_global']
        return out
    a, b = values(res), values(nat)
    # forces against the largest force of any kind, load or reaction (a truss whose bars carry
    # nothing has end forces of round-off)
    forces = max([abs(v) for k in ('r', 'f') for v in b[k]] +
                 [abs(l['value']) for l in nat['nodal_loads']] + [1e-300])
    for kind in a:
        if len(a[kind]) != len(b[kind]):
            mm.items.append('--reorder: %s count %d, natural %d' % (kind, len(a[kind]), len(b[kind])))
            continue
        scale = forces if kind in ('r', 'f') else max([abs(v) for v in b[kind]] + [1e-300])
        worst = max([abs(x - y) for x, y in zip(a[kind], b[kind])] + [0.0])
        if worst > max(1e-12, 50 * 2.2e-16 * condition) * scale:
            mm.items.append('--reorder: %s differ from the natural order by %.3g of their scale' % (kind, worst / scale))


def compare_envelopes(m, d, results, mm):
    envs = [(i + 1, terms) for i, (kind, terms) in enumerate(m['combos']) if kind == 'env']
    if not envs:
        return
    rows_n = read_csv(os.path.join(d, 'corvane_res_envelope_nodes.csv'))
    rows_m = read_csv(os.path.join(d, 'corvane_res_envelope_members.csv'))
    B = m['family'] == 'B'
    for number, lins in envs:
        states = [results['combination', c] for c in lins]
        sc = [scales(m, r) for r in states]
        ds, rs, fs, ms = (max(s[i] for s in sc) for i in range(4))
        for row in (r for r in rows_n if int(r['envelope']) == number):
            n = int(row['node']) - 1
            for k, key, s_ in ((0, 'ux', ds), (1, 'uy', ds), (2, 'rz', rs), (0, 'reaction_fx', fs),
                               (1, 'reaction_fy', fs), (2, 'reaction_mz', ms)):
                if fl(row.get(key + '_max')) is None:
                    continue
                vals = [r['reaction' if key.startswith('r') and key != 'rz' else 'u'][3 * n + k] for r in states]
                env_check(mm, 'envelope %d node %d %s' % (number, n + 1, key), row, key, vals, lins, s_)
        for row in (r for r in rows_m if int(r['envelope']) == number):
            e = int(row['element']) - 1
            if B:  # the bounds of the combinations' own extremes along the member
                g = ind.Geometry(m, e)
                ext = []
                for r in states:
                    at, breaks = ind.internal_forces(m, g, e + 1, r['loads'], r['local'][e])
                    ext.append(ind.extremes(g, at, breaks))
                for name, sc_ in (('N', fs), ('V', fs), ('M', ms)):
                    mm.check('envelope %d element %d %s max' % (number, e + 1, name), fl(row[name + '_max']),
                             max(x[name][0] for x in ext), sc_)
                    mm.check('envelope %d element %d %s min' % (number, e + 1, name), fl(row[name + '_min']),
                             min(x[name][1] for x in ext), sc_)
            for i, key in enumerate(('fx_a', 'fy_a', 'mz_a', 'fx_b', 'fy_b', 'mz_b')):
                col = 'global_' + key
                if fl(row.get(col + '_max')) is None:
                    if B or i not in (2, 5):
                        mm.items.append('envelope %d element %d %s missing' % (number, e + 1, col))
                    continue
                vals = [r['global'][e][i] for r in states]
                env_check(mm, 'envelope %d element %d %s' % (number, e + 1, col), row, col, vals, lins,
                          ms if i in (2, 5) else fs)


def compare_envelope_stations(m, d, results, mm):
    """The bounds of N, V and M at the grid stations, and the concurrent forces of the
    governing combination there, from the solver's combinations by statics."""
    if m['family'] != 'B':
        return
    envs = {i + 1: terms for i, (kind, terms) in enumerate(m['combos']) if kind == 'env'}
    forces = {}
    for row in read_csv(os.path.join(d, 'corvane_res_envelope_stations.csv')):
        v, e, x = int(row['envelope']), int(row['element']), float(row['x'])
        lins = envs[v]
        g = ind.Geometry(m, e - 1)
        if any(p[0] in ('pnt', 'pntg') and p[1] == e and abs(p[2] - x) <= 1e-9 * g.L
               for c in lins for p in results['combination', c]['loads']):
            continue  # a point load on the station: which side is a convention
        vals = {}
        for c in lins:
            r = results['combination', c]
            if (c, e) not in forces:
                forces[c, e] = ind.internal_forces(m, g, e, r['loads'], r['local'][e - 1])[0]
            N, V, M = forces[c, e](np.array([x]))
            vals[c] = (N[0], V[0], M[0])
        sc = [scales(m, results['combination', c]) for c in lins]
        fs, ms = max(s[2] for s in sc), max(s[3] for s in sc)
        for q, name, scale in ((0, 'N', fs), (1, 'V', fs), (2, 'M', ms)):
            series = [vals[c][q] for c in lins]
            tag = 'envelope %d element %d x=%.6g %s' % (v, e, x, name)
            env_check(mm, tag, row, name, series, lins, scale)
            for side in ('max', 'min'):
                by = int(row[name + '_' + side + '_by'])
                for other, oscale in (('N', fs), ('V', fs), ('M', ms)):
                    col = '%s_%s_%s' % (name, side, other)
                    if col in row and by in vals:
                        mm.check(tag + ' ' + col, concurrent(row, col, other, by),
                                 vals[by]['NVM'.index(other)], oscale)


def concurrent(row, col, other, by):
    """A concurrent force of an envelope station; an empty cell is the force's own bound at
    the station, its largest value when that is by the same combination, else its smallest."""
    if row[col] != '':
        return fl(row[col])
    for side in ('max', 'min'):
        if row['%s_%s_by' % (other, side)] == str(by):
            return fl(row['%s_%s' % (other, side)])
    return None


def env_check(mm, tag, row, col, vals, lins, scale):
    mm.check(tag + ' max', fl(row[col + '_max']), max(vals), scale)
    mm.check(tag + ' min', fl(row[col + '_min']), min(vals), scale)
    for side, want in (('max', max(vals)), ('min', min(vals))):
        by = int(row[col + '_' + side + '_by'])
        if by not in lins:
            mm.items.append('%s %s by %d, not listed' % (tag, side, by))
        else:
            mm.check(tag + ' ' + side + ' of its combination', vals[lins.index(by)], want, scale)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('corvane')
    ap.add_argument('--models', type=int, default=300)
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--only', type=int)
    ap.add_argument('--keep')
    ap.add_argument('--jobs', type=int, default=4)
    a = ap.parse_args()
    keep = a.keep or tempfile.mkdtemp(prefix='corvane_independent_')
    os.makedirs(keep, exist_ok=True)
    seeds = [a.only] if a.only is not None else range(a.seed, a.seed + a.models)
    exe = os.path.abspath(a.corvane)
    with ThreadPoolExecutor(a.jobs) as pool:
        out = list(pool.map(lambda sd: run_model(exe, sd, keep), seeds))
        mech = [r for r in pool.map(lambda sd: run_mechanism(exe, sd, keep), list(seeds)[:len(seeds) // 10])
                if r[1] is not None]
    bad = 0
    for seed, m, items, d in mech:
        if items:
            bad += 1
            print('mechanism %d: %s, in %s' % (seed, items[0], d))
        elif not a.keep:
            shutil.rmtree(d, ignore_errors=True)
    covered = {f: 0 for f in gen.FEATURES}
    fam = {'B': 0, 'T': 0}
    for seed, m, items, d in out:
        fam[m['family']] += 1
        for f, v in m['features'].items():
            covered[f] += bool(v)
        if items:
            bad += 1
            print('model %d (%s): %d mismatches, in %s' % (seed, 'beam' if m['family'] == 'B' else 'truss', len(items), d))
            for it in items[:12]:
                print('   ', it)
        elif not a.keep and d:
            shutil.rmtree(d, ignore_errors=True)
    print('%d models (%d beam, %d truss) and %d mechanisms of releases, %d disagree; models using each '
          'feature: %s' % (len(out), fam['B'], fam['T'], len(mech), bad,
                           ', '.join('%s %d' % kv for kv in covered.items())))
    if not a.keep and not bad:
        shutil.rmtree(keep, ignore_errors=True)
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
