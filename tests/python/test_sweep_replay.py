# The sweep of malformed and good calls (tests/octave/sweep_calls_test.m),
# recorded with the MEX files, replayed through Python: every call Python can
# make as Octave made it gives the same outputs bit for bit, printed lines,
# message and identifier.
import json
import os
import subprocess
import warnings

import numpy as np
import pytest

import tofspec

here = os.path.dirname(os.path.abspath(__file__))
octave_tests = os.path.join(here, "..", "octave")
outputs = {"gridlay": 3, "binmerge": 3, "axisconv": 3}


@pytest.fixture(scope="module")
def sweep(tmp_path_factory):
    modules = os.environ.get("TOFSPEC_OCTAVE_MODULES")
    octave = os.environ.get("TOFSPEC_OCTAVE")
    if not modules or not octave:
        pytest.skip("no Octave modules to record the sweep with")
    work = tmp_path_factory.mktemp("sweep")
    record, exported = str(work / "record.bin"), str(work / "sweep.json")
    command = [octave, "--no-history", "--quiet", "--norc"]
    subprocess.run(command + ["--path", os.path.abspath(modules), "--path",
                              os.path.join(octave_tests, "support"),
                              os.path.join(octave_tests, "sweep_calls_test.m")],
                   env=dict(os.environ, TOFSPEC_SWEEP_RECORD=record), check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(command + [os.path.join(here, "sweep_export.m"), record, exported],
                   check=True, stdout=subprocess.DEVNULL)
    with open(exported) as f:
        return json.load(f)


def python_input(given):
    if given["kind"] == "text":
        return given["text"]
    dims = [int(d) for d in given["size"]][::-1]
    values = np.frombuffer(bytes.fromhex(given["re"]), dtype="<f8")
    if given["im"]:
        values = values + 1j * np.frombuffer(bytes.fromhex(given["im"]), dtype="<f8")
    if given["kind"] == "bool":
        values = values != 0
    return values.reshape(dims)


def replay(call):
    args = [python_input(a) for a in call["args"]]
    message, identifier, got = "", "", ()
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        try:
            got = getattr(tofspec, call["name"])(*args)
        except tofspec.Error as error:
            message, identifier = str(error), error.identifier
    printed = "".join(str(w.message) + "\n" for w in caught
                      if issubclass(w.category, tofspec.PrintedLine))
    return message, identifier, printed, got


def test_sweep_replays_bit_for_bit(sweep):
    compared, differ = 0, []
    for call in sweep:
        if call["nlhs"] != outputs.get(call["name"], 2):
            continue
        compared += 1
        message, identifier, printed, got = replay(call)
        expected = call["out"] if isinstance(call["out"], list) else [call["out"]]
        same = (message == call["message"] and identifier == call["identifier"]
                and printed == call["printed"] and len(got) == len(expected) * (not message))
        for value, out in zip(got, expected):
            bits = np.asarray(value, dtype=np.float64).tobytes()
            same = same and bits == bytes.fromhex(out["bits"]) and np.size(value) == np.prod(
                out["size"])
        if not same:
            differ.append("%s: %r %r / %r %r" % (call["label"], message, call["message"],
                                               printed, call["printed"]))
    assert compared > 100
    assert not differ, "%d of %d calls differ:\n" % (len(differ), compared) + "\n".join(
        differ[:20])
