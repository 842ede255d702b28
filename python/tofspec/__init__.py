"""Neutron time-of-flight spectra: rebinning, regrouping, integration,
derivatives, unit conversion and spike removal, exact and fast.

The same eight functions as the Octave modules, with the same arguments, on
NumPy arrays of float64: a 1-D array is one spectrum, a 2-D array of shape
(nspectra, nbins) one spectrum per row. Every function returns a tuple of its
outputs. A refused call raises tofspec.Error (a ValueError; an input of the
wrong class raises tofspec.ClassError, also a TypeError), whose identifier
names why; printed lines come as warnings of category tofspec.PrintedLine.
"""

from ._errors import ClassError, Error, PrintedLine
from ._gridcopy import gridcopy
from ._gridlay import gridlay
from ._binmerge import binmerge
from ._areasum import areasum
from ._gradone import gradone
from ._gradtwo import gradtwo
from ._axisconv import axisconv
from ._deglitch import deglitch
from . import _gridcopy, _gridlay, _binmerge, _areasum, _gradone, _gradtwo, \
    _axisconv, _deglitch

__all__ = ["gridcopy", "gridlay", "binmerge", "areasum", "gradone", "gradtwo",
           "axisconv", "deglitch", "set_num_threads", "Error", "ClassError",
           "PrintedLine"]

_modules = (_gridcopy, _gridlay, _binmerge, _areasum, _gradone, _gradtwo,
            _axisconv, _deglitch)


def set_num_threads(n):
    """Caps the threads of every later call at n (None: no cap of its own).

    TOFSPEC_NUM_THREADS, read at each call, caps them as well; the smaller
    cap holds.
    """
    if n is None:
        n = 0
    elif int(n) != n or n < 1:
        raise ValueError("set_num_threads takes a positive whole number or None")
    for module in _modules:
        module._set_threads(int(n))
