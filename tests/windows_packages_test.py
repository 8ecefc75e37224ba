#!/usr/bin/env python3
"""The Windows packages as a school receives them, under Wine.

    python3 tests/windows_packages_test.py SOURCE_DIR PACKAGE SCENARIO [OTHER_PACKAGE]

PACKAGE is the .msi (tables, install) or the .zip (portable) that
packaging/windows/packages.sh wrote beside the bundle; the bundle is the
`bundle` folder beside it.

    tables    msiinfo reads the MSI's tables: the product's name, version,
              publisher and UpgradeCode are the project's (the 64-bit and the
              32-bit packages each their own), the package is for the
              Windows of the build (64-bit into the 64-bit Program Files,
              32-bit into the 32-bit one) and per machine, the shortcut has
              the Russian name
    install   in a fresh Wine prefix: msiexec /i /qn puts every file of the
              bundle and the licences into Program Files, the program starts
              from there, shows its window and ends with "Закрыть"; the
              Start-menu shortcut points at it; the uninstall entry has the
              name, version, publisher and icon. The same package again
              changes nothing; a newer version replaces it in place, an older
              one is refused; msiexec /x /qn leaves nothing behind
    portable  the zip unpacked into C:\\Учитель\\Лаб работа: the program starts
              and closes from there and writes nothing anywhere in the prefix
    beside    (the 32-bit package, with the 64-bit one as OTHER_PACKAGE) on a
              64-bit Windows: the 32-bit program goes into Program Files (x86)
              and the 64-bit one into Program Files, each with its uninstall
              entry; neither installation replaces or removes the other

Exits 0 when every check passed, 1 on the first failure, and 77 (skipped),
saying why, where Wine, msitools, wixl or an X server are missing here.
Only the Python standard library is used, beside the harness package of the
whole-program tests.
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

from harness import wine as wine_session  # the Wine prefix of the test's own
from harness.core import Failure, need, run_checks, skip
from harness.window import BUTTON5
from harness.wine import WineDesktop  # the Windows program on an X server

INSTALL_DIR = ("Program Files", "ammeter-lab")
# Where a 32-bit package goes on a 64-bit Windows.
INSTALL_DIR_32_ON_64 = ("Program Files (x86)", "ammeter-lab")
UNINSTALL_KEY = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
# A 32-bit program's entry on a 64-bit Windows.
UNINSTALL_KEY_32_ON_64 = "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
MSIEXEC_TIMEOUT_S = 300
# Windows Installer's answer when a newer version is installed already,
# as a Unix exit status carries it (its low eight bits).
ERROR_INSTALL_FAILURE = 1603 & 0xFF
LGPL_TEXT = "/usr/share/common-licenses/LGPL-3"
# The package of each Windows: the platform its summary names, its bits and
# the Program Files folder it installs into; and the bit of a component's
# attributes that makes it a 64-bit one.
MSI_PLATFORMS = {"win64": ("x64", 64, "ProgramFiles64Folder"), "win32": ("Intel", 32, "ProgramFilesFolder")}
MSIDB_COMPONENT_64BIT = 0x100


# ---------------------------------------------------------------- the project's facts

class Project:
    """What the project says the packages are: the build's facts, as
    packaging/windows/packages.sh reads them (BUILD_DIR/facts.sh, which CMake
    writes from the values set in the CMake files)."""

    def __init__(self, source_dir, build_dir):
        self.source_dir = source_dir
        facts = build_facts(os.path.join(build_dir, "facts.sh"))
        self.version = facts["AMMETER_VERSION"]
        self.publisher = facts["AMMETER_PUBLISHER"]
        self.upgrade_code = "{" + facts["AMMETER_WINDOWS_UPGRADE_CODE"] + "}"
        self.architecture = facts["AMMETER_WINDOWS_ARCHITECTURE"]
        # The 32-bit program's shortcut on a 64-bit Windows: a name of its own.
        self.shortcut_32_on_64 = facts.get("AMMETER_WINDOWS_SHORTCUT_32_ON_64")
        self.name = facts["AMMETER_PRODUCT_NAME"]
        self.licence = read(os.path.join(source_dir, "LICENSE"))

    def newer_version(self):
        major, minor, patch = (int(part) for part in self.version.split("."))
        return f"{major}.{minor}.{patch + 1}"


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def build_facts(path):
    """The facts of a build's facts.sh, by their names: read by the shell
    that the file is written for."""
    if not os.path.isfile(path):
        raise Failure(f"{path} is missing: the build's configure writes it")
    listing = subprocess.run(["sh", "-c", 'set -a && . "$1" && env -0', "sh", path],
                             check=True, capture_output=True, timeout=60).stdout.decode("utf-8")
    facts = dict(entry.split("=", 1) for entry in listing.split("\0") if entry.startswith("AMMETER_"))
    for name in ("AMMETER_VERSION", "AMMETER_PUBLISHER", "AMMETER_WINDOWS_UPGRADE_CODE",
                 "AMMETER_WINDOWS_ARCHITECTURE", "AMMETER_PRODUCT_NAME"):
        if not facts.get(name):
            raise Failure(f"{path} gives no {name}")
    return facts


def tree(folder):
    """Every file under the folder, by its path relative to it."""
    found = set()
    for root, _, files in os.walk(folder):
        for name in files:
            found.add(os.path.relpath(os.path.join(root, name), folder))
    return found


def expect_package_files(folder, bundle, project):
    """The folder holds every file of the bundle, unchanged, and the
    licences: the program's GPL and Qt's LGPL beside it, and the notice,
    which names every Qt library of the bundle."""
    present = tree(folder)
    missing = sorted(tree(bundle) - present)
    if missing:
        raise Failure(f"{folder} lacks these files of the bundle: {', '.join(missing)}")
    for rel in sorted(tree(bundle)):
        if not same_file(os.path.join(folder, rel), os.path.join(bundle, rel)):
            raise Failure(f"{rel} in {folder} differs from the bundle's")
    for name, text in (("LICENSE.txt", project.licence), ("LICENSE.LGPL-3.txt", read(LGPL_TEXT))):
        path = os.path.join(folder, name)
        if not os.path.isfile(path) or read(path) != text:
            raise Failure(f"{path} is missing or is not the licence's text")
    notice = os.path.join(folder, "NOTICE.txt")
    if not os.path.isfile(notice):
        raise Failure(f"{notice} is missing")
    unnamed = sorted(name for name in os.listdir(bundle)
                     if name.lower().startswith("qt") and name not in read(notice))
    if unnamed:
        raise Failure(f"{notice} does not name the bundle's {', '.join(unnamed)}")
    print(f"{folder}: the {len(tree(bundle))} files of the bundle and the licences", flush=True)


def same_file(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


# ---------------------------------------------------------------- the MSI's tables

def msi_table(msi, table):
    """The rows of a table of the MSI as dictionaries, read with msiinfo
    (in a folder of its own: it writes a table's binary data to files)."""
    with tempfile.TemporaryDirectory(prefix="ammeter-msiinfo-") as folder:
        out = subprocess.run(["msiinfo", "export", os.path.abspath(msi), table], capture_output=True, check=True,
                             timeout=60, cwd=folder)
    lines = out.stdout.decode("utf-8").splitlines()
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:]]


