#!/usr/bin/env python3
"""The numpy column of bench/compare.m: the same computations as the Octave
peers (bench/peers), written with numpy, timed in this process on the same data
and sizes (n = 100 in a loop of 10,000 calls, n = 1e6 one call per run, the
median of the runs).

    bench/numpy_compare.py OUT.tsv [--quick]

Writes one line per case, "key<TAB>n<TAB>seconds per call", for compare.m to
read. Without numpy (Debian's python3-numpy) it says so, writes nothing and
succeeds. Before timing, each function is checked on small cases with known
results.
"""

import math
import os
import statistics
import sys
import time

try:
    import numpy as np
except ImportError:
    np = None


# Data: the same formulas as bench/compare.m.

def boundaries(n):
    k = np.arange(n + 1, dtype=float)
    return k + 0.25 * np.sin(0.7 * k)


def signal(n):
    k = np.arange(1, n + 1, dtype=float)
    y = 100 + 50 * np.sin(0.01 * k)
    return y, 0.1 * np.sqrt(y)


def rebin_inputs(n):
    x = boundaries(n)
    y, e = signal(n)
    lo, hi = x[0] + 0.37, x[-1] - 0.41
    return x, y, e, lo + (hi - lo) * (np.arange(n + 1) / n)


def descriptor_inputs(n):
    x = boundaries(n)
    y, e = signal(n)
    a, b, top = x[0] + n / 3, x[0] + 2 * n / 3, x[-1] - 0.3
    ratio = math.exp(math.log(top / b) * 3 / n) - 1
    return x, y, e, np.array([x[0] + 0.2, 0.9, a, 0, b, -ratio, top])


def regroup_inputs(n):
    x = boundaries(n)
    y, e = signal(n)
    return x, y, e, x[0] + 0.5, 2.5, x[-1] - 0.5


def integrate_inputs(n, points):
    x = boundaries(n)
    if points:
        x = x[:n]
    y, e = signal(n)
    return x, y, e, x[0] + 0.1 * n + 0.3, x[0] + 0.9 * n + 0.6


def derivative_inputs(n):
    y, e = signal(n)
    return boundaries(n)[:n], y, e


def units_inputs(n, mode):
    y, e = signal(n)
    if mode == 0:
        return 1000 + 10 * boundaries(n) * (1000 / n), y, e, "t", 0, 0.0, 10.0, 2.0, 0.5, 0.0, "e"
    return 5300 + boundaries(n) * (5000 / n), y, e, "t", 1, 0.0, 10.0, 2.0, 0.5, 20.0, "w"


def spike_inputs(n):
    y, e = signal(n)
    k = np.arange(1, n + 1)
    spikes = (k * 7919) % 100 == 13
    y[spikes] *= 4
    return boundaries(n)[:n], y, e, [0, 0, 1, 1], [0, 0, 2, 3]


# The computations.

def first_at_least(x, t):
    """Positions from 1 of the first boundary >= t (len(x) + 1 when none)."""
    return np.searchsorted(x, t, side="left") + 1


def last_at_most(x, t):
    """Positions from 1 of the last boundary <= t (0 when none)."""
    return np.searchsorted(x, t, side="right")


def gridcopy(x, y, e, xout):
    n, m = len(y), len(xout) - 1
    yout, eout = np.zeros(m), np.zeros(m)
    if xout[0] >= x[-1] or x[0] >= xout[-1]:
        return yout, eout
    lo, hi = max(x[0], xout[0]), min(x[-1], xout[-1])
    merged = np.concatenate([x, xout])
    order = np.argsort(merged, kind="stable")
    v = merged[order]
    inside = (v >= lo) & (v <= hi)
    in_bin = np.cumsum(order < len(x))[inside][:-1].clip(1, n) - 1
    out_bin = np.cumsum(order >= len(x))[inside][:-1].clip(1, m) - 1
    d = np.diff(v[inside])
    pe = d * e[in_bin]
    positive = np.flatnonzero(d > 0)
    first, last = out_bin[positive[0]], out_bin[positive[-1]] + 1
    sums = np.bincount(out_bin, d * y[in_bin], minlength=m)
    squares = np.bincount(out_bin, pe * pe, minlength=m)
    width = xout[first + 1:last + 1] - xout[first:last]
    yout[first:last] = sums[first:last] / width
    eout[first:last] = np.sqrt(squares[first:last]) / width
    return yout, eout


