#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes a small copy of an installed Chinese face holding only the characters the program
shows: its own texts, the sample content's words and the help texts. Opening the whole face
(17 to 21 MB, thousands of glyphs) maps several megabytes of it into the program at every
start; the copy is a few hundred kilobytes. The program puts the copy's family ahead of the
full face's, so any character the copy lacks still comes from the full face.

Usage: subsetfont.py FACE_FILE FACE_INDEX OUTPUT.ttf SOURCE...
Every non-ASCII character of the SOURCE files (UTF-8) goes into the copy, with printable ASCII
and the characters FreeType's auto-hinter measures a Chinese face by: with them the copy is
hinted exactly as the full face is. The family is the full face's with " Subset" added, so
that fontconfig's rules for the face (which match on the name) apply to the copy too.
"""
import logging
import sys

from fontTools import subset

# The auto-hinter's CJK blue-zone and standard-width characters (FreeType's afblue.dat and
# afscript.h): the face's hinting is computed from these glyphs.
HINTER_REFERENCE = (
    "他们你來們到和地对對就席我时時會来為能舰說说这這齊军同已愿既星是景民照现現理用置要"
    "軍那配里開雷露面顾个为人以個大有主些因它想意生當看着者自著裡过还进進過道還她将將年"
    "得情最样樣通即吗吧听呢品响嗎师師收断斷明眼間间际陈限除陳随際隨事前學或政斯新沒没然"
    "特球第經谁起例別别制动動增指朝期构物确种調调費费都田囗"
)

SUFFIX = " Subset"
# The Arphic Public License asks each changed file to say how and when it was changed.
NOTICE = ("Changed from the original face when wordstudy was built: the characters the "
          "program does not show were removed and the family renamed with ' Subset'. "
          "Distributed under the Arphic Public License, as the original.")


def characters(sources):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update(HINTER_REFERENCE)
    for path in sources:
        with open(path, encoding="utf-8", errors="ignore") as f:
            chars.update(c for c in f.read() if ord(c) > 0x7F and c.isprintable())
    return chars


def rename(font):
    names = font["name"]
    for record in names.names:
        if record.nameID in (1, 3, 4, 16):
            record.string = str(record) + SUFFIX
        elif record.nameID == 6:
            record.string = str(record) + SUFFIX.strip()
    # The licence asks for a notice that the file was changed.
    for record in list(names.names):
        if record.nameID == 1:
            names.setName(NOTICE, 10, record.platformID, record.platEncID, record.langID)


def main(argv):
    if len(argv) < 5:
        sys.stderr.write(__doc__)
        return 2
    face, index, output, sources = argv[1], int(argv[2]), argv[3], argv[4:]
    # Tables the subsetter cannot cut (FontForge's timestamp, BDF properties) are dropped
    # without a word: the rasteriser uses neither.
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.layout_features = ["*"]
    options.notdef_outline = True
    # The embedded bitmaps are what the face shows at small sizes: keep them.
    options.drop_tables = [t for t in options.drop_tables if t not in ("EBDT", "EBLC", "EBSC")]
    options.font_number = index
    # Loaded and saved as pyftsubset does: the face's own bounds, flags and maxima are kept
    # (recomputed, they change how FreeType scales and hints the glyphs), and no new date.
    font = subset.load_font(face, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(characters(sources))))
    subsetter.subset(font)
    rename(font)
    subset.save_font(font, output, options)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