def need_package_tools(*tools):
    """Skips, naming the Debian package, when msitools or wixl is missing."""
    for tool in tools:
        if shutil.which(tool) is None:
            package = "wixl" if tool == "wixl" else "msitools"
            skip(f"{tool} is not installed: Debian's {package} (tools/packages-windows-packages.txt)")


def scenario_tables(project, msi, _bundle):
    need_package_tools("msiinfo")
    properties = {row["Property"]: row["Value"] for row in msi_table(msi, "Property")}
    expected = {
        "ProductName": project.name,
        "ProductVersion": project.version,
        "Manufacturer": project.publisher,
        "UpgradeCode": project.upgrade_code,
        "ALLUSERS": "1",  # per machine
    }
    for name, value in expected.items():
        if properties.get(name) != value:
            raise Failure(f"the MSI's {name} is {properties.get(name)!r}, not {value!r}")
        print(f"{name} = {value}", flush=True)
    if properties.get("ARPPRODUCTICON") not in {row["Name"] for row in msi_table(msi, "Icon")}:
        raise Failure("the MSI names no icon of its own for \"Apps and features\" (ARPPRODUCTICON)")
    summary = subprocess.run(["msiinfo", "suminfo", msi], capture_output=True, check=True,
                             timeout=60).stdout.decode("utf-8")
    platform, bits, program_files = MSI_PLATFORMS[project.architecture]
    if not re.search(rf"^Template: {platform};", summary, re.MULTILINE):
        raise Failure(f"the MSI is not a {bits}-bit package:\n" + summary)
    folders = {row["Directory"]: row for row in msi_table(msi, "Directory")}
    install_folder = folders.get("INSTALLDIR", {}).get("Directory_Parent")
    if install_folder != program_files:
        raise Failure(f"the MSI installs into {install_folder}, not the {bits}-bit Program Files ({program_files})")
    # A 64-bit component in a 32-bit package is refused by Windows Installer;
    # a 32-bit one in a 64-bit package would be redirected to the 32-bit folders.
    attributes = {int(row["Attributes"]) & MSIDB_COMPONENT_64BIT for row in msi_table(msi, "Component")}
    if attributes != {MSIDB_COMPONENT_64BIT if bits == 64 else 0}:
        raise Failure(f"the MSI's components are not all {bits}-bit")
    print(f"a {bits}-bit package for {program_files}", flush=True)
    # One shortcut; the 32-bit package has two, of which one is installed:
    # on a 64-bit Windows, where the 64-bit program may stand beside it, the
    # other, under a name of its own.
    conditions = {row["Component"]: row["Condition"] for row in msi_table(msi, "Component")}
    shortcuts = {row["Name"].split("|")[-1]: (conditions[row["Component_"]], row)
                 for row in msi_table(msi, "Shortcut")}
    expected = ({project.name: ""} if bits == 64 else
                {project.name: "NOT VersionNT64", project.shortcut_32_on_64: "VersionNT64"})
    if {name: condition for name, (condition, _) in shortcuts.items()} != expected:
        raise Failure(f"the MSI's shortcuts are {shortcuts}, not {expected} (names and conditions)")
    for _, row in shortcuts.values():
        if row["Directory_"] != "ProgramMenuFolder" or not row["Icon_"]:
            raise Failure(f"the shortcut is not in the Start menu with the program's icon: {row}")
    # The major upgrade: every older version of the same UpgradeCode is found
    # and removed.
    upgrades = msi_table(msi, "Upgrade")
    if not any(row["UpgradeCode"] == project.upgrade_code and row["VersionMax"] == project.version
               for row in upgrades):
        raise Failure(f"the MSI does not replace older versions of its UpgradeCode: {upgrades}")
    # wixl drops the Russian strings of the tables; the script writes them
    # again. The message that refuses a downgrade must not be left empty.
    for row in msi_table(msi, "LaunchCondition"):
        if not row["Description"]:
            raise Failure(f"the launch condition {row['Condition']!r} has no message")
    print("the MSI's tables: OK", flush=True)


