"""The build's facts: the values the CMake files set once (the main window's
title, the product's name, the version and the rest), as CMake writes them
into the build folder's facts.json (packaging/CMakeLists.txt), the same facts
as facts.sh beside it. CTest names the file in AMMETER_FACTS
(tests/CMakeLists.txt); a test run by hand reads that of build/, the default
build folder, unless AMMETER_FACTS names another.
"""

import functools
import json
import os

from .core import Failure

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


@functools.cache
def build_facts():
    """Every fact of the build, by its name."""
    path = os.environ.get("AMMETER_FACTS") or os.path.join(SOURCE_DIR, "build", "facts.json")
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        raise Failure(f"{path} is missing: configure the build (cmake -S . -B build), "
                      "or set AMMETER_FACTS to another build's facts.json") from None


def build_fact(name):
    """One fact of the build; a fact it does not give is a Failure, named."""
    value = build_facts().get(name)
    if not value:
        raise Failure(f"the build's facts give no {name}")
    return value
