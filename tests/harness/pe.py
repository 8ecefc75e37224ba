"""What a Windows PE file (a program or a DLL) imports, read by MinGW's objdump
on this machine (the 64-bit one reads the files of either build), and which
Windows it is built for, read from its headers: no Wine needed."""

import re
import struct
import subprocess

OBJDUMP = "x86_64-w64-mingw32-objdump"


def headers(path):
    """objdump's account of the file's headers and tables."""
    return subprocess.run([OBJDUMP, "-p", path], capture_output=True, check=True).stdout.decode(errors="replace")


def imports(path):
    """The file's imports: the DLLs it names, in order, each with the
    functions it takes from it (by name, or "#N" by ordinal)."""
    tables = {}
    functions = None
    for line in headers(path).splitlines():
        dll = re.match(r"\s*DLL Name: (\S+)", line)
        if dll:
            functions = tables.setdefault(dll.group(1), [])
            continue
        if functions is None:
            continue
        # vma, hint, name: three columns (a table's own header line has six)
        entry = re.fullmatch(r"\s*[0-9a-fA-F]+\s+(\d+)\s+(\S+)\s*", line)
        ordinal = re.fullmatch(r"\s*[0-9a-fA-F]+\s+<none>\s+([0-9a-fA-F]+)\s*", line)
        if entry:
            functions.append(entry.group(2))
        elif ordinal:
            functions.append(f"#{int(ordinal.group(1), 16)}")
        elif not line.strip() or "vma:" in line:
            continue
        else:
            functions = None  # the end of the import tables
    return tables


def is_pe(path):
    """Whether the file is a PE image (it begins with the MZ header)."""
    with open(path, "rb") as f:
        return f.read(2) == b"MZ"


# The Windows each build is for, as a PE file's headers say it: the machine
# of its file header and the kind of its optional header. A bundle of mixed
# files does not start: the loader refuses a DLL of the other kind.
ARCHITECTURES = {
    "win64": (0x8664, 0x20B, "PE32+ for x86-64"),
    "win32": (0x14C, 0x10B, "PE32 for i386"),
}


def architecture(path):
    """The Windows of ARCHITECTURES the PE file is built for, or None; read
    from its headers: the MZ header's pointer to the PE signature, the file
    header's machine, the optional header's magic."""
    with open(path, "rb") as f:
        data = f.read(4096)
    if data[:2] != b"MZ" or len(data) < 0x40:
        return None
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if pe + 26 > len(data) or data[pe:pe + 4] != b"PE\0\0":
        return None
    machine = struct.unpack_from("<H", data, pe + 4)[0]
    magic = struct.unpack_from("<H", data, pe + 24)[0]
    for name, (expected_machine, expected_magic, _) in ARCHITECTURES.items():
        if (machine, magic) == (expected_machine, expected_magic):
            return name
    return None