# ---------------------------------------------------------------- Wine

class PackageDesktop(WineDesktop):
    """Xvfb with a fresh Wine prefix on it: installing and starting need no
    display mode of their own, so no Xorg is needed."""

    def __init__(self, workdir, windows=None):
        wine_session.skip_without_wine(windows)
        need("Xvfb", "xdotool", "xwininfo")
        super().__init__(workdir, workdir)  # the program's path is given at each run
        self.msiexec_runs = 0
        self.windows = windows  # the Windows of the prefix: the build's own unless given

    def __enter__(self):
        try:
            self.start_xvfb()
            # Windows programs see this machine's environment: the X11
            # platform asked for there is no platform of the Windows Qt.
            self.env.pop("QT_QPA_PLATFORM", None)
            self.make_prefix(architecture=self.windows)
        except BaseException:
            self.cleanup()
            raise
        return self

    def __exit__(self, *_):
        self.cleanup()

    def msiexec(self, *args, expected=0):
        """Runs msiexec silently with a verbose log of its own; shows the
        log's end when it ends with another status than expected."""
        self.msiexec_runs += 1
        log = os.path.join(self.workdir, f"msiexec-{self.msiexec_runs}.log")
        print("msiexec " + " ".join(args) + " /qn", flush=True)
        status = self.prefix.tool("wine", "msiexec", *args, "/qn", "/l*v", wine_session.windows_path(log),
                                  timeout=MSIEXEC_TIMEOUT_S, check=False)
        if status != expected and os.path.exists(log):
            with open(log, "rb") as f:
                raw = f.read()
            text = raw.decode("utf-16" if raw.startswith(b"\xff\xfe") else "utf-8", errors="replace")
            print("\n".join(text.splitlines()[-15:]), flush=True)
        return status

    def run_program(self, exe, cwd=None):
        """Starts the Windows program (its path as Windows sees it), waits
        for its window, clicks "Закрыть" and expects it to end with status 0."""
        self.binary = exe
        self.start_app(cwd=cwd)
        self.find_window(centred=False)
        print(f"window {self.window} titled {self.run('xdotool', 'getwindowname', self.window).strip()!r}",
              flush=True)
        self.click(BUTTON5)
        self.ends_with_status_0("closed by «Закрыть»")
        print("the program showed its window and ended with «Закрыть»", flush=True)

    # -- what the prefix holds

    def drive_c_path(self, *parts):
        return os.path.join(self.prefix.drive_c, *parts)

    def start_menu_shortcuts(self, name):
        """The program's shortcuts in the Start menu, for all users and for
        the installing user: Wine 8 puts a per-machine installation's
        shortcuts into the user's Start menu, Windows into all users'."""
        folders = [self.drive_c_path("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs")]
        users = self.drive_c_path("users")
        for user in sorted(os.listdir(users)) if os.path.isdir(users) else []:
            folders.append(os.path.join(users, user, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                                        "Programs"))
        return [os.path.join(f, name + ".lnk") for f in folders if os.path.exists(os.path.join(f, name + ".lnk"))]

    def uninstall_entries(self, project):
        """The "Apps and features" entries of the program (by name or
        publisher), read from the prefix's registry file: keyed by product
        code, each a dictionary of its values."""
        self.prefix.wait()  # the registry is written to its files
        entries = {}
        for key, values in read_registry(os.path.join(self.prefix.path, "system.reg")).items():
            for folder in (UNINSTALL_KEY, UNINSTALL_KEY_32_ON_64):
                if key.startswith(folder) and (values.get("DisplayName") == project.name
                                               or values.get("Publisher") == project.publisher):
                    entries[key[len(folder):]] = dict(values, key=folder)
        return entries


