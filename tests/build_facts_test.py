#!/usr/bin/env python3
"""The build's facts as the shell scripts and the Python tests read them:
BUILD_DIR/facts.sh, sourced by sh, and BUILD_DIR/facts.json give the same
facts under the same names, none of them empty. CMake writes both from one
list (packaging/CMakeLists.txt), and facts.sh.in names each fact once more.

    python3 tests/build_facts_test.py BUILD_DIR
"""

import json
import os
import subprocess
import sys


def shell_facts(path):
    """The AMMETER_ variables that sourcing the file sets, in a shell that
    starts with no environment of its own."""
    listing = subprocess.run(["env", "-i", "PATH=/usr/bin:/bin", "sh", "-c", 'set -a && . "$1" && env -0', "sh", path],
                             check=True, capture_output=True, timeout=60).stdout.decode("utf-8")
    return dict(entry.split("=", 1) for entry in listing.split("\0") if entry.startswith("AMMETER_"))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    build_dir = sys.argv[1]
    from_shell = shell_facts(os.path.join(build_dir, "facts.sh"))
    with open(os.path.join(build_dir, "facts.json"), encoding="utf-8") as f:
        from_json = json.load(f)
    problems = [f"{name}: facts.sh gives {from_shell.get(name)!r}, facts.json {from_json.get(name)!r}"
                for name in sorted(from_shell.keys() | from_json.keys())
                if from_shell.get(name) != from_json.get(name) or not from_shell.get(name)]
    if problems:
        print("FAIL: the build's facts differ or are empty:\n  " + "\n  ".join(problems), flush=True)
        return 1
    print(f"PASS: facts.sh and facts.json give the same {len(from_json)} facts", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
