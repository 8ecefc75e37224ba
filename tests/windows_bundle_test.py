#!/usr/bin/env python3
"""The Windows program as Explorer and the loader see it, read from the files
themselves (no Wine needed).

    python3 tests/windows_bundle_test.py BUNDLE VERSION PRODUCT_NAME QT_MAJOR

- ammeter-lab.exe is a GUI program (no console window opens beside it);
- its resources hold the icon (48, 96, 128 and 256 px), the version and the
  Russian name, and the manifest: the common controls of version 6 (the
  visual styles), asInvoker (no elevation prompt), per-monitor DPI awareness;
- the Qt libraries it loads are Core, Gui and Widgets of the Qt the build
  used (QT_MAJOR: Qt5Core.dll ... for Qt 5), and no other Qt's;
- the bundle holds every library that its files load, besides the system's
  own, and nothing that none of them loads (the plugins excepted, which Qt
  loads from their folders by name);
- every file of the bundle is built for the Windows of the build (the build's
  facts: win64, every file PE32+ for x86-64; win32, PE32 for i386): a bundle
  of mixed files does not start.

Uses the MinGW objdump and icoutils' wrestool and icotool; exits 77 where
they are missing.
"""

import os
import re
import subprocess
import sys
import tempfile

from harness.core import Failure, need, run_checks
from harness.facts import build_fact
from harness.pe import ARCHITECTURES, OBJDUMP, architecture, headers, imports

PROGRAM = "ammeter-lab.exe"
PLUGIN_FOLDERS = ("platforms", "styles")
ICON_SIZES = {48, 96, 128, 256}
# The libraries of Windows itself, which a program never carries.
SYSTEM_LIBRARY = re.compile(
    r"^(kernel32|user32|gdi32|shell32|ole32|oleaut32|advapi32|comdlg32|imm32|winmm|ws2_32|version|"
    r"shlwapi|uxtheme|dwmapi|netapi32|userenv|setupapi|wtsapi32|d3d9|d3d11|dxgi|dcomp|authz|"
    r"msvcrt|mpr|uuid|ntdll|crypt32|secur32|bcrypt|dwrite|d2d1|shcore|winspool|api-ms-win-.*)\.dll$", re.IGNORECASE)


def run(*args):
    return subprocess.run(args, capture_output=True, check=True).stdout


def check_program(exe, version, product_name):
    account = headers(exe)
    if not re.search(r"Subsystem\s+00000002\s+\(Windows GUI\)", account):
        raise Failure(f"{PROGRAM} is not a GUI program: {re.search(r'Subsystem.*', account).group(0)}")

    manifest = run("wrestool", "-x", "--raw", "--type=24", exe).decode("utf-8", errors="replace")
    for what, pattern in (
            ("the common controls of version 6", r'name="Microsoft\.Windows\.Common-Controls"\s+version="6\.0\.0\.0"'),
            ("no elevation prompt", r'requestedExecutionLevel\s+level="asInvoker"'),
            ("per-monitor DPI awareness", r"<dpiAwareness[^>]*>PerMonitorV2"),
            ("DPI awareness for older Windows", r"<dpiAware[^>]*>true/pm<")):
        if not re.search(pattern, manifest):
            raise Failure(f"the manifest does not ask for {what}:\n{manifest}")

    strings = run("wrestool", "-x", "--raw", "--type=16", exe).decode("utf-16-le", errors="replace")
    for name, expected in (("ProductName", product_name), ("FileDescription", product_name),
                           ("ProductVersion", version), ("FileVersion", version)):
        found = re.search(name + "\0+([^\0]*)", strings)
        if not found or found.group(1) != expected:
            raise Failure(f"the version resource's {name} is {found.group(1) if found else None!r}, "
                          f"expected {expected!r}")

    with tempfile.TemporaryDirectory() as folder:
        run("wrestool", "-x", "--type=group_icon", "-o", folder, exe)
        icons = [os.path.join(folder, f) for f in os.listdir(folder)]
        if len(icons) != 1:
            raise Failure(f"{PROGRAM} holds {len(icons)} icons, expected one")
        listing = run("icotool", "-l", icons[0]).decode()
        sizes = {int(w) for w in re.findall(r"--width=(\d+)", listing)}
        if sizes != ICON_SIZES:
            raise Failure(f"the icon has the sizes {sorted(sizes)}, expected {sorted(ICON_SIZES)}")
    print(f"{PROGRAM}: a GUI program; icon {sorted(ICON_SIZES)}, version {version}, "
          f"name {product_name!r}, manifest as asked", flush=True)


def check_bundle(bundle, qt_major):
    top = {f.lower() for f in os.listdir(bundle) if os.path.isfile(os.path.join(bundle, f))}
    plugins = [os.path.join(bundle, d, f) for d in PLUGIN_FOLDERS
               for f in sorted(os.listdir(os.path.join(bundle, d)))]
    if PROGRAM not in top:
        raise Failure(f"no {PROGRAM} in the bundle")
    if not plugins:
        raise Failure("no plugins in the bundle")
    # Everything the program and its plugins load, followed through the
    # bundle's own libraries.
    loaded, todo = set(), [os.path.join(bundle, PROGRAM), *plugins]
    while todo:
        for name in imports(todo.pop()):
            if SYSTEM_LIBRARY.match(name) or name.lower() in loaded:
                continue
            if name.lower() not in top:
                raise Failure(f"{name} is loaded but not in the bundle")
            loaded.add(name.lower())
            todo.append(os.path.join(bundle, name))
    qt = sorted(name for name in loaded if name.startswith("qt"))
    expected_qt = [f"qt{qt_major}{module}.dll" for module in ("core", "gui", "widgets")]
    if qt != expected_qt:
        raise Failure(f"the Qt libraries loaded are {qt}, expected {expected_qt}")
    unused = sorted(top - loaded - {PROGRAM})
    if unused:
        raise Failure(f"the bundle holds what nothing loads: {unused}")
    extra = sorted(d for d in os.listdir(bundle)
                   if os.path.isdir(os.path.join(bundle, d)) and d not in PLUGIN_FOLDERS)
    if extra:
        raise Failure(f"the bundle holds other folders: {extra}")
    print(f"bundle: {PROGRAM}, {sorted(loaded)}, plugins "
          f"{[os.path.relpath(p, bundle) for p in plugins]}", flush=True)


def check_architecture(bundle, expected):
    files = sorted(os.path.join(root, name) for root, _, names in os.walk(bundle) for name in names)
    wrong = [f"{os.path.relpath(f, bundle)} ({architecture(f) or 'not a PE file of either'})"
             for f in files if architecture(f) != expected]
    if wrong:
        raise Failure(f"files of the bundle are not {ARCHITECTURES[expected][2]}: {', '.join(wrong)}")
    print(f"bundle: all {len(files)} files {ARCHITECTURES[expected][2]}", flush=True)


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    bundle, version, product_name, qt_major = sys.argv[1:]
    need(OBJDUMP, "wrestool", "icotool", packages="tools/packages-windows.txt")

    def checks():
        check_program(os.path.join(bundle, PROGRAM), version, product_name)
        check_bundle(bundle, qt_major)
        check_architecture(bundle, build_fact("AMMETER_WINDOWS_ARCHITECTURE"))
        return "PASS: the Windows program and its bundle"
    return run_checks(checks)


if __name__ == "__main__":
    sys.exit(main())
