# corvane from Python, in cells (# %% opens a cell in Jupyter, VS Code or Spyder; run the file
# as a whole with python3): the portal frame of examples/portal-frame built in Python, solved
# in process, its reactions and moment diagram, and a parameter study of 2,000 variants on a
# Dask cluster, checked against a plain loop.
#
#   python3 examples/python/portal_frame.py            # 2,000 variants on 4 local workers
#   python3 examples/python/portal_frame.py 200 2      # 200 variants on 2 workers
#   python3 examples/python/portal_frame.py 2000 tcp://scheduler:8786   # an existing cluster

# %% The model: two fixed-base columns 4 m high, a 6 m beam, kN and m.
import sys
import time

import numpy as np
import pandas as pd

import corvane

M_MAX = corvane.results.MEMBER_COLUMNS.index("M_max")
M_MIN = corvane.results.MEMBER_COLUMNS.index("M_min")


def portal(EI_beam=17547.6, H=20.0, w=10.0, EI_columns=17547.6):
    m = corvane.Model(memo=["Portal frame, fixed bases, span 6 m, height 4 m", "Units: kN, m."])
    columns = m.section(EA=1.1298e6, EI=EI_columns)
    beam = m.section(EA=1.1298e6, EI=EI_beam)
    n1 = m.node(0.0, 0.0, support="fixed")
    n2 = m.node(0.0, 4.0)
    n3 = m.node(6.0, 4.0)
    n4 = m.node(6.0, 0.0, support="fixed")
    m.member(n1, n2, columns)          # left column, base to top
    m.member(n2, n3, beam)             # the beam, left to right
    m.member(n4, n3, columns)          # right column, base to top
    m.load(n2, fx=H)                   # sway load at the top left corner
    m.distributed_load(2, q=-w)        # gravity on the beam, per metre of span
    return m


# %% Solve in process and look at the reactions, the moments and the checks.
def show():
    model = portal()
    results = model.solve()
    print(results.nodes[["node", "reaction_fx", "reaction_fy", "reaction_mz"]].dropna())
    print(results.members[["element", "M_max", "M_max_at", "M_min", "M_min_at"]])
    print("checks within tolerance:", results.checks["within_tolerance"])
    # In Jupyter, `results.diagram("M")` shows the picture inline; here it is saved.
    results.diagram("M").save("portal_frame_M.svg")
    print("wrote portal_frame_M.svg")
    return results


# %% A parameter study: beam section, sway load and gravity load varied together. Each
# variant gives the governing moment (the largest |M| over all members) and where it is.
def variants(n):
    return [{"variant": k, "EI_beam": 17547.6 * (0.5 + (k % 20) / 10.0),
             "H": 10.0 + (k // 20) % 10 * 2.5, "w": 5.0 + (k // 200) * 1.5}
            for k in range(n)]


def study(batch):
    """The governing moment of each variant of a batch (a list of dicts)."""
    rows = []
    for v in batch:
        r = portal(v["EI_beam"], v["H"], v["w"]).solve()
        # The arrays behind r.members: a DataFrame a variant would cost more than the solve.
        m = r.member_array
        largest = np.maximum(np.abs(m[:, M_MAX]), np.abs(m[:, M_MIN]))
        e = int(np.argmax(largest))
        rows.append(dict(v, M_governing=float(largest[e]), element=e + 1))
    return rows


def in_batches(items, size):
    return [items[i:i + size] for i in range(0, len(items), size)]


def study_in_a_loop(n):
    return pd.DataFrame(study(variants(n)))


def study_on_dask(client, n, batch=50):
    # Tasks of some 50 solves each: one solve takes a fraction of a millisecond, a task's
    # round trip through the scheduler about a millisecond.
    futures = client.map(study, in_batches(variants(n), batch))
    rows = [row for part in client.gather(futures) for row in part]
    return pd.DataFrame(rows)


# %% Run it all: the study on a local cluster of worker processes (or the scheduler given),
# and the same study in a plain loop, which must give the same numbers.
def main(argv):
    from dask.distributed import Client, LocalCluster
    n = int(argv[1]) if len(argv) > 1 else 2000
    where = argv[2] if len(argv) > 2 else "4"
    show()
    if where.isdigit():
        cluster = LocalCluster(n_workers=int(where), threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    else:
        cluster, client = None, Client(where)
    try:
        start = time.perf_counter()
        table = study_on_dask(client, n)
        on_dask = time.perf_counter() - start
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    start = time.perf_counter()
    loop = study_in_a_loop(n)
    in_loop = time.perf_counter() - start
    pd.testing.assert_frame_equal(table, loop, check_exact=True)
    print(table.sort_values("M_governing").tail())
    print("%d variants: %.2f s on Dask, %.2f s in a loop, the same results" % (n, on_dask, in_loop))


if __name__ == "__main__":
    main(sys.argv)
