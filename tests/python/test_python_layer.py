# What only the Python package has: how arrays are read and made, its
# exceptions and warnings, and calls from several Python threads at once.
import inspect
import os
import re
import threading
import time
import warnings

import numpy as np
import pytest

import tofspec

x = np.arange(6.0)
y = np.array([1.0, 3.0, 2.0, 5.0, 4.0])
e = np.array([0.1, 0.3, 0.2, 0.5, 0.4])
xout = np.array([0.0, 0.7, 2.5, 5.0])
reference = tofspec.gridcopy(x, y, e, xout)


def same_bits(a, b):
    return np.asarray(a).tobytes() == np.asarray(b).tobytes()


# Inputs that NumPy reads as these float64 values without loss give the same bits.
converted = [
    ("lists_of_ints", ([0, 1, 2, 3, 4, 5], y.tolist(), e, xout)),
    ("int32_and_float32", (x.astype(np.int32), y.astype(np.float32), e, xout)),
    ("strided_views", (np.repeat(x, 2)[::2], np.repeat(y, 3)[1::3], e, xout)),
    ("big_endian", (x.astype(">f8"), y, e, xout)),
]


@pytest.mark.parametrize("name,args", converted, ids=[c[0] for c in converted])
def test_inputs_read_as_float64(name, args):
    got = tofspec.gridcopy(*args)
    assert all(same_bits(a, b) for a, b in zip(got, reference))


refused = [
    ("bool_array", (x, y > 2, e, xout), "notNumeric"),
    ("complex_values", (x, y + 0j, e, xout), "notDouble"),
    ("objects", (x, None, e, xout), "notNumeric"),
    ("text_array", (x, np.array(["a", "b"]), e, xout), "notNumeric"),
    ("long_double", (x.astype(np.longdouble), y, e, xout), "notDouble"),
]


@pytest.mark.parametrize("name,args,why", refused, ids=[c[0] for c in refused])
def test_classes_refused_as_type_errors(name, args, why):
    with pytest.raises(TypeError) as caught:
        tofspec.gridcopy(*args)
    assert isinstance(caught.value, tofspec.Error)
    assert caught.value.identifier == "tofspec:gridcopy:" + why


def test_refusal_is_a_value_error_with_identifier():
    with pytest.raises(ValueError) as caught:
        tofspec.gridcopy(x[::-1], y, e, xout)
    assert isinstance(caught.value, tofspec.Error)
    assert not isinstance(caught.value, TypeError)
    assert caught.value.identifier == "tofspec:gridcopy:notAscending"
    assert str(caught.value).startswith("gridcopy: Input #1 must be in ascending order")


def test_layouts_of_outputs():
    Y, E = np.vstack([y, 2 * y]), np.vstack([e, e])
    # One spectrum per row; a shared grid is one 1-D array.
    xo, yo, eo = tofspec.gridlay(x, Y, E, np.array([0.0, 1.0, 5.0]))
    assert xo.shape == (6,) and yo.shape == (2, 5) and eo.shape == (2, 5)
    # One row of a 2-D array stays 2-D.
    yo, eo = tofspec.gridcopy(x, y[np.newaxis, :], e[np.newaxis, :], xout)
    assert yo.shape == (1, 3) and same_bits(yo[0], reference[0])
    # areasum: numbers for one spectrum, 1-D arrays for many.
    one = tofspec.areasum(x, y, e, 0.5, 3.7)
    many = tofspec.areasum(x, Y, E, 0.5, 3.7)
    assert all(isinstance(v, float) for v in one)
    assert many[0].shape == (2,) and many[0][0] == one[0]


def test_outputs_are_new_arrays_of_their_own():
    Y = np.vstack([y, y])
    for value in tofspec.gradone(x[:5], Y, Y):
        assert value.flags.owndata and value.flags.writeable and value.flags.c_contiguous
        assert not np.shares_memory(value, Y)


