#!/usr/bin/python3
"""Walks the program's windows on the accessibility bus as a screen reader does: every control
is named, the mark buttons are described by their group, the lamp tells its state, and a line
appended to the watched file gets the caret, so that it is read. Presses the buttons through
their accessible actions and ends the program with "おわり".
Usage: accessibility_tree.py WATCHED_FILE"""
import sys
import time

import pyatspi
from gi.repository import GLib

WAIT_SECONDS = 120  # only a machine that never gets there waits this long


def wait_for(what, find):
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        try:
            found = find()
        except Exception:  # an object that went away while it was walked: look again
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            sys.exit(f"never found: {what}")
        time.sleep(0.2)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "lvane":
            return app
    return None


def window(caption_start):
    app = program()
    if app is None:
        return None
    for top in app:
        if top is not None and top.name.startswith(caption_start):
            return top
    return None


def controls(top):
    """(role name, name) -> object for every object of the window that is shown."""
    found = {}
    for node in walk(top):
        if node.getState().contains(pyatspi.STATE_SHOWING):
            found[(node.getRoleName(), node.name)] = node
    return found


def labels_of(node):
    return [relation.getTarget(i).name
            for relation in node.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for i in range(relation.getNTargets())]


def append(path, data):
    with open(path, "ab") as log:
        log.write(data)


def caret_line(text):
    line = text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)
    return line[0] if line[1] == text.caretOffset else ""


HEARD = []
LISTENED = ["object:text-caret-moved", "object:property-change:accessible-name"]


def hear_while(act, until):
    """The events a screen reader hears from act until `until` holds (looked at every 0.2 s)."""
    HEARD.clear()
    deadline = time.monotonic() + WAIT_SECONDS

    def look():
        if until() or time.monotonic() > deadline:
            pyatspi.Registry.stop()
            return False
        return True
    GLib.timeout_add(200, look)
    act()
    pyatspi.Registry.start()
    expect(until(), "what was waited for never came")
    return list(HEARD)


def press(node):
    node.queryAction().doAction(0)


def expect(condition, message):
    if not condition:
        sys.exit(message)


def main():
    watched = sys.argv[1]
    main_window = wait_for("the main window, its file read", lambda: window("Lorvane  by ぬれほ - "))
    # Only now: the toolkit, which answered, has asked which events are listened to.
    for kind in LISTENED:
        pyatspi.Registry.registerEventListener(HEARD.append, kind)
    shown = controls(main_window)
    names = sorted(shown)
    for key in [("push button", "おわり"), ("push button", "もっと"), ("push button", "改行"),
                ("push button", "時刻"), ("text", "ファイルの末尾"), ("label", "待機中")]:
        expect(key in shown, f"no {key} among {names}")
    for button in ["改行", "時刻"]:
        expect(shown[("push button", button)].description == "マーク行追加",
               f"{button} is described as {shown[('push button', button)].description!r}")
    combos = [node for (role, _), node in shown.items() if role == "combo box"]
    expect(len(combos) == 1, f"combo boxes: {names}")
    expect(labels_of(combos[0]) == ["監視するファイル"], f"the selector is labelled {labels_of(combos[0])}")
    lamp = shown[("label", "待機中")]
    expect(not lamp.getState().contains(pyatspi.STATE_BUSY), "the idle lamp is busy")

    # A new line: the caret comes to its start, so that a screen reader reads it, and never
    # to the start of the text; the lamp tells that the file is read, then that it is not.
    # The toolkit learns of a listener a moment after it registers: an update that went unheard is
    # followed by another.
    view = shown[("text", "ファイルの末尾")].queryText()
    for line in range(3, 13):
        new_line = f"line {line}"
        heard = hear_while(lambda: append(watched, f"{new_line}\r\n".encode()),
                           lambda: caret_line(view).startswith(new_line))
        carets = [event.detail1 for event in heard if event.type == "object:text-caret-moved"]
        renamed = [event for event in heard if event.type.startswith("object:property-change:accessible-name")]
        if carets and renamed:
            break
    expect(carets and 0 not in carets, f"the caret went to {carets}")
    # The lamp was renamed as the read began and as it ended (the toolkit tells no change of the
    # busy state; its state says it when asked).
    expect(len(renamed) == 2, f"the lamp was renamed {len(renamed)} times")
    expect(lamp.name == "待機中", f"the lamp says {lamp.name!r}")

    # The editor's list is named by the label above it.
    press(shown[("push button", "もっと")])
    editor = wait_for("the watch list editor", lambda: window("監視ファイル登録/削除"))
    in_editor = wait_for("the editor's controls", lambda: controls(editor))
    lists = [name for (role, name) in in_editor if role == "list"]
    expect(lists == ["監視するファイル一覧"], f"the editor's lists: {sorted(in_editor)}")
    press(in_editor[("push button", "閉じる")])
    wait_for("the editor closed", lambda: window("監視ファイル登録/削除") is None)
    press(shown[("push button", "おわり")])
    print("every control named; the new line has the caret")


main()
