"""What a Windows PE file (a program or a DLL) imports, read by MinGW's objdump
on this machine: no Wine needed."""

import re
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
