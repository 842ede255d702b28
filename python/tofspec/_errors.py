"""The exceptions and the warning category of tofspec."""


class Error(ValueError):
    """A call that tofspec refused or could not complete.

    The message is the one the Octave modules give, and ``identifier`` names
    why, as ``tofspec:<function>:<why>`` (for example
    ``tofspec:gridcopy:notAscending``).
    """

    identifier = ""


class ClassError(Error, TypeError):
    """An input of a class that tofspec does not take (complex, bool, object)."""


class PrintedLine(UserWarning):
    """A line that a function printed about a spectrum, as the Octave modules print it."""
