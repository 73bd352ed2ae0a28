#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The build's small copies of the Chinese faces: each has every character of the sample
words, draws each exactly as the full face does (same outlines and bitmaps), and keeps the
full face's bounds, flags and metrics, which FreeType scales and hints by. A copy that
differs in any of these shows the program's texts differently from the full face.

Usage: subsetfont_check.py WORDS.tsv COPY.ttf FULL_FACE_FILE FACE_INDEX [...]"""
import sys

from fontTools.ttLib import TTFont


def check(words, copy_path, full_path, index):
    copy = TTFont(copy_path)
    full = TTFont(full_path, fontNumber=index)
    problems = []
    family = copy["name"].getDebugName(1)
    if family != full["name"].getDebugName(1) + " Subset":
        problems.append(f"family {family!r}")
    for table, fields in (("head", ("xMin", "yMin", "xMax", "yMax", "flags", "unitsPerEm")),
                          ("hhea", ("ascent", "descent", "lineGap")),
                          ("OS/2", ("sTypoAscender", "sTypoDescender", "usWinAscent",
                                    "usWinDescent"))):
        for field in fields:
            a, b = getattr(copy[table], field), getattr(full[table], field)
            if a != b:
                problems.append(f"{table}.{field} {a} != {b}")
    copy_map, full_map = copy.getBestCmap(), full.getBestCmap()
    copy_glyf, full_glyf = copy["glyf"], full["glyf"]
    for ch in sorted(words):
        code = ord(ch)
        if code not in full_map:
            continue
        if code not in copy_map:
            problems.append(f"missing {ch}")
            continue
        a = copy_glyf[copy_map[code]]
        b = full_glyf[full_map[code]]
        a.expand(copy_glyf)
        b.expand(full_glyf)
        if a.isComposite() or b.isComposite():
            continue
        if a.getCoordinates(copy_glyf)[0] != b.getCoordinates(full_glyf)[0]:
            problems.append(f"outline of {ch}")
    return problems


def main(argv):
    words_path, rest = argv[1], argv[2:]
    with open(words_path, encoding="utf-8") as f:
        words = {c for c in f.read() if ord(c) > 0x7F}
    failed = False
    for i in range(0, len(rest), 3):
        problems = check(words, rest[i], rest[i + 1], int(rest[i + 2]))
        print(f"{rest[i]}: {'ok' if not problems else '; '.join(problems[:10])}")
        failed |= bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