def read_registry(path):
    """A Wine registry file as {key: {value name: value}}, with the strings
    decoded (Wine writes non-ASCII letters as \\x418 and so on)."""
    keys, current = {}, None
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                current = keys.setdefault(reg_string(line[1:line.rindex("]")]), {})
            elif current is not None:
                match = re.match(r'^"((?:[^"\\]|\\.)*)"=(?:str\(\d\):)?"((?:[^"\\]|\\.)*)"$', line)
                if match:
                    current[reg_string(match.group(1))] = reg_string(match.group(2))
    return keys


def reg_string(text):
    def unescape(match):
        if match.group(1):
            return chr(int(match.group(1), 16))
        return {"n": "\n", "r": "\r", "t": "\t", "0": "\0"}.get(match.group(2), match.group(2))
    return re.sub(r"\\x([0-9a-fA-F]{1,4})|\\(.)", unescape, text)


def read_shortcut(path):
    """The local path a Windows shortcut (.lnk) points at (its LinkInfo's
    local base path and common path suffix) and its icon's place, or None."""
    data = open(path, "rb").read()
    if len(data) < 0x4C or struct.unpack_from("<I", data, 0)[0] != 0x4C:
        raise Failure(f"{path} is not a Windows shortcut")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    pos = 0x4C
    if flags & 0x1:  # HasLinkTargetIDList
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    if not flags & 0x2:  # HasLinkInfo
        raise Failure(f"{path} names no local path")
    info_size, _, info_flags, _, base_offset, _, suffix_offset = struct.unpack_from("<7I", data, pos)
    if not info_flags & 0x1:  # VolumeIDAndLocalBasePath
        raise Failure(f"{path} names no local path")
    ansi = lambda offset: data[pos + offset:data.index(b"\0", pos + offset)].decode("cp1252")  # noqa: E731
    target = ansi(base_offset) + ansi(suffix_offset)
    # The strings that follow, each its length and its characters, in this
    # order where their flags are set: name, relative path, working folder,
    # arguments, icon.
    pos += info_size
    unicode = flags & 0x80
    icon = None
    for flag in (0x4, 0x8, 0x10, 0x20, 0x40):
        if flags & flag:
            count = struct.unpack_from("<H", data, pos)[0]
            size = count * 2 if unicode else count
            text = data[pos + 2:pos + 2 + size].decode("utf-16-le" if unicode else "cp1252")
            pos += 2 + size
            if flag == 0x40:
                icon = text.rstrip("\0")  # Wine counts the string's end in its length
    return target, icon


