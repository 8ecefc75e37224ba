"""A Wine prefix of a test's own, for running the Windows build on this machine.

Each test makes one in a temporary folder (`WinePrefix.create`), runs Windows
programs in it, and ends every process of the prefix when it is done
(`WinePrefix.end`, which is `wineserver -k` for that prefix). Wine needs an X
display even for a program that opens no window, so the caller passes the
environment of an X server it started.

A fresh prefix has no Arial: Liberation Sans, which has Arial's metrics, is
copied into its fonts folder and named as Arial's replacement, as a real
Windows would have Arial. The display scale (`LogPixels`, 96 at 100 %, 120 at
125 %) is set before any program of the prefix starts, since Windows programs
read it once when they start.

A prefix stands in for Windows 7 SP1, the oldest Windows the program runs
on, unless AMMETER_WINE_WINDOWS names another of WINDOWS_VERSIONS (win10):
Qt takes other ways on Windows 10 (the per-monitor DPI of each window, among
them), and a test run at each tries both. The prefix's own `ver` must then say
that version, or the test fails.

Each build runs under its own Wine, as the build's facts name its Windows
(AMMETER_WINDOWS_ARCHITECTURE): the 64-bit build under Debian's wine64, the
32-bit build under Debian's 32-bit Wine, whose Linux half QEMU emulates (these
machines run no 32-bit code): tools/windows/wine32.sh makes it, and
AMMETER_WINE32 names its folder, whose bin/ holds its wine, wineboot and
wineserver. A new prefix takes 15–35 s, so where
AMMETER_WINE_TEMPLATE names a folder where a prefix was made and booted for
the same Windows (`python3 -m harness.wine --template FOLDER`, which CTest runs
first, as a fixture), a test's prefix is a copy of it, still a prefix of the
test's own.

WineDesktop is the Xorg dummy server of harness.xsession with a prefix on it,
where the Windows program is started by Wine and driven as the Linux one is.

Only the Python standard library is used.
"""

import glob
import os
import shlex
import shutil
import subprocess
import sys

from .core import SKIP, die_with_parent
from .facts import build_facts
from .xsession import Desktop, Session

PROGRAM = "ammeter-lab.exe"
FONT_FOLDER = "/usr/share/fonts/truetype/liberation2"
WINE_TOOLS = ("wine", "wineboot", "wineserver")
# A new prefix takes about 20 s, somewhat more under emulation, and far more
# on a loaded machine; the emulated Wine's guard is the wider.
PREFIX_TIMEOUT_S = {"win64": 240, "win32": 1200}
# Now and then, on a loaded machine, Wine fails to start the first program of a
# new prefix ("could not load kernel32.dll", status 0xc0000135, which the shell
# sees as 53), be it wineboot or the shell asked for the version. The same
# prefix made again starts; the tries after the first say why in the test's
# output.
PREFIX_TRIES = 3
LOG_TAIL_LINES = 20
# The Windows a prefix stands in for, by Wine's name of it, and the version
# that Windows's `ver` then says.
WINDOWS_VERSIONS = {"win7": "6.1.7601", "win10": "10.0."}
DEFAULT_WINDOWS = "win7"
TEMPLATE_STAMP = "template-of"  # in a template's folder: what its prefix is made for


def build_architecture():
    """The Windows of the build whose facts the test reads: win64 or win32
    (win64 where they name none: a Linux build's, for the benchmarks)."""
    return build_facts().get("AMMETER_WINDOWS_ARCHITECTURE", "win64")


def wine_search_path(architecture):
    """PATH for the Wine that runs the build's programs: the emulated 32-bit
    Wine's bin/ first for the 32-bit build; None where it is not made."""
    if architecture != "win32":
        return os.environ.get("PATH", os.defpath)
    folder = os.environ.get("AMMETER_WINE32", "")
    if not folder or not os.access(os.path.join(folder, "bin", "wine"), os.X_OK):
        return None
    return os.path.join(os.path.abspath(folder), "bin") + os.pathsep + os.environ.get("PATH", os.defpath)


def wine_missing(architecture=None):
    """Why the Wine of the build (or of the architecture given) cannot run
    here, or None."""
    architecture = architecture or build_architecture()
    path = wine_search_path(architecture)
    if path is None:
        return ("the 32-bit Wine is not made: AMMETER_WINE32 names no folder with bin/wine "
                "(sh tools/windows.sh --32 --test makes it with tools/windows/wine32.sh)")
    for tool in WINE_TOOLS:
        if shutil.which(tool, path=path) is None:
            return f"{tool} is not installed: the 64-bit Windows build runs under Debian's wine64 (.ci/run installs it)"
    return None


def skip_without_wine(architecture=None):
    missing = wine_missing(architecture)
    if missing is not None:
        print(f"SKIP: {missing}", flush=True)
        sys.exit(SKIP)


