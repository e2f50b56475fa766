# Random plane frames and trusses with the optional modelling features, and their input files.
import random

FEATURES = ('pnt', 'pntg', 'pat', 'patg', 'ends', 'grav', 'dsp', 'spring', 'skew', 'release',
            'cases', 'element_form', 'links', 'reorder')


def num(v):
    """A value as written into the input; the model keeps exactly what the file says."""
    return repr(float(v))


def rounded(v, digits=5):
    return float('%.*g' % (digits, v))


def beam_frame(rng, m):
    kind = rng.choice(['beam', 'frame'])
    nodes, elements, codes = [], [], []
    if kind == 'beam':
        spans = rng.randint(1, 4)
        ang = rng.choice([0.0, 0.0, 0.3, -0.5, 1.2])
        import math
        x = 0.0
        for i in range(spans + 1):
            nodes.append((rounded(x * math.cos(ang)), rounded(x * math.sin(ang))))
            x += rng.choice([3.0, 4.0, 5.5, 6.0])
        for i in range(spans):
            elements.append([i + 1, i + 2])
        codes = ['101'] * (spans + 1)
        codes[rng.randrange(spans + 1)] = rng.choice(['001', '000'])
        for i in range(spans + 1):
            if codes[i] == '101' and rng.random() < 0.4:
                codes[i] = '111' if i in (0, spans) and spans > 1 and rng.random() < 0.3 else '101'
        if codes.count('111') == spans + 1:
            codes[0] = '000'
        # a beam end left free stays stable only when the rest holds it; check() decides
    else:
        bays, storeys = rng.randint(1, 3), rng.randint(1, 3)
        w = [rng.choice([4.0, 5.0, 6.0]) for _ in range(bays)]
        h = [rng.choice([3.0, 3.5, 4.0]) for _ in range(storeys)]
        idx = {}
        for j in range(storeys + 1):
            for i in range(bays + 1):
                x = sum(w[:i]) + (rng.uniform(-0.3, 0.3) if j else 0.0)
                y = sum(h[:j]) + (rng.uniform(-0.2, 0.2) if j and i else 0.0)
                nodes.append((rounded(x, 4), rounded(y, 4)))
                idx[i, j] = len(nodes)
                codes.append(rng.choice(['000', '000', '001']) if j == 0 else '111')
        for j in range(1, storeys + 1):
            for i in range(bays + 1):
                elements.append([idx[i, j - 1], idx[i, j]])
            for i in range(bays):
                elements.append([idx[i, j], idx[i + 1, j]])
        if rng.random() < 0.3:
            elements.append([idx[0, 0], idx[1, 1]])
    for el in elements:
        if rng.random() < 0.35:
            el.reverse()
    m['nodes'], m['codes'] = nodes, codes
    m['elements'] = [(a, b, 1 + rng.randrange(len(m['sections']))) for a, b in elements]


def truss(rng, m):
    panels = rng.randint(2, 5)
    w, h = rng.choice([2.0, 3.0, 4.0]), rng.choice([1.5, 2.0, 3.0])
    nodes, elements = [], []
    for i in range(panels + 1):
        nodes.append((i * w, 0.0))
    for i in range(panels + 1):
        nodes.append((rounded(i * w + rng.uniform(-0.2, 0.2), 4), rounded(h + rng.uniform(-0.3, 0.3), 4)))
    b = lambda i: i + 1
    t = lambda i: panels + 2 + i
    for i in range(panels):
        elements += [[b(i), b(i + 1)], [t(i), t(i + 1)], [b(i), t(i + 1)] if i % 2 else [t(i), b(i + 1)]]
    for i in range(panels + 1):
        elements.append([b(i), t(i)])
    for el in elements:
        if rng.random() < 0.35:
            el.reverse()
    codes = ['110'] * len(nodes)
    codes[0] = '000'
    codes[panels] = '100'
    m['nodes'], m['codes'] = nodes, codes
    m['elements'] = [(a, b, 1 + rng.randrange(len(m['sections']))) for a, b in elements]


