#!/usr/bin/env python3
"""Cuts the fonts the web build compiles in down to the characters the
program shows, so that the download does not carry thousands of glyphs that
are never drawn; first checks that every character of the program's texts is
among them, and fails, naming the file, the line and the character, where
one is not.

    python3 font_subset.py CHARACTERS --sources FILE... --fonts IN OUT [IN OUT ...]

CHARACTERS is the set as Unicode ranges, "U+0020-007E,U+00A0-00FF,U+2212".
The texts are read from the sources: in C++ files the string and character
literals (comments and code are not shown to anyone), with their \\u escapes,
and the code points given as QChar(0x....); in any other file (the page)
every character. Each font IN is written to OUT with the glyphs of the set
and nothing else taken away: every layout feature, the hinting, the kerning
table, every name and the coverage bits, so the text is laid out and drawn
as with the whole font. Its line metrics are given to the OS/2 table as the
horizontal header has them (line_metrics_from_hhea). Needs fontTools
(Debian's fonttools).
"""

import re
import sys

from fontTools import subset

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"|\'((?:[^\'\\\n]|\\.)+)\'')
ESCAPE = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})")
QCHAR = re.compile(r"QChar\(\s*0x([0-9a-fA-F]+)")
CPP = (".cpp", ".h", ".hpp", ".cc")


def parse_ranges(text):
    """The code points of "U+0020-007E,U+2212"."""
    points = set()
    for part in text.split(","):
        first, _, last = part.strip().removeprefix("U+").partition("-")
        points.update(range(int(first, 16), int(last or first, 16) + 1))
    return points


def without_comments(source):
    """The C++ source with its comments blanked out (line breaks kept, for
    the line numbers), literals left as they are."""
    out = []
    i, n = 0, len(source)
    while i < n:
        if source.startswith("//", i):
            end = source.find("\n", i)
            i = n if end < 0 else end
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * source.count("\n", i, end))
            i = end
        elif source[i] in "\"'":
            end = i + 1
            while end < n and source[end] != source[i] and source[end] != "\n":
                end += 2 if source[end] == "\\" else 1
            out.append(source[i:end + 1])
            i = end + 1
        else:
            out.append(source[i])
            i += 1
    return "".join(out)


def shown_characters(path):
    """(line, character) for every character of the file's texts."""
    with open(path, encoding="utf-8") as f:
        source = f.read()
    if not path.endswith(CPP):
        for number, line in enumerate(source.splitlines(), 1):
            for character in line:
                yield number, character
        return
    code = without_comments(source)
    for match in LITERAL.finditer(code):
        number = code.count("\n", 0, match.start()) + 1
        text = match.group(1) if match.group(1) is not None else match.group(2)
        text = ESCAPE.sub(lambda m: chr(int(m.group(1) or m.group(2), 16)), text)
        for character in text:
            yield number, character
    for match in QCHAR.finditer(code):
        yield code.count("\n", 0, match.start()) + 1, chr(int(match.group(1), 16))


# The OS/2 table's flag "use the typographic metrics" (fsSelection bit 7).
USE_TYPO_METRICS = 1 << 7


def line_metrics_from_hhea(font):
    """Gives the OS/2 table's typographic line metrics the values of the
    horizontal header, and marks them to be used. The desktops' Qt and
    browsers outside Windows lay lines out by the horizontal header (ascent,
    descent and line gap); Qt 6.8 takes the OS/2 table's instead, its
    typographic metrics where the flag says so, otherwise the Windows
    ascent and descent without any line gap. Liberation Sans's Windows
    metrics are the header's ascent and descent, but without its line gap of
    67 units a line of 24 px is 26.83 px high, not 27.61 (27 px apart on the
    screen instead of 28). With the typographic metrics made the header's,
    every reader of either table finds the same lines."""
    hhea, os2 = font["hhea"], font["OS/2"]
    os2.sTypoAscender = hhea.ascent
    os2.sTypoDescender = hhea.descent
    os2.sTypoLineGap = hhea.lineGap
    os2.fsSelection |= USE_TYPO_METRICS
    if 2 <= os2.version < 4:  # the flag is defined from version 4 on, whose fields are those of 2 and 3
        os2.version = 4


def main(argv):
    if len(argv) < 6 or argv[1] != "--sources" or "--fonts" not in argv:
        print(__doc__, file=sys.stderr)
        return 2
    characters = parse_ranges(argv[0])
    split = argv.index("--fonts")
    sources, fonts = argv[2:split], argv[split + 1:]
    if not fonts or len(fonts) % 2:
        print("font_subset.py: --fonts takes pairs IN OUT", file=sys.stderr)
        return 2

    missing = {}  # each character lacking, where it first occurs
    for path in sources:
        for number, character in shown_characters(path):
            if ord(character) >= 0x20 and ord(character) not in characters:
                missing.setdefault(character, f"{path}:{number}")
    if missing:
        print("font_subset.py: characters of the program's texts that the compiled-in fonts would lack "
              "(add them to AMMETER_WEB_FONT_CHARACTERS in platform/web/web.cmake):", file=sys.stderr)
        for character, place in sorted(missing.items()):
            print(f"  U+{ord(character):04X} {character!r}, first in {place}", file=sys.stderr)
        return 1

    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.legacy_kern = True
    options.notdef_outline = True
    options.prune_unicode_ranges = False
    options.prune_codepage_ranges = False
    options.drop_tables += ["FFTM"]  # FontForge's time stamps, read by no renderer
    for source, target in zip(fonts[0::2], fonts[1::2]):
        font = subset.load_font(source, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=characters)
        subsetter.subset(font)
        line_metrics_from_hhea(font)
        subset.save_font(font, target, options)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
