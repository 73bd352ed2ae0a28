# SPDX-License-Identifier: GPL-3.0-or-later
"""What a release says about itself, one row per check: each manual page names every option
its program's --help gives and renders without a warning; the current version's changelog
entry and AppStream release come first and say something; no installed file names the folders
it was built in (the packer's report of the sample pack did).

Run as: python3 release_check.py BUILD_DIR SOURCE_DIR VERSION
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

OPTION = re.compile(r"(?<![\w-])(--[a-z][a-z-]*[a-z]|-[a-zA-Z])(?![\w-])")


def help_options(program):
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", LANGUAGE="", QT_QPA_PLATFORM="offscreen")
    out = subprocess.run([program, "--help"], env=env, capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        return None, "%s --help exits %d" % (program, out.returncode)
    return set(OPTION.findall(out.stdout)), None


def page_text(page):
    with open(page, encoding="utf-8") as f:
        text = f.read()
    return re.sub(r"\\f[BIRP]", "", text.replace("\\-", "-"))


def check_page(build, source, program, page):
    faults = []
    options, why = help_options(os.path.join(build, program))
    if why:
        return [why]
    shown = set(OPTION.findall(page_text(os.path.join(source, "packaging", page))))
    for option in sorted(options - shown):
        faults.append("%s: %s --help gives %s" % (page, os.path.basename(program), option))
    render = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", "-K", "utf8", os.path.join(source, "packaging", page)],
                            capture_output=True, text=True, env=dict(os.environ, LC_ALL="C.UTF-8"))
    if render.returncode != 0 or render.stderr.strip():
        faults.append("%s does not render cleanly: %s" % (page, render.stderr.strip()))
    return faults


def check_changelog(build, version):
    with open(os.path.join(build, "packaging", "doc", "changelog"), encoding="utf-8") as f:
        entry = f.read().split("\n -- ")[0]
    first = entry.splitlines()[0] if entry else ""
    if not first.startswith("wordstudy (%s) " % version):
        return ["the changelog starts with %r, not version %s" % (first, version)]
    bullets = [line for line in entry.splitlines() if line.startswith("  * ") and len(line.strip()) > 4]
    return [] if bullets else ["the changelog entry of %s says nothing" % version]


def check_appstream(build, version):
    root = ET.parse(os.path.join(build, "packaging", "io.github.wordstudy.metainfo.xml")).getroot()
    releases = root.findall("./releases/release")
    if not releases or releases[0].get("version") != version:
        return ["the first AppStream release is not %s" % version]
    description = releases[0].find("description")
    said = "".join(description.itertext()).strip() if description is not None else ""
    return [] if said else ["the AppStream release %s says nothing" % version]


def check_no_build_path(build, source):
    root = tempfile.mkdtemp()
    try:
        subprocess.run(["cmake", "--install", build, "--prefix", os.path.join(root, "usr")],
                       check=True, capture_output=True)
        faults = []
        folders = {os.path.realpath(build).encode(), os.path.realpath(source).encode()}
        for base, _, names in os.walk(root):
            for n in names:
                p = os.path.join(base, n)
                if os.path.islink(p):
                    continue
                with open(p, "rb") as f:
                    data = f.read()
                for folder in folders:
                    if folder in data:
                        faults.append("%s names %s" % (os.path.relpath(p, root), folder.decode()))
        return faults
    finally:
        shutil.rmtree(root)


def main():
    build, source, version = sys.argv[1:4]
    rows = [
        ("wordstudy(1) names every option of wordstudy --help", lambda: check_page(build, source, "app/wordstudy", "wordstudy.1")),
        ("wordpack(1) names every option of wordpack --help", lambda: check_page(build, source, "bin/wordpack", "wordpack.1")),
        ("the changelog entry of the version", lambda: check_changelog(build, version)),
        ("the AppStream release of the version", lambda: check_appstream(build, version)),
        ("no installed file names the build's folders", lambda: check_no_build_path(build, source)),
    ]
    failed = 0
    for name, check in rows:
        faults = check()
        print("%s: %s" % ("ok" if not faults else "FAIL", name))
        for f in faults:
            print("  " + f)
        failed += bool(faults)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
