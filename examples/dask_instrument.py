"""A whole instrument reduced by Dask, in blocks of detectors over worker processes.

Simulated detectors of a direct-geometry spectrometer (examples/whole_instrument.m
in Python), each with its own flight path and scattering angle: glitches removed
(deglitch), converted to energy transfer (axisconv), laid onto one common grid
(gridlay) and integrated over the elastic line (areasum), one block of detectors
per Dask task. The result is compared, bit for bit, with the same four calls on
the whole instrument in this process.

    PYTHONPATH=build/python python3 examples/dask_instrument.py --workers 2
    python3 examples/dask_instrument.py --scheduler tcp://host:8786   (a running cluster)

--spectra sets the number of detectors and --block the detectors per task.
Each worker process runs its block on cpus/workers threads (TOFSPEC_NUM_THREADS,
unless set).
"""

import argparse
import os
import sys
import time

import numpy as np

import tofspec

BINS = 2000
EFIX, X1 = 20.0, 10.0  # incident energy (meV), source to sample (m)
GRID = np.array([-15.0, 0.05, 15.0])  # energy transfer (meV): low, step, high


def simulate(count, seed=1):
    """Poisson counts of an elastic line and a flat background, with glitches."""
    rng = np.random.default_rng(seed)
    t = 5500.0 + 3.0 * np.arange(BINS + 1)
    x2 = 2.5 + 0.5 * rng.random(count)
    twotheta = np.linspace(0.05, 2.5, count)
    centres = (t[:-1] + t[1:]) / 2
    arrival = (X1 + x2) * np.sqrt(5227037.095243507 / EFIX)
    mean = 3 * (0.3 + 40 * np.exp(-0.5 * ((centres - arrival[:, None]) / 8) ** 2))
    counts = rng.poisson(mean).astype(np.float64)
    glitched = rng.choice(count, count // 10, replace=False)
    counts[glitched, rng.integers(1, BINS - 1, glitched.size)] += rng.integers(
        200, 2001, glitched.size)
    return t, counts / 3, np.sqrt(counts) / 3, x2, twotheta


def reduce(t, Y, E, x2, twotheta):
    """The four calls on a block of detectors: rows of the regridded spectra,
    their errors, then the elastic intensity and its error, side by side."""
    y1, e1 = tofspec.deglitch(t, Y, E, np.array([0.0, 0, 0, 1]), np.array([0.0, 0, 0, 6]))
    w, y2, e2 = tofspec.axisconv(t, y1, e1, "t", 1, 0.0, X1, x2, twotheta, EFIX, "w")
    wg, yg, eg = tofspec.gridlay(w, y2, e2, GRID)
    elastic, d_elastic = tofspec.areasum(wg, yg, eg, -1.0, 1.0)
    return np.hstack([yg, eg, np.column_stack([elastic, d_elastic])])


def reduce_block(Y, E, x2, twotheta, t):
    return reduce(t, Y, E, x2.ravel(), twotheta.ravel())


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--spectra", type=int, default=10000)
    parser.add_argument("--block", type=int, default=1000)
    parser.add_argument("--workers", type=int, default=2)
    parser.add_argument("--scheduler", help="address of a running Dask scheduler")
    args = parser.parse_args(argv)

    import dask.array as da
    from distributed import Client, LocalCluster, wait

    t, Y, E, x2, twotheta = simulate(args.spectra)
    print("%d detectors of %d bins (%.0f MB of counts)"
          % (args.spectra, BINS, Y.nbytes / 2**20))
    start = time.perf_counter()
    whole = reduce(t, Y, E, x2, twotheta)
    print("four calls on the whole instrument here: %.2f s" % (time.perf_counter() - start))

    if args.scheduler:
        cluster, client = None, Client(args.scheduler)
    else:
        cpus = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else 1
        os.environ.setdefault("TOFSPEC_NUM_THREADS", str(max(1, cpus // args.workers)))
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1,
                               processes=True, dashboard_address=None)
        client = Client(cluster)
    try:
        rows = (args.block,)
        start = time.perf_counter()
        # The blocks of counts go to the workers first (the transfer), then
        # each reduces its own (the compute).
        Yd, Ed = (client.persist(da.from_array(a, chunks=(args.block, BINS)))
                  for a in (Y, E))
        x2d, ttd = (client.persist(da.from_array(a[:, None], chunks=(args.block, 1)))
                    for a in (x2, twotheta))
        wait([Yd, Ed, x2d, ttd])
        sent = time.perf_counter()
        columns = whole.shape[1]
        reduced = da.map_blocks(reduce_block, Yd, Ed, x2d, ttd, t=t, dtype=np.float64,
                                chunks=(Yd.chunks[0], (columns,)))
        result = reduced.compute()
        done = time.perf_counter()
        where = args.scheduler or "%d worker process%s" % (
            args.workers, "es" if args.workers > 1 else "")
        print("on %s: %.2f s (%.2f s sending the counts, %.2f s reducing and"
              " gathering), blocks of %d detectors"
              % (where, done - start,
                 sent - start, done - sent, rows[0]))
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    if result.shape != whole.shape or result.tobytes() != whole.tobytes():
        print("dask_instrument: the blocks do not give the bits of one call", file=sys.stderr)
        return 1
    print("the blocks give the bits of one call")
    return 0


if __name__ == "__main__":
    sys.exit(main())