def test_printed_lines_are_warnings_of_their_own_category():
    with pytest.warns(tofspec.PrintedLine, match="Must have at least two data points"):
        with pytest.raises(tofspec.Error):
            tofspec.areasum(1.0, 2.0, 1.0, 0.0, 1.0)
    with warnings.catch_warnings():
        warnings.simplefilter("error", tofspec.PrintedLine)
        with pytest.raises(tofspec.PrintedLine):
            tofspec.areasum(1.0, 2.0, 1.0, 0.0, 1.0)


signatures = {
    "gridcopy": "(x, y, e, xout, /)",
    "gridlay": "(x, y, e, xbounds, /)",
    "binmerge": "(x, y, e, xlo, dx, xhi, /)",
    "areasum": "(x, y, e, xlo, xhi, /)",
    "gradone": "(x, y, e, /)",
    "gradtwo": "(x, y, e, /)",
    "axisconv": "(x, y, e, units_in, emode, delta, x1, x2, twotheta, efix, units_out, /)",
    "deglitch": "(x, y, e, options, values, /)",
}


def test_help_is_the_modules_help_under_its_signature():
    assert "[yout, eout] = gridcopy(x, y, e, xout)" in tofspec.gridcopy.__doc__
    for name, signature in signatures.items():
        assert str(inspect.signature(getattr(tofspec, name))) == signature


def test_set_num_threads_refuses_what_is_no_count():
    for bad in (0, -1, 1.5):
        with pytest.raises(ValueError):
            tofspec.set_num_threads(bad)


def big_call():
    rng = np.random.default_rng(7)
    n, m = 2000, 600
    grid = np.cumsum(rng.uniform(0.5, 1.5, n + 1))
    Y = rng.normal(size=(m, n))
    return grid, Y, np.abs(Y), np.linspace(grid[0], grid[-1], 997)


def test_threads_give_the_same_bits():
    args = big_call()
    tofspec.set_num_threads(1)
    try:
        alone = tofspec.gridcopy(*args)
    finally:
        tofspec.set_num_threads(None)
    results = [None] * 6

    def work(k):
        results[k] = tofspec.gridcopy(*args)

    threads = [threading.Thread(target=work, args=(k,)) for k in range(len(results))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for got in results:
        assert all(same_bits(a, b) for a, b in zip(got, alone))


def test_a_small_call_keeps_its_bits_on_threads_of_its_own(monkeypatch):
    # Too small to let go of the interpreter's lock, yet split over threads.
    grid, Y, E, xout = big_call()
    Y, E = Y[:12, :40], E[:12, :40]
    grid, xout = grid[:41], np.linspace(grid[0], grid[40], 17)
    monkeypatch.setenv("TOFSPEC_THREAD_ELEMENTS", "1")
    monkeypatch.setenv("TOFSPEC_NUM_THREADS", "4")
    together = tofspec.gridcopy(grid, Y, E, xout)
    for k in range(len(Y)):
        alone = tofspec.gridcopy(grid, Y[k], E[k], xout)
        assert all(same_bits(a[k], b) for a, b in zip(together, alone))


def test_other_threads_run_while_a_large_call_does():
    # Another Python thread can only take a step inside the call's own time if
    # the call has let go of the interpreter's lock.
    grid, Y, E, xout = big_call()
    Y, E = np.tile(Y, (8, 1)), np.tile(E, (8, 1))
    span = {}
    steps = []

    def call():
        span["from"] = time.perf_counter()
        tofspec.gridcopy(grid, Y, E, xout)
        span["to"] = time.perf_counter()

    tofspec.set_num_threads(1)
    try:
        caller = threading.Thread(target=call)
        caller.start()
        while caller.is_alive():
            steps.append(time.perf_counter())
        caller.join()
    finally:
        tofspec.set_num_threads(None)
    # The middle half of the call, well clear of its way in and out.
    quarter = (span["to"] - span["from"]) / 4
    inside = [t for t in steps if span["from"] + quarter < t < span["to"] - quarter]
    assert len(inside) > 10


def test_readme_examples_run():
    readme = os.path.join(os.path.dirname(__file__), "..", "..", "README.md")
    with open(readme) as f:
        text = f.read()
    blocks = re.findall(r"^```python\n(.*?)^```", text, re.S | re.M)
    assert blocks
    for block in blocks:
        exec(compile(block.replace("help(", "str("), "README.md", "exec"), {})