def windows_path(path):
    """The path of a file of this machine as a Windows program of the prefix
    sees it: drive Z: is the root folder."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class BootFailed(RuntimeError):
    """Wine did not start the first program of a new prefix; a prefix made
    afresh in its place may start."""


class WinePrefix:
    def __init__(self, workdir, env, dpi=None, architecture=None):
        self.path = os.path.join(workdir, "wineprefix")
        self.dpi = dpi
        self.windows = os.environ.get("AMMETER_WINE_WINDOWS", DEFAULT_WINDOWS)
        if self.windows not in WINDOWS_VERSIONS:
            raise RuntimeError(f"AMMETER_WINE_WINDOWS={self.windows}: the prefix stands in for one of "
                               f"{sorted(WINDOWS_VERSIONS)}")
        # The build's own, unless the test asks for another (a 64-bit Windows
        # that the 32-bit package is installed on).
        self.architecture = architecture or build_architecture()
        self.search_path = wine_search_path(self.architecture)
        if self.search_path is None:
            raise RuntimeError(wine_missing(self.architecture))
        self.timeout = PREFIX_TIMEOUT_S[self.architecture]
        self.env = dict(env, **self.wine_variables())
        self.log = open(os.path.join(workdir, "wine.log"), "a")

    def wine_variables(self):
        """What every Wine tool of the prefix is run with."""
        variables = {
            "WINEPREFIX": self.path,
            "WINEARCH": self.architecture,
            "WINEDEBUG": "-all",
            # No offer to install Mono or Gecko: nothing here needs them.
            # No menu entries of this machine's desktop for the shortcuts an
            # installer makes in the prefix.
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
        }
        if self.architecture == "win32":
            variables["PATH"] = self.search_path  # the emulated Wine's tools first
        return variables

    @property
    def drive_c(self):
        return os.path.join(self.path, "drive_c")

    @property
    def system32(self):
        return os.path.join(self.drive_c, "windows", "system32")

    def template_stamp(self):
        return f"{self.architecture} {self.windows}\n"

    def copy_of_template(self):
        """Makes the prefix a copy of AMMETER_WINE_TEMPLATE's, where that
        was made for the same Windows; says whether it did."""
        template = os.environ.get("AMMETER_WINE_TEMPLATE", "")
        stamp = os.path.join(template, TEMPLATE_STAMP)
        if not template or not os.path.isfile(stamp):
            return False
        with open(stamp) as f:
            if f.read() != self.template_stamp():
                return False
        shutil.copytree(os.path.join(template, "wineprefix"), self.path, symlinks=True)
        print(f"the Wine prefix {self.path} is a copy of the one made for {self.template_stamp().strip()}",
              file=sys.stderr, flush=True)
        return True

    def create(self):
        if not self.copy_of_template():
            self.boot_afresh()
        self.set_up()
        return self

    def make_template(self):
        """Makes and boots the prefix for the copies of other tests, and
        says what it was made for once every process of it has ended."""
        self.boot_afresh()
        self.end_processes()
        with open(os.path.join(os.path.dirname(self.path), TEMPLATE_STAMP), "w") as f:
            f.write(self.template_stamp())

    def boot_afresh(self):
        for attempt in range(1, PREFIX_TRIES + 1):
            print(f"making a Wine prefix in {self.path}", file=sys.stderr, flush=True)
            try:
                self.boot()
                break
            except BootFailed as failure:
                self.end_processes()
                print(f"{failure}; Wine's log ends:\n{self.log_tail()}", file=sys.stderr, flush=True)
                if attempt == PREFIX_TRIES:
                    raise
                shutil.rmtree(self.path, ignore_errors=True)

    def boot(self):
        """Makes the prefix and sets the Windows it stands in for."""
        status = self.tool("wineboot", "-i", timeout=self.timeout, check=False)
        if status != 0:
            raise BootFailed(f"wineboot -i ended with status {status}")
        self.wait()
        self.reg_add(r"HKCU\Software\Wine", "Version", "REG_SZ", self.windows)
        self.wait()
        ver = subprocess.run(["wine", "cmd", "/c", "ver"], env=self.env, capture_output=True,
                             stdin=subprocess.DEVNULL, timeout=self.timeout)
        said = ver.stdout.decode(errors="replace")
        if ver.returncode != 0 and not said.strip():
            # The same failure to start a prefix's program, met by the shell.
            raise BootFailed(f"wine cmd /c ver ended with status {ver.returncode}, saying nothing: "
                             f"{ver.stderr.decode(errors='replace').strip()[-500:]!r}")
        if WINDOWS_VERSIONS[self.windows] not in said:
            raise RuntimeError(f"the prefix was set to {self.windows}, but its ver says {said.strip()!r}")
        print(f"the prefix stands in for {said.strip()}", file=sys.stderr, flush=True)

    def set_up(self):
        """Arial's stand-in and the display scale."""
        fonts = os.path.join(self.drive_c, "windows", "Fonts")
        os.makedirs(fonts, exist_ok=True)
        faces = glob.glob(os.path.join(FONT_FOLDER, "LiberationSans-*.ttf"))
        if not faces:
            raise RuntimeError(f"no Liberation Sans in {FONT_FOLDER} (fonts-liberation2)")
        for face in faces:
            shutil.copy(face, fonts)
        self.reg_add(r"HKCU\Software\Wine\Fonts\Replacements", "Arial", "REG_SZ", "Liberation Sans")
        if self.dpi is not None:
            self.reg_add(r"HKCU\Control Panel\Desktop", "LogPixels", "REG_DWORD", str(self.dpi))
        self.wait()

    def log_tail(self):
        self.log.flush()
        with open(self.log.name, errors="replace") as log:
            return "".join(log.readlines()[-LOG_TAIL_LINES:])

    def reg_add(self, key, name, kind, value):
        self.tool("wine", "reg", "add", key, "/v", name, "/t", kind, "/d", value, "/f")

    def tool(self, *args, timeout=None, check=True):
        """Runs a Wine tool (wine, wineboot, msiexec ...) to its end."""
        result = subprocess.run(args, env=self.env, stdout=self.log, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL, timeout=timeout or self.timeout)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(args)} ended with status {result.returncode}")
        return result.returncode

    def wait(self):
        """Waits until every process of the prefix has ended (the registry
        is then written to its files)."""
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=self.timeout, check=False)

    def end_processes(self):
        """Ends every process of the prefix, whatever it is doing."""
        if os.path.isdir(self.path):
            subprocess.run(["wineserver", "-k"], env=self.env, timeout=60, check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["wineserver", "-w"], env=self.env, timeout=60, check=False)

    def end(self):
        self.end_processes()
        self.log.close()


