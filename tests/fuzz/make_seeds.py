#!/usr/bin/env python3
"""Writes the shared seed corpus (corpus/common) in the byte layout of decode.cpp.
Run it again only when that layout changes; the fuzzer grows its own corpus in
the build directory from these."""
import os

ASCENDING, EACH, CONSTANT, RAW, SMALL = 0, 2, 3, 4, 5
COLUMN, LONGER, SCALAR, ROWS, ROW, MATRIX, EMPTY = 0, 3, 4, 5, 6, 7, 8
NAN, INF = 11, 12


def column(shape=COLUMN, mode=ASCENDING, values=(), extra=()):
    """One input: double, a shape code (with its extra byte), a value mode."""
    return bytes([0, shape, *extra, mode, *values])


def ascending(start, n):
    """Start value, then n steps of 1 (one per element)."""
    return bytes([start, *([15] * n)])


def call(length, inputs, counts=(0, 0)):
    return bytes([*counts, length]) + b"".join(inputs)


seeds = {
    # x, y, e of one length (point data), then more inputs of the same kind.
    "point_data": call(4, [column(values=ascending(129, 4))] * 12),
    # x one longer than y and e (histogram data).
    "histogram_data": call(4, [column(LONGER, values=ascending(128, 5))]
                           + [column(values=ascending(132, 4))] * 11),
    # Scalars after the arrays, as limits and widths are.
    "arrays_then_scalars": call(5, [column(LONGER, values=ascending(128, 6))]
                                + [column(values=ascending(132, 5))] * 2
                                + [column(SCALAR, EACH, [128]), column(SCALAR, EACH, [136]),
                                   column(SCALAR, EACH, [144])] * 3),
    # Non-finite and extreme values.
    "nan_inf": call(6, [column(mode=EACH, values=[NAN, INF, 13, 14, 16, 17])] * 12),
    "raw_doubles": call(3, [column(mode=RAW, values=bytes(range(24)))] * 12),
    "unsorted": call(6, [column(mode=EACH, values=[140, 130, 150, 120, 160, 129])] * 12),
    "small_integers": call(4, [column(mode=SMALL, values=[2, 3, 2, 3])] * 12),
    # Empty arrays, rows and matrices.
    "empty": call(0, [column(EMPTY, EACH)] * 12),
    "rows_and_matrices": call(4, [column(ROW, values=ascending(128, 4)),
                                  column(MATRIX, extra=[1], values=ascending(128, 12))] * 6),
    # Other classes and counts.
    "other_classes": call(3, [bytes([176 + k, 0, 0, 128, 15, 15, 15]) for k in range(9)] * 2),
    "wrong_counts": call(3, [column(values=ascending(128, 3))] * 12, counts=(200, 201)),
    "no_inputs": bytes([192, 0, 0]),
}
here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "common")
os.makedirs(here, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
