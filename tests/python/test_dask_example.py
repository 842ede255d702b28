# examples/dask_instrument.py on a LocalCluster of two worker processes: its
# blocks give the bits of one call on the whole instrument.
import os
import subprocess
import sys

import pytest

pytest.importorskip("dask.array")
pytest.importorskip("distributed")

example = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "dask_instrument.py")


def test_blocks_on_two_worker_processes_give_the_bits_of_one_call():
    environment = dict(os.environ)
    package = os.environ.get("TOFSPEC_PYTHON_DIR")
    if package:
        environment["PYTHONPATH"] = os.pathsep.join(
            p for p in (package, environment.get("PYTHONPATH")) if p)
    run = subprocess.run([sys.executable, example, "--spectra", "600", "--block", "150",
                          "--workers", "2"], env=environment, capture_output=True,
                         text=True, timeout=240)
    assert run.returncode == 0, run.stdout + run.stderr
    assert "on 2 worker processes" in run.stdout
    assert "the blocks give the bits of one call" in run.stdout
