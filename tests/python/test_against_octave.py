# The Python functions against the Octave modules on the same inputs, in one
# Octave session: the same outputs bit for bit, or the same message and
# identifier, and the same printed lines.
import os
import subprocess
import warnings

import numpy as np
import pytest

import tofspec

nan = np.nan
x6 = np.arange(6.0)
y5 = np.array([1.0, 3.0, 2.0, 5.0, 4.0])
e5 = np.array([0.1, 0.3, 0.2, 0.5, 0.4])
Y = np.vstack([y5, 2 * y5, y5 + 0.5])
E = np.vstack([e5, e5, 2 * e5])
Xs = np.vstack([x6, x6 * 1.5, np.append(x6[:4] * 2, [nan, nan])])
spiky = np.array([1.0, 1.1, 40.0, 0.9, 1.0, 1.2, 1.0, 1.1])

cases = [
    ("gridcopy", (x6, y5, e5, np.array([0.0, 0.7, 2.5, 5.0]))),
    ("gridcopy", (x6, Y, E, np.array([0.5, 1.5, 4.0]))),
    ("gridcopy", (Xs, Y, E, np.array([0.0, 2.0, 6.0]))),
    ("gridcopy", (x6[::-1], y5, e5, x6)),
    ("gridcopy", (x6, y5, e5, np.array([1.0]))),
    ("gridlay", (x6, y5, e5, np.array([0.0, 0.5, 2.0, 1.5, 5.0]))),
    ("gridlay", (Xs, Y, E, np.array([0.0, 0.5, 10.0]))),
    ("binmerge", (x6, y5, e5, 0.0, 2.0, 5.0)),
    ("binmerge", (x6, Y, E, 0.5, -0.5, 5.0)),
    ("binmerge", (x6, y5, e5, 0.0, 0.0, 5.0)),
    ("areasum", (x6, y5, e5, 0.5, 3.7)),
    ("areasum", (x6, Y, E, np.array([0.5, 1.0, -3.0]), 4.0)),
    ("areasum", (1.0, 2.0, 1.0, 0.0, 1.0)),
    ("areasum", (x6, y5, e5, np.zeros(0), np.zeros(0))),
    ("gradone", (x6[:5], y5, e5)),
    ("gradone", (x6, Y, E)),
    ("gradtwo", (x6[:5] ** 2, y5, e5)),
    ("gradtwo", (x6[:5], np.array([1.0, nan, 2.0, 3.0, 4.0]), e5)),
    ("axisconv", (x6 + 1.0, y5, e5, "t", 0, 0.0, 10.0, 4.0, 0.5, 0.0, "lam")),
    ("axisconv", (x6 + 1.0, Y, E, "t", 1, 0.0, 10.0, 4.0, 0.5, 25.0, "w")),
    ("axisconv", (x6 + 1.0, y5, e5, "t", 0, 0.0, 10.0, 4.0, 0.5, 0.0, "nonsense")),
    ("deglitch", (np.arange(8.0), spiky, np.ones(8), np.array([0.0, 0, 1, 1]),
                  np.array([0.0, 0, 3, 2]))),
    ("deglitch", (np.arange(8.0), np.vstack([spiky, spiky[::-1]]), np.ones((2, 8)),
                  np.array([0.0, 0, 1, 1]), np.array([0.0, 0, 3, 2]))),
    ("gridcopy", (x6, y5 + 1j, e5, x6)),
    ("gridcopy", (x6, y5, e5)),
]

outputs = {"gridlay": 3, "binmerge": 3, "axisconv": 3}


def octave_literal(value, path):
    """An Octave expression for value, its numbers read from a file at path."""
    if isinstance(value, str):
        return "'" + value.replace("'", "''") + "'"
    a = np.asarray(value)
    if a.dtype.kind == "c":
        a.astype(np.complex128).view(np.float64).tofile(path)
        rows, columns = (a.shape[-1] if a.ndim else 1), int(a.size // max(
            a.shape[-1] if a.ndim else 1, 1))
        return ("complex_read('%s', %d, %d)" % (path, rows, columns))
    a = a.astype(np.float64)
    a.tofile(path)
    rows = a.shape[-1] if a.ndim else 1
    columns = a.size // rows if rows else (int(np.prod(a.shape[:-1])) if a.ndim else 1)
    return "plain_read('%s', %d, %d)" % (path, rows, columns)


