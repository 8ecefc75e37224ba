#!/usr/bin/env python3
"""Scales a square RGBA PNG picture to another size: the program's largest
icon to the sizes a web app's manifest offers (192 and 512 pixels), which the
artwork does not come in. Python alone, since the build has no image tools.

    python3 scale_icon.py INPUT.png SIZE OUTPUT.png

The input is an 8-bit RGBA PNG picture, not interlaced (as tools/artgen
writes them). It is resampled with the Catmull-Rom cubic, widened by the
ratio when shrinking so every input pixel counts, on premultiplied alpha so
the transparent surroundings do not darken the edge.
"""

import math
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def read_png(path):
    """Width, height and the rows of an 8-bit RGBA PNG picture, each row a
    bytes object of width * 4 values."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(SIGNATURE):
        raise ValueError(f"{path} is not a PNG file")
    at, header, compressed = len(SIGNATURE), None, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError(f"{path} is not an 8-bit RGBA picture without interlacing")
    raw = zlib.decompress(compressed)
    stride, rows, previous = width * 4, [], bytes(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                corner = previous[i - 4] if i >= 4 else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = bytes(line)
        rows.append(previous)
    return width, height, rows


def write_png(path, width, height, rows):
    """Writes the rows as an 8-bit RGBA PNG file, each row filtered by the
    filter (none, left or up) that leaves the smallest differences."""
    raw, previous = bytearray(), bytes(width * 4)
    for row in rows:
        candidates = (
            (0, row),
            (1, bytes((row[i] - (row[i - 4] if i >= 4 else 0)) & 255 for i in range(len(row)))),
            (2, bytes((a - b) & 255 for a, b in zip(row, previous))),
        )
        kind, line = min(candidates, key=lambda c: sum(v if v < 128 else 256 - v for v in c[1]))
        raw.append(kind)
        raw += line
        previous = row

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def cubic(x):
    """The Catmull-Rom kernel."""
    x = abs(x)
    if x < 1:
        return 1.5 * x ** 3 - 2.5 * x ** 2 + 1
    if x < 2:
        return -0.5 * x ** 3 + 2.5 * x ** 2 - 4 * x + 2
    return 0.0


def weights(source, target):
    """For each target position, the source positions it takes from and
    their weights (summing to 1)."""
    ratio = target / source
    widen = max(1.0, 1 / ratio)
    table = []
    for t in range(target):
        centre = (t + 0.5) / ratio - 0.5
        first, last = math.floor(centre - 2 * widen), math.ceil(centre + 2 * widen)
        taps = [(s, cubic((s - centre) / widen)) for s in range(first, last + 1)]
        taps = [(min(max(s, 0), source - 1), w) for s, w in taps if w != 0]
        total = sum(w for _, w in taps)
        table.append([(s, w / total) for s, w in taps])
    return table


def scale(width, height, rows, size):
    """The picture resampled to size x size, as rows of bytes."""
    # Premultiplied, as floats, one list per channel plane of each row.
    planes = []
    for row in rows:
        alpha = row[3::4]
        planes.append([[c * a / 255 for c, a in zip(row[k::4], alpha)] for k in range(3)] + [list(alpha)])
    across = weights(width, size)
    wide = [[[sum(plane[s] * w for s, w in taps) for taps in across] for plane in row] for row in planes]
    down = weights(height, size)
    out = []
    for taps in down:
        channels = [[sum(wide[s][k][x] * w for s, w in taps) for x in range(size)] for k in range(4)]
        line = bytearray(size * 4)
        for x in range(size):
            a = min(max(channels[3][x], 0.0), 255.0)
            for k in range(3):
                value = channels[k][x] * 255 / a if a > 0 else 0.0
                line[x * 4 + k] = int(min(max(value, 0.0), 255.0) + 0.5)
            line[x * 4 + 3] = int(a + 0.5)
        out.append(bytes(line))
    return out


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    source, size, target = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    width, height, rows = read_png(source)
    write_png(target, size, size, scale(width, height, rows, size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
