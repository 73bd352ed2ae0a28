# SPDX-License-Identifier: GPL-3.0-or-later
"""packaging/copyright read with Debian's own DEP-5 parser: it must parse strictly, every
licence it names must have its text, and the files that matter must fall under the right
paragraph: the subset faces (installed under /usr/share/wordstudy/fonts) under Arphic's
licence with its full text, the script that makes them under GPL-3+, the pictures drawn from
emoji artwork under Apache-2.0 with the artwork's notice.

A file is licensed by what it holds, not where it lies: the same bytes at two paths (of the
source tree or the installed layout) must fall under one licence.

Run as: python3 copyright_check.py packaging/copyright INSTALL_PREFIX_ROOT [SOURCE_DIR]
(the root of a `cmake --install` into ROOT/usr, so the installed file names are the real ones).
"""
import hashlib
import os
import sys

from debian import copyright as dep5


def main():
    path, root = sys.argv[1], sys.argv[2]
    source = sys.argv[3] if len(sys.argv) > 3 else None
    with open(path, encoding="utf-8") as f:
        c = dep5.Copyright(f, strict=True)
    faults = []

    defined = {p.license.synopsis: p.license.text for p in c.all_license_paragraphs()}
    for files in c.all_files_paragraphs():
        name = files.license.synopsis
        if not files.license.text.strip() and not defined.get(name, "").strip():
            faults.append("licence %s of %s has no text" % (name, " ".join(files.files)))

    def licence(file):
        p = c.find_files_paragraph(file)
        return p.license.synopsis if p else None

    installed = []
    for base, _, names in os.walk(root):
        installed += [os.path.relpath(os.path.join(base, n), root) for n in names]
    fonts = [f for f in installed if f.startswith("usr/share/wordstudy/fonts/")]
    if not fonts:
        faults.append("no subset faces installed under usr/share/wordstudy/fonts")
    icons = [f for f in installed if f.startswith("usr/share/icons/")]
    pictures = [f for f in installed if f.startswith("usr/share/wordstudy/pack/Pics/")]
    expect = [(f, "Arphic-1999") for f in fonts] + [(f, "Apache-2.0") for f in icons + pictures[:3]] + [
        ("tools/fontsubset/subsetfont.py", "GPL-3+"),
        ("tools/fontsubset/CMakeLists.txt", "GPL-3+"),
        ("src/assets/icon_game.png", "Apache-2.0"),
        ("src/assets/loudspeaker.png", "Apache-2.0"),
        ("src/assets/arrow_next.png", "GPL-3+"),
        ("usr/share/wordstudy/pack/AppPics/gameicon.jpg", "Apache-2.0"),
        ("usr/share/wordstudy/pack/AppPics/Background1.jpg", "GPL-3+"),
        ("usr/bin/wordstudy", "GPL-3+"),
        ("src/shell/formmain.cpp", "GPL-3+"),
    ]
    for file, wanted in expect:
        got = licence(file)
        if got != wanted:
            faults.append("%s falls under %s, not %s" % (file, got, wanted))

    faults += same_bytes_two_licences(licence, root, installed, source)

    arphic = defined.get("Arphic-1999", "")
    for words in ("ARPHIC PUBLIC LICENSE", "Legal Terms", "8. DAMAGES WAIVER"):
        if words not in arphic:
            faults.append("the Arphic licence text lacks %r: not the full text" % words)
    emoji = c.find_files_paragraph("src/assets/icon_game.png")
    if emoji is None or "Copyright 2013-2017 Google Inc." not in (emoji.comment or ""):
        faults.append("the emoji artwork's notice is missing")

    for f in faults:
        print(f)
    print("ok: %d paragraphs, %d installed files checked" % (len(list(c.all_paragraphs())), len(expect))
          if not faults else "%d fault(s)" % len(faults))
    return 1 if faults else 0


def same_bytes_two_licences(licence, root, installed, source):
    """The groups of identical files whose paths fall under more than one licence."""
    files = {f: os.path.join(root, f) for f in installed}
    if source:
        for base, dirs, names in os.walk(source):
            rel = os.path.relpath(base, source)
            # Build trees, the checkout's own data and the test references are no part of it.
            dirs[:] = [d for d in dirs if not (rel == "." and (d.startswith("build") or d.startswith(".")))
                       and d != "node_modules"]
            for n in names:
                files[os.path.normpath(os.path.join(rel, n))] = os.path.join(base, n)
    groups = {}
    for rel, p in files.items():
        if os.path.islink(p) or not os.path.isfile(p):
            continue
        with open(p, "rb") as f:
            groups.setdefault(hashlib.sha256(f.read()).hexdigest(), []).append(rel)
    faults = []
    for rels in groups.values():
        licences = {licence(r) for r in rels}
        if len(licences) > 1:
            faults.append("the same bytes under %s: %s" % (
                " and ".join(sorted(str(x) for x in licences)),
                ", ".join("%s (%s)" % (r, licence(r)) for r in sorted(rels))))
    return faults


if __name__ == "__main__":
    sys.exit(main())