def octave_results(tmp, module_dir):
    lines = [
        "1;",
        "function a = plain_read(p, r, c)",
        "  f = fopen(p, 'r'); a = fread(f, [r, c], 'double'); fclose(f);",
        "  a = reshape(a, r, c);",
        "end",
        "function a = complex_read(p, r, c)",
        "  f = fopen(p, 'r'); v = fread(f, [2, r * c], 'double'); fclose(f);",
        "  a = reshape(complex(v(1, :), v(2, :)), r, c);",
        "end",
    ]
    for i, (name, args) in enumerate(cases):
        given = ", ".join(octave_literal(a, os.path.join(tmp, "in_%d_%d" % (i, k)))
                          for k, a in enumerate(args))
        base = os.path.join(tmp, "out_%d" % i)
        lines += [
            "a = {%s}; out = cell(1, %d);" % (given, outputs.get(name, 2)),
            "caught = [];",
            "printed = evalc('try, [out{:}] = %s(a{:}); catch caught, end');" % name,
            "if isempty(caught)",
            "  f = fopen('%s', 'w');" % base,
            "  for k = 1:numel(out), fwrite(f, size(out{k}), 'double');"
            " fwrite(f, out{k}, 'double'); end",
            "  fclose(f); err = ''; id = '';",
            "else",
            "  err = caught.message; id = caught.identifier;",
            "end",
            "f = fopen('%s.txt', 'w'); fprintf(f, '%%s\\n%%s\\n%%s', id, err, printed);"
            " fclose(f);" % base,
        ]
    script = os.path.join(tmp, "compare.m")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    subprocess.run([os.environ["TOFSPEC_OCTAVE"], "--no-history", "--quiet", "--norc",
                    "--path", module_dir, script], check=True, cwd=tmp)


@pytest.fixture(scope="module")
def octave(tmp_path_factory):
    module_dir = os.path.abspath(os.environ.get("TOFSPEC_OCTAVE_MODULES", ""))
    if not os.environ.get("TOFSPEC_OCTAVE_MODULES") or not os.environ.get("TOFSPEC_OCTAVE"):
        pytest.skip("no Octave modules to compare with")
    tmp = str(tmp_path_factory.mktemp("octave"))
    octave_results(tmp, module_dir)
    return tmp


def read_outputs(path, count):
    raw = np.fromfile(path, dtype=np.float64)
    values, at = [], 0
    for _ in range(count):
        rows, columns = int(raw[at]), int(raw[at + 1])
        values.append(((rows, columns), raw[at + 2:at + 2 + rows * columns]))
        at += 2 + rows * columns
    return values


@pytest.mark.parametrize("i", range(len(cases)), ids=[
    "%d_%s" % (i, c[0]) for i, c in enumerate(cases)])
def test_same_as_octave(octave, i):
    name, args = cases[i]
    before = [np.array(a, copy=True) if not isinstance(a, str) else a for a in args]
    with open(os.path.join(octave, "out_%d.txt" % i)) as f:
        identifier, message, printed = (f.read().split("\n", 2) + ["", ""])[:3]
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        try:
            got = getattr(tofspec, name)(*args)
        except tofspec.Error as error:
            assert identifier, "Octave gave outputs, Python raised %r" % error
            assert str(error) == message
            assert error.identifier == identifier
            got = None
    lines = "".join(str(w.message) + "\n" for w in caught
                    if issubclass(w.category, tofspec.PrintedLine))
    assert lines == printed
    for a, b in zip(args, before):
        if not isinstance(a, str):
            assert np.array_equal(np.asarray(a), b, equal_nan=True)
    if got is None:
        return
    assert not identifier, "Python gave outputs, Octave raised " + message
    expected = read_outputs(os.path.join(octave, "out_%d" % i), len(got))
    for value, ((rows, columns), bits) in zip(got, expected):
        value = np.asarray(value)
        assert value.size == rows * columns
        if value.ndim == 2:
            assert value.shape == (columns, rows)
        assert value.tobytes() == bits.tobytes()
