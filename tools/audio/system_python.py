"""The generator needs numpy from Debian's python3-numpy, which belongs to the system Python.
Imported first by each script: under an interpreter without numpy, run the script again under
/usr/bin/python3."""

import os
import sys

try:
    import numpy  # noqa: F401
except ImportError:
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise
