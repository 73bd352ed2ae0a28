#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A walk through the program in a real window, with real X input, as a child would use it.

Runs under Xvfb (no window manager): starts the built program on a private copy of its
application folder, then the reader (Right three times, a section tab, auto-play for two
words, a number), the list (a header click), the game (answer the quiz, carry the tiles with
real mouse moves until the word is solved, wait for the tip's OK and press it), dictation
(three words typed with real keys: right at once, right at the second try after a marked
miss, not known; the results window), a look at the score report, the program's help
(使用帮助), the unit chooser (another unit with real keys, its first word on screen), and closes
the window as its close box does. The child's results go to a data folder of the walk's own. It checks
what a person would see from screenshots, and that afterwards the content folder holds
exactly the files it held before.

WORDSTUDY_TEST_SEED fixes the random seed (every reseed starts the same sequence), so the
tile places are known in advance; e2e_randoms prints that sequence.
"""
import argparse
import csv
import hashlib
import math
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

SEED = 20261218
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from screen_waits import (find_window, gone, grab, origin, settled, sh, sound_over,  # noqa: E402,F401
                          until, window_gone, window_rect, window_settled)

# Pixel geometry of the designed windows (twips / 15).
PANEL = (152, 80)               # panel area in the main window
PICTURE1 = (104 + 1, 112 + 1)   # reader picture, inner area, in the panel
SECTION_PRACTICE = (505, 425)
AUTOPLAY_BOX = (222, 424)
NUMBER_3 = (171, 378)
BUTTON_LIST = (8 + 16 + 52, 144 + 61 + 16)
BUTTON_GAME = (8 + 16 + 52, 144 + 106 + 16)
BUTTON_BOOK = (24 + 52, 104 + 16)
BUTTON_HELP = (24 + 52, 480 + 16)
TXT_ENGLISH = (120, 24, 400, 56)  # the reader's English, in the panel
LIST_HEADER_ENGLISH = (180, 10)
QUIZ_FIRST_CHOICE = (48 + 8, 96 + 8)
TIP_OK = (160 + 44, 336 + 16)
PANEL_W, PANEL_H = 10005, 6735  # the game panel in twips
TILE_W, TILE_H = 675, 1080
BUTTON_WRITE = (8 + 16 + 52, 144 + 195 + 16)
BUTTON_SCORE = (8 + 16 + 52, 144 + 240 + 16)
WRITE_ENTRY = (56 + 200, 104 + 16)      # the dictation panel's line edit
WRITE_DONT_KNOW = (152 + 44, 360 + 16)
WRITE_RESULTS = (344 + 44, 360 + 16)
WRITE_COUNTER = (360, 24, 170, 28)      # "第 2 个，共 32 个", in the panel
WRITE_MARKS = (50, 150, 610, 150)       # what was typed, its marks and the picture
WRITE_TALLIES = (50, 314, 470, 30)      # "第一次写对: 1 ..."


def in_panel(px, py, rect):
    """A rectangle given in the panel's coordinates, on screen."""
    x, y, w, h = rect
    return px + x, py + y, w, h


def reader_moved(px, py, app, act, what):
    """`act()`, then until the reader's picture has changed, its transition is over and the
    word's sound has ended."""
    picture = in_panel(px, py, (*PICTURE1, 400, 260))
    before = grab(*picture)
    act()
    settled(*picture, what, before=before)
    sound_over(app, what)


def move(x, y):
    sh("xdotool", "mousemove", str(x), str(y))


def click(x, y):
    move(x, y)
    time.sleep(0.05)
    sh("xdotool", "click", "1")


def key(name):
    sh("xdotool", "key", name)


def close(win):
    sh(sys.executable, os.path.join(HERE, "wm_delete.py"), win)


def shot(path):
    sh("import", "-window", "root", path)


def spread(path, x, y, w, h):
    """Grey-level standard deviation of a region: a picture, not a flat colour."""
    return float(sh("convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-colorspace", "gray",
                    "-format", "%[fx:standard_deviation]", "info:"))


def purple_pixels(path, x, y, w, h):
    """Pixels near the tiles' letter colour RGB(128, 0, 128) in a region."""
    out = sh("convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-fuzz", "12%", "-fill", "white",
             "-opaque", "rgb(128,0,128)", "-fill", "black", "+opaque", "white", "-format",
             "%[fx:mean*w*h]", "info:")
    return float(out)


def snapshot(folder):
    files = {}
    for root, _, names in os.walk(folder):
        for n in names:
            p = os.path.join(root, n)
            if os.path.relpath(p, folder) == "wordstudy":
                continue
            with open(p, "rb") as f:
                files[os.path.relpath(p, folder)] = hashlib.sha1(f.read()).hexdigest()
    return files


def game_words(words_tsv, book=1, unit=1):
    with open(words_tsv, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    return [r["English"].strip() for r in rows
            if int(r["Book"]) == book and int(r["Unit"]) == unit and int(r["Composition"]) == 0]


def unit_words(words_tsv, book=1, unit=1):
    with open(words_tsv, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    return [r["English"].strip() for r in rows if int(r["Book"]) == book and int(r["Unit"]) == unit]


def dictation_order(randoms, words):
    """The order a dictation round asks the unit's words in: one shuffle after a reseed."""
    order = list(range(len(words)))
    k = 0
    for i in range(len(order) - 1, 0, -1):
        j = int(randoms[k] * (i + 1))
        k += 1
        order[i], order[j] = order[j], order[i]
    return [words[i] for i in order]


def typed(text):
    if text.isascii():
        sh("xdotool", "type", "--delay", "60", text)
        return
    # A character outside the keymap goes through a spare key xdotool maps for it; typed in one
    # run, one now and then arrives before its mapping does and is lost (小明 became 明).
    for ch in text:
        sh("xdotool", "type", "--delay", "120", ch)
        time.sleep(0.15)


def next_word(px, py, act, what):
    """`act()` (an answer), then until dictation has counted it and shows its next word."""
    tallies, counter = in_panel(px, py, WRITE_TALLIES), in_panel(px, py, WRITE_COUNTER)
    counted, asked = grab(*tallies), grab(*counter)
    act()
    settled(*tallies, f"{what}: counted", before=counted)
    settled(*counter, f"{what}: the next word", before=asked)


def dictation(args, randoms, wx, wy, px, py, shots, app):
    """Three words with real typing: right at once, right at the second try, not known; then
    the results window and the score report."""
    words = dictation_order(randoms, unit_words(args.words))
    counter = in_panel(px, py, WRITE_COUNTER)
    before = grab(*counter)
    click(wx + BUTTON_WRITE[0], wy + BUTTON_WRITE[1])
    settled(*counter, "dictation", before=before)
    sound_over(app, "dictation's first word")
    move(px + WRITE_ENTRY[0], py + WRITE_ENTRY[1])   # keys go to the window under the pointer

    def answer(text):
        typed(text)
        key("Return")
    # The success sound, then the next word.
    next_word(px, py, lambda: answer(words[0].upper()), "the first word")
    marks = in_panel(px, py, WRITE_MARKS)
    before = grab(*marks)
    answer("x" + words[1])
    settled(*marks, "the first miss marked", before=before)
    path = os.path.join(shots, "walk_dictation.png")
    shot(path)
    assert red_pixels(path, px, py + 150, 340, 75) > 20, "the differing letter is not marked"
    key("ctrl+a")
    next_word(px, py, lambda: answer(words[1]), "the second word at the second try")
    tallies = in_panel(px, py, WRITE_TALLIES)
    before = grab(*tallies)
    click(px + WRITE_DONT_KNOW[0], py + WRITE_DONT_KNOW[1])
    settled(*tallies, "不会写 counted", before=before)
    click(px + WRITE_RESULTS[0], py + WRITE_RESULTS[1])
    results = find_window("结果统计")
    window_settled(results, "the results window")
    shot(os.path.join(shots, "walk_dictation_results.png"))
    close(results)
    window_gone(results)

    click(wx + BUTTON_SCORE[0], wy + BUTTON_SCORE[1])
    report = find_window("成绩汇报")
    window_settled(report, "the report")
    path = os.path.join(shots, "walk_report.png")
    shot(path)
    rx, ry = origin(report)
    # The chart's two lines: the game's and the dictation's answers are in the store now.
    assert red_pixels(path, rx, ry, 760, 640, colour="rgb(200,40,120)") > 20, "no dictation line"
    close(report)
    window_gone(report)
    return words[:3]


def red_pixels(path, x, y, w, h, colour="rgb(224,0,0)"):
    out = sh("convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-fuzz", "15%", "-fill", "white",
             "-opaque", colour, "-fill", "black", "+opaque", "white", "-format",
             "%[fx:mean*w*h]", "info:")
    return float(out)


def first_word(words_tsv, book, unit):
    with open(words_tsv, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    return next(r["English"].strip() for r in rows
                if int(r["Book"]) == book and int(r["Unit"]) == unit and int(r["Section"]) == 1)


def unscrambled(path, out):
    """A content file in its plain form: the first 4096 bytes have their bits reversed."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    for i in range(min(4096, len(data))):
        data[i] = int(f"{data[i]:08b}"[::-1], 2)
    with open(out, "wb") as f:
        f.write(data)
    return out


def picture_distance(shot_path, x, y, jpeg):
    """RMSE (0..1) between a 400 x 260 region of a screenshot and a picture file."""
    r = subprocess.run(["compare", "-metric", "RMSE", "(", shot_path, "-crop", f"400x260+{x}+{y}",
                        "+repage", ")", jpeg, "null:"], capture_output=True, text=True)
    return float(r.stderr.split("(")[1].split(")")[0])


def is_scrambled(path):
    """Heads of the scrambled kinds: JPEG, WAV or Jet signatures with their bits reversed."""
    rev = lambda bs: bytes(int(f"{b:08b}"[::-1], 2) for b in bs)
    with open(path, "rb") as f:
        head = f.read(32)
    return (head.startswith(rev(b"\xff\xd8\xff")) or head.startswith(rev(b"\x00\x01\x00\x00Standard Jet DB"))
            or (head[:4] == rev(b"RIFF") and head[8:12] == rev(b"WAVE")))


def program_help(wx, wy, shots):
    """使用帮助 with a real click: the program's own help text, then closed."""
    click(wx + BUTTON_HELP[0], wy + BUTTON_HELP[1])
    help_win = find_window("^帮助$")
    window_settled(help_win, "the help")
    path = os.path.join(shots, "walk_help.png")
    shot(path)
    hx, hy = origin(help_win)
    assert spread(path, hx + 10, hy + 40, 400, 300) > 0.02, "no help text shown"
    close(help_win)
    window_gone(help_win)


def choose_unit(wx, wy, px, py, shots, words_tsv, tmp):
    """The chooser with real X input: two units down from book 1 unit 1, Enter."""
    click(wx + BUTTON_BOOK[0], wy + BUTTON_BOOK[1])
    chooser = find_window("选择词库")
    shown = window_settled(chooser, "the chooser")
    shot(os.path.join(shots, "walk_chooser.png"))
    cx, cy = origin(chooser)
    move(cx + 200, cy + 200)  # keys go to the window under the pointer
    key("Down")
    key("Down")
    settled(*window_rect(chooser), "the third unit selected", before=shown)

    def enter():
        key("Return")
        window_gone(chooser)
    reader_moved(px, py, os.path.join(tmp, "app"), enter, "the chosen unit's first word")
    path = os.path.join(shots, "walk_chosen.png")
    shot(path)
    word = first_word(words_tsv, 1, 3)
    picture = unscrambled(os.path.join(tmp, "app", "Pics", word + ".pet"), os.path.join(tmp, "word.jpg"))
    other = unscrambled(os.path.join(tmp, "app", "Pics", first_word(words_tsv, 1, 1) + ".pet"),
                        os.path.join(tmp, "other.jpg"))
    x, y = px + PICTURE1[0], py + PICTURE1[1]
    near, far = picture_distance(path, x, y, picture), picture_distance(path, x, y, other)
    # Qt and ImageMagick decode the JPEG a little differently; another picture is far off.
    assert near < 0.12 and near < far / 2, f"'{word}' not on screen ({near:.3f} / {far:.3f})"
    tx, ty, tw, th = TXT_ENGLISH
    assert spread(path, px + tx, py + ty, tw, th) > 0.02, "no English word shown"
    return word


def stored_unit(app, tmp):
    plain = unscrambled(os.path.join(app, "daradiraz.dae"), os.path.join(tmp, "settings.mdb"))
    lines = sh("mdb-export", plain, "FeatureTable").split()
    return tuple(int(v) for v in lines[1].split(","))


def tile_places(randoms, letters):
    w, h = round(TILE_W), round(TILE_H)
    places = []
    for i in range(letters):
        left = math.floor(randoms[2 * i] * (PANEL_W - 3 * w)) + w
        top = math.floor(randoms[2 * i + 1] * (PANEL_H - 3 * h)) + h
        places.append((round(left / 15), round(top / 15)))
    return places


def carry(ox, oy, start, target, steps=12):
    """Picks a tile up at its middle, carries it with small real moves, puts it down."""
    sx, sy = ox + start[0] + 22, oy + start[1] + 36
    tx, ty = ox + target[0] + 22, oy + target[1] + 36
    # Paced as a hand moves: two clicks closer than the double-click time would be one
    # double-click (another picture), and a carry needs motion events of its own.
    click(sx, sy)
    time.sleep(0.1)
    for k in range(1, steps + 1):
        move(round(sx + (tx - sx) * k / steps), round(sy + (ty - sy) * k / steps))
        time.sleep(0.03)
    time.sleep(0.1)
    sh("xdotool", "click", "1")
    time.sleep(0.15)


def walk(args, app, shots, data_home):
    env = dict(os.environ, WORDSTUDY_TEST_SEED=str(SEED), SDL_AUDIODRIVER="dummy",
               XDG_DATA_HOME=data_home)
    proc = subprocess.Popen([os.path.join(app, "wordstudy")], env=env)
    try:
        win = find_window("蓝桔英语单词听读")
        assert sh("xdotool", "getwindowname", win).strip() == "蓝桔英语单词听读"
        wx, wy = origin(win)
        px, py = wx + PANEL[0], wy + PANEL[1]
        window_settled(win, "the first word")
        sound_over(app, "the first word")

        # The reader: keys go to the window under the pointer (no window manager).
        move(px + PICTURE1[0] + 200, py + PICTURE1[1] + 130)
        for n in range(3):
            reader_moved(px, py, app, lambda: key("Right"), f"Right {n + 1}")
        path = os.path.join(shots, "walk_reader.png")
        shot(path)
        assert spread(path, px + PICTURE1[0], py + PICTURE1[1], 400, 260) > 0.02, "no picture"
        reader_moved(px, py, app, lambda: click(px + SECTION_PRACTICE[0], py + SECTION_PRACTICE[1]),
                     "the Practice section")
        # Auto-play on: it moves at once, and once more after 3 s.
        reader_moved(px, py, app, lambda: click(px + AUTOPLAY_BOX[0], py + AUTOPLAY_BOX[1]),
                     "auto-play's first word")
        reader_moved(px, py, app, lambda: None, "auto-play's second word")
        click(px + AUTOPLAY_BOX[0], py + AUTOPLAY_BOX[1])   # off
        # The third word may be the one auto-play left on screen: no change to wait for.
        click(px + NUMBER_3[0], py + NUMBER_3[1])
        settled(*in_panel(px, py, (*PICTURE1, 400, 260)), "the third word")
        sound_over(app, "the third word")

        # The list, sorted by a header click.
        panel = in_panel(px, py, (0, 0, PANEL_W // 15, PANEL_H // 15))
        before = grab(*panel)
        click(wx + BUTTON_LIST[0], wy + BUTTON_LIST[1])
        before = settled(*panel, "the list", before=before)
        click(px + LIST_HEADER_ENGLISH[0], py + LIST_HEADER_ENGLISH[1])
        settled(*panel, "the list sorted", before=before)
        shot(os.path.join(shots, "walk_list.png"))

        # The game: the quiz comes first.
        randoms = [float(v) for v in sh(args.randoms, str(SEED), "64").split()]
        words = game_words(args.words)
        word = words[int(randoms[0] * len(words))]
        click(wx + BUTTON_GAME[0], wy + BUTTON_GAME[1])
        quiz = find_window("认认看")
        shown = window_settled(quiz, "the quiz")
        qx, qy = origin(quiz)
        click(qx + QUIZ_FIRST_CHOICE[0], qy + QUIZ_FIRST_CHOICE[1])
        settled(*window_rect(quiz), "the quiz's answer", before=shown)
        sound_over(app, "the quiz's answer")
        shot(os.path.join(shots, "walk_quiz.png"))
        close(quiz)
        window_gone(quiz)
        board = (px, py, PANEL_W // 15, PANEL_H // 15 - 60)   # above the game's clock
        settled(*board, "the game board")

        places = tile_places(randoms, len(word))
        path = os.path.join(shots, "walk_tiles.png")
        shot(path)
        assert purple_pixels(path, px, py, 667, 449) > 200 * len(word), "no tiles on the board"
        for i, place in enumerate(places):
            carry(px, py, place, (80 + 48 * i, 0))
        shot(os.path.join(shots, "walk_row.png"))
        tip = find_window("提示信息", timeout=20)
        window_settled(tip, "the reward window")
        tx, ty = origin(tip)
        path = os.path.join(shots, "walk_tip.png")
        shot(path)
        # OK takes a click once it is enabled, 2 s after the window came.
        until(lambda: click(tx + TIP_OK[0], ty + TIP_OK[1]) or gone(tip), "OK closes the reward window")
        quiz = find_window("认认看")   # the next word begins with the quiz
        window_settled(quiz, "the next word's quiz")
        close(quiz)
        window_gone(quiz)
        settled(*board, "the next word's board")
        written = dictation(args, randoms, wx, wy, px, py, shots, app)
        program_help(wx, wy, shots)
        chosen = choose_unit(wx, wy, px, py, shots, args.words, os.path.dirname(app))
        close(win)
        rc = proc.wait(timeout=30)
        assert rc == 0, f"program exited with {rc}"
        print(f"walked: the game word was '{word}', dictation {written}, "
              f"the chosen unit's first word '{chosen}'")
        return word, written
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def check_progress(path, game_word, written):
    """The answers of the walk, as the progress store kept them."""
    assert os.path.exists(path), "no progress store"
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    rows = db.execute("SELECT r.activity, r.book, r.unit, a.english, a.outcome FROM answer a"
                      " JOIN study_round r ON r.id = a.round_id ORDER BY a.id").fetchall()
    db.close()
    want = [("game", 1, 1, game_word, "solved")] + [
        ("dictation", 1, 1, w, o) for w, o in zip(written, ["right_first", "right_second", "missed"])]
    assert rows == want, f"progress store holds {rows}, expected {want}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--randoms", required=True)
    ap.add_argument("--words", required=True)
    ap.add_argument("--shots", required=True)
    args = ap.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        app = os.path.join(tmp, "app")
        shutil.copytree(os.path.dirname(os.path.abspath(args.program)), app, symlinks=True)
        before = snapshot(app)
        data_home = os.path.join(tmp, "share")  # the child's results: never the real user's
        game_word, written = walk(args, app, args.shots, data_home)
        check_progress(os.path.join(data_home, "wordstudy", "progress.sqlite"), game_word, written)
        after = snapshot(app)
        # Only the settings database changed: it holds the chosen unit, and every content
        # file is back in its scrambled form.
        changed = {k for k in set(before) | set(after) if before.get(k) != after.get(k)}
        assert changed == {"daradiraz.dae"}, f"content folder changed: {sorted(changed)}"
        assert stored_unit(app, tmp) == (1, 3), f"stored unit {stored_unit(app, tmp)}"
        for name in after:
            if name.endswith((".dae", ".abw", ".pet")):
                assert is_scrambled(os.path.join(app, name)), f"{name} is not scrambled"
    print("ok: reader, list, game, dictation, report and chooser walked; only the chosen unit "
          "stored, all scrambled")


if __name__ == "__main__":
    main()
