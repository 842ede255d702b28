# The package as the build made it (build/python), and the Octave modules to
# compare it with, both named by ctest (tests/CMakeLists.txt).
import os
import sys

package = os.environ.get("TOFSPEC_PYTHON_DIR")
if package:
    sys.path.insert(0, package)