def member_load(rng, m, e, kind, ends):
    a_, b_, _ = m['elements'][e - 1]
    import math
    (xa, ya), (xb, yb) = m['nodes'][a_ - 1], m['nodes'][b_ - 1]
    L = math.hypot(xb - xa, yb - ya)
    val = lambda: rounded(rng.uniform(-10, 10), 3)
    if kind in ('pnt', 'pntg'):
        a = rng.choice([0.0, L * (1 - 4e-16)]) if ends else rounded(rng.uniform(0.05, 0.95) * L, 4)
        return (kind, e, a, val(), val(), val())
    if kind in ('pat', 'patg'):
        if ends:
            # the far end a hair inside the member: the program measures L in its own way
            a, b = 0.0, L * (1 - 4e-16)
            if rng.random() < 0.5:
                a = rounded(rng.uniform(0.1, 0.5) * L, 4)
        else:
            a = rounded(rng.uniform(0.0, 0.45) * L, 4)
            b = min(rounded(rng.uniform(0.55, 1.0) * L, 4), L * (1 - 4e-16))
        return (kind, e, a, b, val(), val(), val(), val())
    return (kind, e, val(), val(), val(), val())


def generate(seed, alone=None):
    """One model; alone names the only optional feature it uses (None: a random mix)."""
    rng = random.Random(seed)
    fam = 'T' if rng.random() < 0.3 else 'B'
    on = {f: False for f in FEATURES}
    if alone:
        on[alone] = True
    else:
        for f in FEATURES:
            on[f] = rng.random() < 0.35
    if fam == 'T':
        for f in ('pnt', 'pntg', 'pat', 'patg', 'ends', 'release', 'links'):
            on[f] = False
    if on['element_form']:
        for f in ('dsp', 'spring', 'skew'):
            on[f] = False
    m = {'family': fam, 'seed': seed, 'features': on}
    nt = rng.randint(1, 3)
    m['sections'] = [(rounded(rng.uniform(1e4, 1e5)), rounded(rng.uniform(500, 5e3)) if fam == 'B' else 0.0)
                     for _ in range(nt)]
    (truss if fam == 'T' else beam_frame)(rng, m)
    nn, ne = len(m['nodes']), len(m['elements'])
    if on['links'] and fam == 'B':
        # a hinge: a new node at the end of one member, its X and Y linked to the old node's
        e = rng.randrange(ne)
        a, b, t = m['elements'][e]
        old = b
        if m['codes'][old - 1] == '111':
            m['nodes'].append(m['nodes'][old - 1])
            m['codes'][old - 1] = 'AB1'
            m['codes'].append('AB1')
            m['elements'][e] = (a, len(m['nodes']), t)
            nn += 1
    m['weights'] = {t + 1: rounded(rng.uniform(0.1, 2.0), 3) for t in range(nt)}
    if on['release']:
        rel = {}
        for e in rng.sample(range(1, ne + 1), min(ne, rng.randint(1, 3))):
            rel[e] = rng.choice(['001000', '000001', '001001', '100000', '000100', '010000',
                                 '000010', '011000', '000011', '010001', '101000'])
        m['releases'] = rel
    if on['skew']:
        sk = {}
        for n in rng.sample(range(1, nn + 1), min(nn, rng.randint(1, 2))):
            if any(ch in 'ABC' for ch in m['codes'][n - 1]):
                continue
            sk[n] = rounded(rng.uniform(-80, 80), 4)
            if m['codes'][n - 1] not in ('111', '110'):
                m['codes'][n - 1] = rng.choice(['101', '011', '001', '000'] if fam == 'B' else ['100', '010', '000'])
        m['skews'] = sk
    free = [(n + 1, k + 1) for n, c in enumerate(m['codes']) for k, ch in enumerate(c) if ch == '1']
    held = [(n + 1, k + 1) for n, c in enumerate(m['codes']) for k, ch in enumerate(c) if ch == '0'
            and (fam == 'B' or k < 2)]
    if on['spring'] and free:
        m['springs'] = [(n, k, rounded(rng.uniform(100, 1e4))) for n, k in rng.sample(free, min(len(free), rng.randint(1, 3)))]
        if rng.random() < 0.3:
            m['springs'].append(m['springs'][0][:2] + (rounded(rng.uniform(100, 1e3)),))
    ncase = rng.randint(2, 4) if on['cases'] else 1
    cases = []
    for c in range(ncase):
        loads = []
        for _ in range(rng.randint(1, 3)):
            n = rng.randrange(1, nn + 1)
            k = rng.randint(1, 3 if fam == 'B' else 2)
            loads.append(('node', n, k, rounded(rng.uniform(-20, 20), 3)))
        if fam == 'B':
            for _ in range(rng.randint(0, 2)):
                loads.append(member_load(rng, m, rng.randrange(1, ne + 1), rng.choice(['gbl', 'lcl']), False))
        for kind in ('pnt', 'pntg', 'pat', 'patg'):
            if on[kind] and (c == 0 or rng.random() < 0.5):
                for _ in range(rng.randint(1, 2)):
                    loads.append(member_load(rng, m, rng.randrange(1, ne + 1), kind, False))
        if on['ends'] and fam == 'B':
            for kind in rng.sample(['pnt', 'pntg', 'pat', 'patg'], 2):
                loads.append(member_load(rng, m, rng.randrange(1, ne + 1), kind, True))
        if on['grav'] and (c == 0 or rng.random() < 0.5):
            loads.append(('grav', rounded(rng.uniform(-0.3, 0.3), 3), rounded(rng.uniform(-1.5, -0.5), 3)))
            if rng.random() < 0.3:
                loads.append(('grav', 0.0, -1.0))
        if on['dsp'] and held and (c == 0 or rng.random() < 0.5):
            for n, k in rng.sample(held, min(len(held), rng.randint(1, 2))):
                loads.append(('dsp', n, k, rounded(rng.uniform(-0.01, 0.01), 3)))
        rng.shuffle(loads)
        cases.append(loads)
    m['cases'] = cases
    combos = []
    if ncase > 1:
        for c in range(rng.randint(1, 4)):
            terms = [(rounded(rng.uniform(-0.5, 1.6), 3), k)
                     for k in rng.sample(range(1, ncase + 1), rng.randint(1, ncase))]
            combos.append(('lin', terms))
        lins = list(range(1, len(combos) + 1))
        if len(lins) > 1:
            combos.append(('env', rng.sample(lins, rng.randint(2, len(lins)))))
    m['combos'] = combos
    m['reorder'] = on['reorder']
    m['element_form'] = on['element_form']
    if on['element_form']:
        m['eq_shuffle'] = rng.random() < 0.5
    return m