# ---------------------------------------------------------------- install, upgrade, uninstall

def newer_package(project, msi, workdir):
    """A package of the same bundle with a higher version, built by the
    project's own script in a folder of the test's."""
    build = os.path.join(workdir, "newer")
    os.makedirs(build)
    here = os.path.dirname(os.path.abspath(msi))
    os.symlink(os.path.join(here, "bundle"), os.path.join(build, "bundle"))
    os.symlink(os.path.join(here, "ammeter-lab.ico"), os.path.join(build, "ammeter-lab.ico"))
    os.symlink(os.path.join(here, "facts.sh"), os.path.join(build, "facts.sh"))
    version = project.newer_version()
    subprocess.run(["sh", os.path.join(project.source_dir, "packaging", "windows", "packages.sh"), build],
                   env=dict(os.environ, AMMETER_PACKAGE_VERSION=version), check=True, timeout=600,
                   stdout=subprocess.DEVNULL)
    return version, os.path.join(build, f"ammeter-lab-{version}-{project.architecture}.msi")


def expect_installed(w, project, version):
    """One installation of the program, of this version: its uninstall entry
    and its Start-menu shortcut, pointing at the installed program."""
    entries = w.uninstall_entries(project)
    if len(entries) != 1:
        raise Failure(f"{len(entries)} uninstall entries of the program, not one: {sorted(entries)}")
    code, entry = next(iter(entries.items()))
    expected = {"DisplayName": project.name, "DisplayVersion": version, "Publisher": project.publisher}
    for name, value in expected.items():
        if entry.get(name) != value:
            raise Failure(f"the uninstall entry's {name} is {entry.get(name)!r}, not {value!r}")
    # The product's icon, which "Apps and features" shows, is kept by Windows
    # Installer beside its cached copy of the package.
    products = read_registry(os.path.join(w.prefix.path, "system.reg"))
    icons = [v["ProductIcon"] for k, v in products.items()
             if k.startswith("Software\\Classes\\Installer\\Products\\") and v.get("ProductName") == project.name
             and "ProductIcon" in v]
    if len(icons) != 1 or not os.path.isfile(unix_path(w, icons[0])) \
            or not same_file(unix_path(w, icons[0]), w.icon):
        raise Failure(f"the installed product's icon is not the program's icon: {icons}")
    exe = "C:\\" + "\\".join(INSTALL_DIR) + "\\ammeter-lab.exe"
    shortcuts = w.start_menu_shortcuts(project.name)
    if len(shortcuts) != 1:
        raise Failure(f"{len(shortcuts)} Start-menu shortcuts «{project.name}», not one: {shortcuts}")
    target, icon = read_shortcut(shortcuts[0])
    if target.lower() != exe.lower():
        raise Failure(f"the shortcut points at {target}, not at {exe}")
    if icon is None or not os.path.isfile(unix_path(w, icon)) or not same_file(unix_path(w, icon), w.icon):
        raise Failure(f"the shortcut's icon {icon} is not the program's icon")
    print(f"installed: version {version} ({code}), {entry['DisplayName']}, {entry['Publisher']}; "
          f"the shortcut points at {target}", flush=True)
    return code


def unix_path(w, windows_path):
    drive, rest = windows_path.split(":", 1)
    if drive.upper() != "C":
        raise Failure(f"{windows_path} is not on drive C:")
    return os.path.join(w.prefix.drive_c, *[p for p in rest.split("\\") if p])