class WineDesktop(Desktop):
    """The Xorg dummy server with a Wine prefix on it."""

    def __init__(self, bundle, workdir):
        super().__init__(os.path.join(bundle, PROGRAM), workdir)
        self.prefix = None

    def make_prefix(self, dpi=None, architecture=None):
        self.prefix = WinePrefix(self.workdir, self.env, dpi, architecture).create()

    def start_app(self, env=None, cwd=None):
        """The Windows program, started by Wine; its X window carries the id
        of the process started here, as the window of a Linux program does."""
        self.app = subprocess.Popen(["wine", self.binary], env=env or self.prefix.env, cwd=cwd or self.workdir,
                                    stdin=subprocess.DEVNULL, stdout=open(os.path.join(self.workdir, "app.log"), "a"),
                                    stderr=subprocess.STDOUT, preexec_fn=die_with_parent)
        self.servers.append(self.app)
        return self.app

    def start_linux_app(self, program):
        self.app = subprocess.Popen([program], env=self.env, stdout=open(os.path.join(self.workdir, "app.log"), "a"),
                                    stderr=subprocess.STDOUT, preexec_fn=die_with_parent)
        self.servers.append(self.app)
        return self.app

    def cleanup(self):
        if self.prefix is not None:
            self.prefix.end()
        super().cleanup()


def make_template(folder):
    """The prefix the tests of a CTest run copy (AMMETER_WINE_TEMPLATE),
    made and booted in the folder on an Xvfb of its own; 77 where the build's
    Wine is missing."""
    skip_without_wine()
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    session = Session(None, folder)
    try:
        session.start_xvfb()
        prefix = WinePrefix(folder, session.env)
        prefix.make_template()
        prefix.log.close()
    finally:
        session.cleanup()
    print(f"PASS: a Wine prefix for {prefix.template_stamp().strip()} in {folder}, for the tests to copy",
          flush=True)
    return 0


if __name__ == "__main__":
    # For CTest, before the tests that run Windows programs:
    #   python3 -m harness.wine --template FOLDER
    if len(sys.argv) == 3 and sys.argv[1] == "--template":
        sys.exit(make_template(sys.argv[2]))
    # For the shell scripts (the benchmarks): makes a prefix in the folder
    # given, on the X display of the environment, at an optional display
    # scale, and prints the variables to run its programs with, as shell
    # assignments:  eval "$(cd tests && python3 -m harness.wine FOLDER [DPI])"
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    prefix = WinePrefix(sys.argv[1], os.environ, int(sys.argv[2]) if len(sys.argv) == 3 else None)
    prefix.create()
    prefix.log.close()
    for name, value in prefix.wine_variables().items():
        print(f"export {name}={shlex.quote(value)}")