def load_line(ld, element_form, eqs):
    k = ld[0]
    if k == 'node':
        if element_form:
            q = eqs.get((ld[1], ld[2]))
            return None if q is None else 'NEQ= %d : %s' % (q[0], num(ld[3]))
        return 'NODE= %d : %d : %s' % (ld[1], ld[2], num(ld[3]))
    if k in ('gbl', 'lcl'):
        return 'ELE= %d %s : %s' % (ld[1], k.upper(), ' '.join(num(v) for v in ld[2:6]))
    if k in ('pnt', 'pntg'):
        return '%s= %d : %s : %s' % (k.upper(), ld[1], num(ld[2]), ' '.join(num(v) for v in ld[3:6]))
    if k in ('pat', 'patg'):
        return '%s= %d : %s %s : %s' % (k.upper(), ld[1], num(ld[2]), num(ld[3]), ' '.join(num(v) for v in ld[4:8]))
    if k == 'grav':
        return 'GRAV= %s %s' % (num(ld[1]), num(ld[2]))
    if k == 'dsp':
        return 'DSP= %d : %d : %s' % (ld[1], ld[2], num(ld[3]))
    raise ValueError(k)


def input_text(m, solver):
    """The input file of the model; in the element form the loads on free slots go to their
    equations (and the model's loads are rewritten to match: ('neq', i, v))."""
    B = m['family'] == 'B'
    ef = m['element_form']
    out = ['(MEMO)', 'generated model %d' % m['seed'], 'END', '(SYSTEM)',
           'ELE_LIB = ' + ('B2D_LIN' if B else 'T2D_LIN'), 'MENTS = %d' % len(m['elements']),
           'NODES = %d' % len(m['nodes']), 'NSECTS = %d' % len(m['sections']),
           'INPNEQ = %d' % (1 if ef else 0)]
    if m.get('scgdef'):
        out += ['ICGXLS = 1', 'SCGDEF = %s' % num(m['scgdef'])]
    out += ['END', '(NODE)']
    out += ['NODE= %d : %s %s' % (i + 1, num(x), num(y)) for i, (x, y) in enumerate(m['nodes'])]
    out += ['END', '(ELE)']
    out += ['ELE= %d : %d %d : %d' % (i + 1, a, b, t) for i, (a, b, t) in enumerate(m['elements'])]
    out += ['END', '(SECTYP)']
    out += ['TYP= %d : %s %s' % (i + 1, num(ea), num(ei)) for i, (ea, ei) in enumerate(m['sections'])]
    out += ['END', '(DOF)']
    eqs = {}
    if ef:
        neq_nodes = sorted({q for q in solver.eq[:3 * len(m['nodes'])] if q >= 0})
        perm = list(range(len(neq_nodes)))
        if m.get('eq_shuffle'):
            random.Random(m['seed']).shuffle(perm)
        number = {q: perm[i] + 1 for i, q in enumerate(neq_nodes)}
        for n in range(len(m['nodes'])):
            for k in range(3):
                q = solver.eq[3 * n + k]
                if q >= 0:
                    eqs[n + 1, k + 1] = (number[q], q)  # as written, and the solver's
        slots = 3 if B else 2
        for e, (a, b, t) in enumerate(m['elements']):
            nums = [eqs.get((n, k + 1), (0,))[0] for n in (a, b) for k in range(slots)]
            out.append('ELE= %d : %s' % (e + 1, ' '.join(map(str, nums))))
    else:
        out += ['NODE= %d : %s' % (i + 1, c) for i, c in enumerate(m['codes'])]
    out.append('END')

    def case_lines(loads):
        lines, kept = [], []
        for ld in loads:
            s = load_line(ld, ef, eqs)
            if s is None:
                continue
            lines.append(s)
            kept.append(('neq', eqs[ld[1], ld[2]][1] + 1, ld[3]) if ef and ld[0] == 'node' else ld)
        return lines, kept
    lines, m['cases'][0] = case_lines(m['cases'][0])
    out += ['(LOAD)'] + lines + ['END']
    if m.get('releases'):
        out += ['(RELEASE)'] + ['ELE= %d : %s %s' % (e, c[:3], c[3:]) for e, c in sorted(m['releases'].items())] + ['END']
    if m.get('springs') or m.get('skews'):
        out += ['(SUPPORT)'] + ['SPR= %d : %d : %s' % (n, k, num(v)) for n, k, v in m.get('springs', [])]
        out += ['SKEW= %d : %s' % (n, num(d)) for n, d in sorted(m.get('skews', {}).items())] + ['END']
    if any(ld[0] == 'grav' for c in m['cases'] for ld in c):
        out += ['(WEIGHT)'] + ['TYP= %d : %s' % (t, num(w)) for t, w in sorted(m['weights'].items())] + ['END']
    if len(m['cases']) > 1:
        out.append('(LCASE)')
        for c in range(1, len(m['cases'])):
            lines, m['cases'][c] = case_lines(m['cases'][c])
            out += ['CASE= %d : load case %d' % (c + 1, c + 1)] + lines
        out.append('END')
    if m['combos']:
        out.append('(COMBO)')
        for i, (kind, terms) in enumerate(m['combos']):
            if kind == 'lin':
                out.append('LIN= %d : %s' % (i + 1, '  '.join('%s %d' % (num(f), k) for f, k in terms)))
            else:
                out.append('ENV= %d : %s' % (i + 1, ' '.join(map(str, terms))))
        out.append('END')
    out.append('(QUIT)')
    for line in out:
        assert len(line) <= 80, line
    return '\r\n'.join(out) + '\r\n'