def scenario_install(project, msi, bundle):
    need_package_tools("wixl", "msibuild", "msiinfo")
    with tempfile.TemporaryDirectory(prefix="ammeter-msi-") as workdir:
        newer_version, newer_msi = newer_package(project, msi, workdir)
        with PackageDesktop(workdir) as w:
            w.icon = os.path.join(os.path.dirname(os.path.abspath(msi)), "ammeter-lab.ico")
            installed = w.drive_c_path(*INSTALL_DIR)
            steps = [
                ("install", msi, project.version),
                ("install the same package again: nothing changes", msi, project.version),
                (f"install version {newer_version} over it", newer_msi, newer_version),
            ]
            listing = None
            for what, package, version in steps:
                print(f"-- {what}", flush=True)
                status = w.msiexec("/i", wine_session.windows_path(package))
                if status != 0:
                    raise Failure(f"{what}: msiexec ended with status {status}")
                code = expect_installed(w, project, version)
                expect_package_files(installed, bundle, project)
                if listing is not None and tree(installed) != listing:
                    raise Failure(f"{what}: the installed files are now {sorted(tree(installed))}")
                listing = tree(installed)
            w.run_program("C:\\" + "\\".join(INSTALL_DIR) + "\\ammeter-lab.exe")

            print(f"-- install version {project.version} over version {newer_version}: refused", flush=True)
            status = w.msiexec("/i", wine_session.windows_path(msi), expected=ERROR_INSTALL_FAILURE)
            if status != ERROR_INSTALL_FAILURE:
                raise Failure(f"installing an older version over a newer one ended with status {status}, "
                              f"not {ERROR_INSTALL_FAILURE} (1603, the installation failed)")
            expect_installed(w, project, newer_version)

            print("-- uninstall", flush=True)
            status = w.msiexec("/x", wine_session.windows_path(newer_msi))
            if status != 0:
                raise Failure(f"uninstalling: msiexec ended with status {status}")
            left = []
            if os.path.exists(installed):
                left.append(f"{installed}: {sorted(tree(installed))}")
            left += w.start_menu_shortcuts(project.name)
            left += [f"the uninstall entry {c}" for c in w.uninstall_entries(project)]
            cached = w.drive_c_path("windows", "Installer", code)
            if os.path.exists(cached):
                left.append(cached)
            if left:
                raise Failure("the uninstall left behind: " + "; ".join(left))
            print("uninstalled: no file, folder, shortcut or uninstall entry left", flush=True)


# ---------------------------------------------------------------- the portable zip

def snapshot(folder, skip_folder):
    """Every file under the folder (but skip_folder) with its size and time."""
    found = {}
    for root, dirs, files in os.walk(folder):
        dirs[:] = [d for d in dirs if os.path.join(root, d) != skip_folder]
        for name in files + [d for d in dirs if os.path.islink(os.path.join(root, d))]:
            path = os.path.join(root, name)
            info = os.lstat(path)
            found[os.path.relpath(path, folder)] = (info.st_size, info.st_mtime_ns)
    return found


def scenario_portable(project, zip_path, bundle):
    base = os.path.basename(zip_path)[:-len(".zip")]
    with zipfile.ZipFile(zip_path) as archive:
        tops = {name.split("/")[0] for name in archive.namelist()}
        if tops != {base}:
            raise Failure(f"the zip holds {sorted(tops)} at its top, not the one folder {base}")
        with tempfile.TemporaryDirectory(prefix="ammeter-zip-") as workdir:
            with PackageDesktop(workdir) as w:
                teacher = w.drive_c_path("Учитель", "Лаб работа")
                os.makedirs(teacher)
                archive.extractall(teacher)
                folder = os.path.join(teacher, base)
                for info in archive.infolist():  # the program files keep their execute bit
                    mode = info.external_attr >> 16
                    if mode:
                        os.chmod(os.path.join(teacher, info.filename), mode)
                expect_package_files(folder, bundle, project)
                # Wine keeps its own state in the prefix's registry and its
                # windows folder; everything else must stay as it was.
                windows = w.drive_c_path("windows")
                before = snapshot(w.prefix.drive_c, windows)
                w.prefix.wait()
                registry = {name: read(os.path.join(w.prefix.path, name)) for name in ("system.reg", "user.reg")}
                exe = "C:\\Учитель\\Лаб работа\\" + base + "\\ammeter-lab.exe"
                w.run_program(exe, cwd=folder)
                w.prefix.wait()
                after = snapshot(w.prefix.drive_c, windows)
                changed = sorted(set(before.items()) ^ set(after.items()))
                if changed:
                    raise Failure(f"running from the zip changed files: {changed}")
                for name, text in registry.items():
                    new = read(os.path.join(w.prefix.path, name))
                    written = [line for line in new.splitlines() if line.startswith("[")
                               and line not in text and "ammeter" in line.lower()]
                    if written:
                        raise Failure(f"running from the zip wrote registry keys: {written}")
                print(f"ran from {exe}: nothing written", flush=True)


# ---------------------------------------------------------------- both, on a 64-bit Windows

