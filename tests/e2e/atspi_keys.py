# SPDX-License-Identifier: GPL-3.0-or-later
"""The program by keyboard alone, as a screen reader's user meets it: a key at a time through
xdotool, and after every key the object that holds the focus, read over AT-SPI: the reader's
Tab round, the whole unit test, the whole dictation, the score report's Tab round. A walk counts
its keys: to reach a control it presses Tab until the focus is there, so a panel that loses
the focus costs Tabs, and a trap shows as a round that never comes back.
"""
import subprocess
import time

import pyatspi

WINDOW_ROLES = {pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_WINDOW, pyatspi.ROLE_FILLER,
                pyatspi.ROLE_APPLICATION}


def states(node):
    try:
        return node.getState()
    except Exception:  # an object gone while it was read
        return None


def nodes(node, depth=0):
    yield node, depth
    for child in node:
        if child is None:
            continue
        s = states(child)
        if s is not None and s.contains(pyatspi.STATE_SHOWING):
            yield from nodes(child, depth + 1)


ITEM_ROLES = {pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TREE_ITEM}


def has_focus(node):
    s = states(node)
    return s is not None and s.contains(pyatspi.STATE_FOCUSED)


def focused(app):
    """The (role name, name, node) of the object with the focus; (None, None, None) when none.
    A view's current item keeps its focused state after the view lost the focus: it counts
    only while its view has the focus too."""
    for node, _ in nodes(app):
        if not has_focus(node) or node.getRole() in WINDOW_ROLES:
            continue
        if node.getRole() in ITEM_ROLES and not (node.parent and has_focus(node.parent)):
            continue
        return node.getRoleName(), node.name, node
    return None, None, None


def windows(app):
    return [w.name for w in app if w is not None and states(w) is not None and
            states(w).contains(pyatspi.STATE_SHOWING)]


def wait_for(condition, timeout=10.0):
    end = time.time() + timeout
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    return None


class Keyboard:
    """xdotool's keys, counted, with the focus read after each one."""

    def __init__(self, app):
        self.app = app
        self.count = 0
        self.trail = []

    def press(self, name, settle=0.25):
        subprocess.run(["xdotool", "key", name], check=True)
        self.count += 1
        time.sleep(settle)  # the program handles the key; the focus is read right after
        role, label, _ = focused(self.app)
        self.trail.append("%s -> %s %r" % (name, role, label))
        return role, label

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)
        self.count += len(text)
        self.trail.append("typed %r" % text)

    def reach(self, wanted, limit=80):
        """Tab until the focused object satisfies `wanted` (role name, name); False on a trap
        or where the focus is nowhere for five keys."""
        role, label, _ = focused(self.app)
        nowhere = 0
        for _ in range(limit):
            if role is not None and wanted(role, label):
                return True
            nowhere = nowhere + 1 if role is None else 0
            if nowhere == 5:
                return False
            role, label = self.press("Tab")
        return wanted(role, label) if role is not None else False


def named(name):
    return lambda role, label: label == name


def tab_round(keys, start_name, limit=90):
    """The names met by Tab from the focus round to it again; None when it never came back."""
    met = []
    for _ in range(limit):
        role, label = keys.press("Tab", settle=0.15)
        if label == start_name:
            return met
        met.append(label)
    return None


def unit_test(keys, faults):
    """The whole unit test: each question answered with its first choice, then 下一个."""
    if not keys.reach(named("单元测试")):
        faults.append("unit test: Tab never reached 单元测试")
        return
    keys.press("space", settle=1.0)
    for question in range(200):
        if "结果统计" in windows(keys.app):
            break
        if not keys.reach(lambda role, label: role == "radio button" and label != "不知道答案"):
            faults.append("unit test: question %d, no choice reached by Tab" % (question + 1))
            return
        keys.press("space", settle=0.5)
        if not keys.reach(named("下一个")):
            faults.append("unit test: question %d, 下一个 not reached by Tab" % (question + 1))
            return
        keys.press("space", settle=0.8)
    if not wait_for(lambda: "结果统计" in windows(keys.app)):
        faults.append("unit test: no results window after the last word")
        return
    keys.press("Escape", settle=0.8)


def dictation(keys, chinese_to_english, faults):
    """The whole dictation: each word typed as it is heard (read from its meaning), then Enter."""
    if not keys.reach(named("单词听写")):
        faults.append("dictation: Tab never reached 单词听写")
        return
    keys.press("space", settle=1.0)
    for word in range(200):
        if "结果统计" in windows(keys.app):
            break
        meanings = [n.name for n, _ in nodes(keys.app) if n.getRole() == pyatspi.ROLE_LABEL and
                    n.name in chinese_to_english]
        if not meanings:
            faults.append("dictation: word %d, no meaning shown" % (word + 1))
            return
        if not keys.reach(named("写出这个单词")):
            faults.append("dictation: word %d, the answer field not reached by Tab" % (word + 1))
            return
        keys.type(chinese_to_english[meanings[0]])
        keys.press("Return", settle=0.5)  # checked: right
        keys.press("Return", settle=0.8)  # and on at once, without the pause
    if not wait_for(lambda: "结果统计" in windows(keys.app)):
        faults.append("dictation: no results window after the last word")
        return
    keys.press("Escape", settle=0.8)


def report(keys, faults):
    """The score report by keys: Tab goes round it past its tables, to every button."""
    if not keys.reach(named("成绩汇报")):
        faults.append("report: Tab never reached 成绩汇报")
        return
    keys.press("space", settle=1.5)
    if not wait_for(lambda: any(w.startswith("成绩汇报") for w in windows(keys.app))):
        faults.append("report: the window did not open")
        return
    _, start, _ = focused(keys.app)
    met = tab_round(keys, start, limit=40)
    if met is None:
        faults.append("report: Tab from %r never came back to it (a trap)" % start)
    else:
        for wanted in ["打印", "导出", "关闭"]:
            if wanted not in met + [start]:
                faults.append("report: Tab never reached %r" % wanted)
    keys.press("Escape", settle=1.0)


def walk(app, chinese_to_english, log_path):
    """The focus walk; returns (faults, figures)."""
    faults, figures = [], {}
    keys = Keyboard(app)
    # No window manager gives the window the keyboard: the walk does, as a click would.
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^蓝桔英语单词听读$",
                    "windowfocus", "--sync", "%1"], check=False)
    wait_for(lambda: focused(app)[0])
    role, start, _ = focused(app)
    if role is None:
        faults.append("reader: nothing holds the focus at start")
        return faults, figures
    met = tab_round(keys, start)
    if met is None:
        faults.append("reader: Tab from %r never came back to it (a trap)" % start)
    else:
        for wanted in ["选择词库", "单元测试", "单词听写", "成绩汇报", "游戏", "词库", "帮助", "英文", "中文"]:
            if wanted not in met:
                faults.append("reader: Tab never reached %r" % wanted)
        boxes = [n for n in met if n in ("英文", "中文", "声音")]
        if boxes != ["英文", "中文", "声音"]:
            faults.append("reader: the boxes in Tab order %s, not as they stand (英文 中文 声音)" % boxes)
    keys.count = 0
    unit_test(keys, faults)
    figures["unit words"] = len(chinese_to_english)
    figures["unit test keys"] = keys.count
    keys.count = 0
    dictation(keys, chinese_to_english, faults)
    figures["dictation keys"] = keys.count
    report(keys, faults)
    with open(log_path, "w", encoding="utf-8") as out:
        out.write("\n".join(keys.trail) + "\n")
    return faults, figures