def gridlay(x, y, e, xb):
    if len(xb) == 2:
        xb = np.array([xb[0], 0, xb[1]])
    pieces = []
    for r in range((len(xb) - 1) // 2):
        lo, d, hi = xb[2 * r], xb[2 * r + 1], xb[2 * r + 2]
        if d > 0:
            k = math.trunc((hi - lo) / d - 1.0e-10)
            k += lo + k * d < hi
            pieces.append(d * np.arange(k) + lo)
        elif d < 0:
            L = math.log(1 - d)
            k = math.trunc(math.log(hi / lo) / L - 1.0e-10)
            k += lo * math.exp(k * L) < hi
            pieces.append(lo * np.exp(np.arange(k) * L))
        else:
            first = last_at_most(x, lo)  # index from 0 of the first boundary > lo
            last = last_at_most(x, hi)
            if last >= 1 and x[last - 1] == hi:
                last -= 1
            pieces.append(np.concatenate([[lo], x[first:last]]))
    pieces.append([hi])
    xout = np.concatenate(pieces)
    return (xout, *gridcopy(x, y, e, xout))


def binmerge(x, y, e, xlo, dx, xhi):
    imin = int(first_at_least(x, xlo))
    imax = int(last_at_most(x, xhi))
    starts = np.arange(imin, imax + 1)
    target = x[starts - 1] + dx if dx >= 0 else (1 - dx) * x[starts - 1]
    stop = imax + 1
    nxt = np.maximum(first_at_least(x, target), starts + 1)
    nxt[nxt > imax] = stop
    jump = np.concatenate([nxt, [stop]]) - imin  # from 0
    chain = np.array([0])
    while chain[-1] != stop - imin:
        chain = np.concatenate([chain, jump[chain]])
        jump = jump[jump]
    chain = chain[chain != stop - imin] + imin - 1  # indices from 0
    xout = x[chain]
    merged = np.arange(chain[0], chain[-1])
    group = np.zeros(len(merged), dtype=np.intp)
    group[chain[1:-1] - chain[0]] = 1
    group = np.cumsum(group)
    w = x[merged + 1] - x[merged]
    we = w * e[merged]
    total = np.diff(xout)
    yout = np.bincount(group, w * y[merged], minlength=len(total)) / total
    eout = np.sqrt(np.bincount(group, we * we, minlength=len(total))) / total
    return xout, yout, eout


def limits(x, xlo, xhi):
    ml = int(first_at_least(x, xlo))
    mu = int(last_at_most(x, xhi))
    return ml, mu, max(xlo, x[0]), min(xhi, x[-1])


def areasum(x, y, e, xlo, xhi):
    n = len(y)
    ml, mu, xa, xb = limits(x, xlo, xhi)
    if len(x) != n:  # histogram, y a density
        if ml == mu + 1:
            f = xb - xa
            return f * y[mu - 1], f * e[mu - 1]
        w = np.diff(x[ml - 1:mu])
        we = w * e[ml - 1:mu - 1]
        s = np.sum(w * y[ml - 1:mu - 1])
        sq = np.sum(we * we)
        if ml >= 2:
            f = x[ml - 1] - xa
            s += f * y[ml - 2]
            sq += (f * e[ml - 2]) ** 2
        if mu <= n:
            f = xb - x[mu - 1]
            s += f * y[mu - 1]
            sq += (f * e[mu - 1]) ** 2
        return s, math.sqrt(abs(sq))
    if mu < ml:
        P = (xb - xa) / (x[ml - 1] - x[mu - 1]) * 0.5
        A = (x[ml - 1] - xa) + (x[ml - 1] - xb)
        B = (xa - x[mu - 1]) + (xb - x[mu - 1])
        return ((y[mu - 1] * A + y[ml - 1] * B) * P,
                math.sqrt((e[ml - 1] * B) ** 2 + (e[mu - 1] * A) ** 2) * P)
    xs, ys, es = x[ml - 1:mu], y[ml - 1:mu], e[ml - 1:mu]
    inner = np.diff(xs)
    left = right = 0.0
    wl = wr = None
    Lml = Rmu = 0.0
    if ml >= 2:
        h = xs[0] - x[ml - 2]
        wl = (xs[0] - xa) ** 2 / h
        Lml = (xs[0] - xa) * (xs[0] + xa - 2 * x[ml - 2]) / h
        left = wl * y[ml - 2] + Lml * ys[0]
    if mu <= n - 1:
        h = x[mu] - xs[-1]
        wr = (xb - xs[-1]) ** 2 / h
        Rmu = (xb - xs[-1]) * (2 * x[mu] - xs[-1] - xb) / h
        right = Rmu * ys[-1] + wr * y[mu]
    s = 0.5 * (left + np.sum(inner * (ys[1:] + ys[:-1])) + right)
    W = np.concatenate([[Lml], inner]) + np.concatenate([inner, [Rmu]])
    we = W * es
    sq = np.sum(we * we)
    if wl is not None:
        sq += (wl * e[ml - 2]) ** 2
    if wr is not None:
        sq += (wr * e[mu]) ** 2
    return s, 0.5 * math.sqrt(sq)


def gradone(x, y, e):
    n = len(y)
    yd, ed = np.zeros(n), np.zeros(n)
    if n <= 2:
        return yd, ed
    dx = np.diff(x)
    dl, dr = dx[:-1], dx[1:]
    r = dl / dr
    span = 1 / (dl + dr)
    dy = np.diff(y)
    yd[1:-1] = (dy[:-1] / r + dy[1:] * r) * span
    left, middle, right = e[:-2] / r, (r - 1 / r) * e[1:-1], r * e[2:]
    ed[1:-1] = np.sqrt(left * left + (middle * middle + right * right)) * span
    return yd, ed


def gradtwo(x, y, e):
    n = len(y)
    yd, ed = np.zeros(n), np.zeros(n)
    if n <= 2:
        return yd, ed
    dx = np.diff(x)
    dl, dr = dx[:-1], dx[1:]
    span = 2 / (dl + dr)
    slope = np.diff(y) / dx
    yd[1:-1] = (slope[1:] - slope[:-1]) * span
    inverse = 1 / dx
    middle = (inverse[:-1] + inverse[1:]) * e[1:-1]
    right, left = e[2:] / dr, e[:-2] / dl
    ed[1:-1] = np.sqrt(left * left + (middle * middle + right * right)) * span
    return yd, ed


E_MEV = 5227037.095243507
POWER_LAWS = {  # path power, sine power, time power, factor
    "t": (0, 0, 1, 1.0), "v": (1, 0, -1, 1000000.0), "tau": (-1, 0, 1, 0.000001),
    "lam": (-1, 0, 1, 0.003956033979027558), "k": (1, 0, -1, 1588.2536248397116),
    "e": (2, 0, -2, E_MEV), "w": (2, 0, -2, E_MEV),
}


def axisconv(x, y, e, units_in, emode, delta, x1, x2, twotheta, efix, units_out):
    """Power-law conversions from time of flight (the cases benchmarked)."""
    pin, pout = POWER_LAWS[units_in], POWER_LAWS[units_out]
    offset_in = delta if emode == 0 else [x1, x2][emode - 1] * math.sqrt(E_MEV / efix) + delta
    sign_out, offset_out = (-1, efix) if units_out == "w" and emode == 1 else (1, 0.0)
    L = [x1 + x2, x2, x1][emode]
    expo = pout[2] / pin[2]
    scale = pout[3] * pin[3] ** (-expo)
    nL = round(pout[0] - pin[0] * expo)
    if nL:
        scale = L ** nL * scale
    imin = int(first_at_least(x, offset_in + 1e-10))
    z = x[imin - 1:] - offset_in
    assert round(2 * expo) == -4
    xout = (sign_out * scale) / (z * z)
    if offset_out != 0:
        xout = offset_out + xout
    ratio = np.abs(np.diff(x[imin - 1:]) / np.diff(xout))
    yout, eout = ratio * y[imin - 1:], ratio * e[imin - 1:]
    if xout[-1] < xout[0]:
        return xout[::-1], yout[::-1], eout[::-1]
    return xout, yout, eout


def deglitch(x, y, e, options, values):
    r = [math.floor(abs(o) + 0.5) * (1 if o >= 0 else -1) for o in options[:4]]
    s = 8 * r[0] + 4 * r[1] + 2 * r[2] + r[3]
    keep = np.ones(len(y), dtype=bool)
    if s & 8:
        keep &= ~(y < values[0])
    if s & 4:
        keep &= ~(y > values[1])
    p = np.flatnonzero(keep)
    if len(p) > 2 and s & 3:
        u, v, w = p[:-2], p[1:-1], p[2:]
        y1, y2, y3 = y[u], y[v], y[w]
        flag = ((y2 > y1) & (y2 > y3)) | ((y2 < y1) & (y2 < y3))
        if s & 1:
            S = abs(values[3])
            eu, ev, ew = e[u], e[v], e[w]
            flag &= (np.abs(y2 - y1) >= S * np.sqrt(eu * eu + ev * ev)) & (
                np.abs(y2 - y3) >= S * np.sqrt(ev * ev + ew * ew))
        if s & 2:
            F = max(abs(values[2]), 1)
            a1, a2, a3 = np.abs(y1), np.abs(y2), np.abs(y3)
            same = ((y1 > 0) & (y2 > 0) & (y3 > 0)) | ((y1 < 0) & (y2 < 0) & (y3 < 0))
            flag &= same & ((a2 > F * np.maximum(a1, a3)) | (a2 < np.minimum(a1, a3) / F))
        if flag.any():
            keep[v[flag]] = False
            p = np.flatnonzero(keep)
    yout, eout = y.copy(), e.copy()
    gone = np.flatnonzero(~keep)
    if len(gone) == 0:
        return yout, eout
    before = np.searchsorted(p, gone)  # p[before - 1] < gone < p[before]
    lead, trail = before == 0, before == len(p)
    yout[gone[lead]], eout[gone[lead]] = y[p[0]], e[p[0]]
    yout[gone[trail]], eout[gone[trail]] = y[p[-1]], e[p[-1]]
    inner = ~(lead | trail)
    i, a, b = gone[inner], p[before[inner] - 1], p[before[inner]]
    d, wa, wb = x[b] - x[a], x[b] - x[i], x[i] - x[a]
    yout[i] = (y[a] * wa + y[b] * wb) / d
    ta, tb = e[a] * wa, e[b] * wb
    eout[i] = np.sqrt(ta * ta + tb * tb) / d
    return yout, eout


CASES = [
    ("gridcopy", gridcopy, rebin_inputs),
    ("gridlay", gridlay, descriptor_inputs),
    ("binmerge", binmerge, regroup_inputs),
    ("areasum_hist", areasum, lambda n: integrate_inputs(n, False)),
    ("areasum_points", areasum, lambda n: integrate_inputs(n, True)),
    ("gradone", gradone, derivative_inputs),
    ("gradtwo", gradtwo, derivative_inputs),
    ("axisconv_t_e_0", axisconv, lambda n: units_inputs(n, 0)),
    ("axisconv_t_w_1", axisconv, lambda n: units_inputs(n, 1)),
    ("deglitch", deglitch, spike_inputs),
]


def close(a, b):
    return all(np.allclose(np.atleast_1d(p), np.atleast_1d(q), rtol=1e-12, atol=1e-12)
               for p, q in zip(a, b))


def self_check():
    a = np.array
    known = [
        (gridcopy(a([0., 1, 2]), a([1., 3]), a([1., 1]), a([0., 2])), ([2.], [math.sqrt(2) / 2])),
        (gridcopy(a([0., 1, 2]), a([1., 3]), a([1., 1]), a([-1., 1])), ([0.5], [0.5])),
        (gridlay(a([0, 1.5, 2.5, 3, 4.5, 6]), np.ones(5), np.ones(5), a([0., 1, 2, 0, 5]))[0],
         [0, 1, 2, 2.5, 3, 4.5, 5]),
        (gridlay(a([0., 1, 2]), a([1., 1]), a([1., 1]), a([1., -1, 10]))[0], [1, 2, 4, 8, 10]),
        (binmerge(np.arange(6.), np.arange(1., 6), np.ones(5), 0, 2, 5),
         ([0, 2, 4], [1.5, 3.5], [math.sqrt(2) / 2] * 2)),
        (binmerge(a([1, 1.5, 2, 3, 4, 6, 8]), np.ones(6), np.ones(6), 1, -1, 8)[:2],
         ([1, 2, 4, 8], [1, 1, 1])),
        (areasum(np.arange(5.), np.arange(1., 5), np.ones(4), 0.5, 3.5), (7.5, math.sqrt(2.5))),
        (areasum(np.arange(5.), np.arange(1., 6), np.ones(5), 0.5, 3.5), (9, math.sqrt(41) / 4)),
        (areasum(np.arange(5.), np.arange(1., 6), np.ones(5), 0.5, 1.5), (2, math.sqrt(38) / 8)),
        (gradone(a([1., 2, 3, 4]), a([1., 4, 9, 16]), np.ones(4)),
         ([0, 4, 6, 0], [0, math.sqrt(2) / 2, math.sqrt(2) / 2, 0])),
        (gradtwo(a([1., 2, 3, 4]), a([1., 4, 9, 16]), np.ones(4)),
         ([0, 2, 2, 0], [0, math.sqrt(6), math.sqrt(6), 0])),
        (axisconv(a([0., 5, 10, 15]), a([1., 2, 3]), np.ones(3), "t", 0, 0, 10, 2, 0.5, 0, "e")[0],
         E_MEV * 144 / a([15., 10, 5]) ** 2),
        (deglitch(np.arange(1., 6), a([1., 10, 1, 10, 1]), np.ones(5), [0, 0, 1, 0], [0, 0, 2, 0])[0],
         np.ones(5)),
        (deglitch(a([0., 1, 4]), a([2., 50, 6]), a([1., 1, 2]), [0, 0, 1, 0], [0, 0, 2, 0]),
         ([2, 3, 6], [1, math.sqrt(13) / 4, 2])),
    ]
    for k, (got, want) in enumerate(known):
        if not isinstance(want, tuple):
            got, want = (got,), (want,)
        if not close(got, want):
            raise SystemExit(f"numpy_compare.py: check {k + 1} gives {got}, not {want}")


def timed(fn, args, calls, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        for _ in range(calls):
            fn(*args)
        times.append((time.perf_counter() - start) / calls)
    return statistics.median(times)


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out = argv[1]
    quick = "--quick" in argv[2:]
    if np is None:
        print("numpy not installed (Debian python3-numpy): numpy column skipped")
        if os.path.exists(out):
            os.remove(out)
        return 0
    self_check()
    plan = [(100, 1000, 3) if quick else (100, 10000, 7), (1000000, 1, 3 if quick else 11)]
    lines = [f"# numpy {np.__version__}, Python {sys.version.split()[0]}"]
    for key, fn, make in CASES:
        for n, calls, runs in plan:
            lines.append(f"{key}\t{n}\t{timed(fn, make(n), calls, runs):.9g}")
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print(f"numpy {np.__version__}: {len(lines) - 1} timings in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