def scenario_beside(project, msi, bundle, other_msi):
    """The 32-bit package (msi) and the 64-bit one (other_msi) on one 64-bit
    Windows: installed in either order, each keeps its own folder, entry and
    shortcut, and removing one leaves the other whole. Installing needs no
    32-bit code to run, so the machine's own 64-bit Wine serves."""
    if not os.path.isfile(other_msi):
        raise Failure(f"{other_msi} is missing: build the 64-bit program first (sh tools/windows.sh --64)")
    other_bundle = os.path.join(os.path.dirname(os.path.abspath(other_msi)), "bundle")
    other = Project(project.source_dir, os.path.dirname(other_bundle))
    if (project.architecture, other.architecture) != ("win32", "win64"):
        raise Failure(f"beside takes the 32-bit package and then the 64-bit one, not {project.architecture} "
                      f"and {other.architecture}")
    if project.upgrade_code == other.upgrade_code:
        raise Failure(f"the two packages share the UpgradeCode {project.upgrade_code}: one would replace the other")
    packages = {"win32": (msi, bundle, INSTALL_DIR_32_ON_64, UNINSTALL_KEY_32_ON_64),
                "win64": (other_msi, other_bundle, INSTALL_DIR, UNINSTALL_KEY)}
    with tempfile.TemporaryDirectory(prefix="ammeter-msi-") as workdir:
        with PackageDesktop(workdir, windows="win64") as w:
            def expect(installed):
                entries = w.uninstall_entries(project)
                if sorted(e["key"] for e in entries.values()) != sorted(packages[a][3] for a in installed):
                    raise Failure(f"with {installed} installed the uninstall entries are "
                                  f"{[(c, e['key']) for c, e in entries.items()]}")
                for architecture, (_, files, folder, _) in packages.items():
                    path = w.drive_c_path(*folder)
                    if architecture in installed:
                        expect_package_files(path, files, project)
                    elif os.path.exists(path):
                        raise Failure(f"{path} is left with {architecture} removed")
                shortcuts = w.start_menu_shortcuts(project.name) + w.start_menu_shortcuts(project.shortcut_32_on_64)
                targets = sorted(read_shortcut(s)[0].lower() for s in shortcuts)
                expected = sorted(("c:\\" + "\\".join(packages[a][2]) + "\\ammeter-lab.exe").lower()
                                  for a in installed)
                if targets != expected:
                    raise Failure(f"with {installed} installed the shortcuts point at {targets}, not {expected}")
                print(f"installed {installed}: each in its folder, with its entry and shortcut" if installed
                      else "both removed: no folder, entry or shortcut left", flush=True)

            for first, second in (("win64", "win32"), ("win32", "win64")):
                for architecture in (first, second):
                    print(f"-- install the {architecture} package", flush=True)
                    if w.msiexec("/i", wine_session.windows_path(packages[architecture][0])) != 0:
                        raise Failure(f"installing the {architecture} package failed")
                expect([first, second])
                print(f"-- uninstall the {first} package", flush=True)
                if w.msiexec("/x", wine_session.windows_path(packages[first][0])) != 0:
                    raise Failure(f"uninstalling the {first} package failed")
                expect([second])
                if w.msiexec("/x", wine_session.windows_path(packages[second][0])) != 0:
                    raise Failure(f"uninstalling the {second} package failed")
                expect([])


SCENARIOS = {"tables": scenario_tables, "install": scenario_install, "portable": scenario_portable,
             "beside": scenario_beside}


def main():
    if len(sys.argv) not in (4, 5) or sys.argv[3] not in SCENARIOS or (len(sys.argv) == 5) != (sys.argv[3] == "beside"):
        print(f"usage: {sys.argv[0]} SOURCE_DIR PACKAGE {{{'|'.join(SCENARIOS)}}} [OTHER_PACKAGE: beside]",
              file=sys.stderr)
        return 2
    source_dir, package, scenario = sys.argv[1:4]
    extra = sys.argv[4:]
    if not os.path.isfile(package):
        print(f"FAIL: {package} is missing: the Windows build writes it (sh tools/windows.sh)", flush=True)
        return 1
    bundle = os.path.join(os.path.dirname(os.path.abspath(package)), "bundle")

    def checks():
        SCENARIOS[scenario](Project(source_dir, os.path.dirname(bundle)), package, bundle, *extra)
        return f"{scenario}: OK"
    return run_checks(checks, (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired))


if __name__ == "__main__":
    sys.exit(main())
