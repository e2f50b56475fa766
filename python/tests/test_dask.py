"""The example's parameter study on a Dask LocalCluster of worker processes equals a plain
loop, and its governing moments are those of the frames solved one by one."""

import importlib
import os
import sys

import pandas as pd
import pytest

import corvane
from conftest import EXAMPLES

distributed = pytest.importorskip("dask.distributed")


def example():
    """The example script, imported as a module from its folder."""
    folder = os.path.join(EXAMPLES, "python")
    if folder not in sys.path:
        sys.path.insert(0, folder)
    return importlib.import_module("portal_frame")


def test_study_on_local_cluster_equals_a_loop():
    study = example()
    import cloudpickle
    cloudpickle.register_pickle_by_value(study)  # the workers cannot import it by name
    n = 120
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        table = study.study_on_dask(client, n, batch=25)
    loop = study.study_in_a_loop(n)
    assert len(table) == n and table.variant.tolist() == list(range(n))
    pd.testing.assert_frame_equal(table, loop, check_exact=True)
    # Spot checks against a solve of the variant itself.
    for k in (0, 57, n - 1):
        v = study.variants(n)[k]
        r = study.portal(v["EI_beam"], v["H"], v["w"]).solve()
        assert table.M_governing[k] == r.governing("M")
    assert table.M_governing.nunique() > n // 2  # the variants differ
