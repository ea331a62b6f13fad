#!/usr/bin/python3
"""The dialogs as a screen reader meets them: through AT-SPI only, driven by keystrokes only.

Opens each named dialog through one `component-dialogs serve` process (a person's edit, no script) and
checks, reading nothing but the accessibility tree and its focus events and sending nothing but key
presses:
  - every field of every tab is read by its caption with the role of its kind (as `describe` declares
    it), every input control has a name, every button a name, each
    value shown read-only is a Tab stop read as read-only text, and the cells of a table of values
    are named by their row and column;
  - Tab from the first stop (the first field of the first tab) walks every control in reach once and
    comes back; the tag number's "..." comes right after the tag number, and Space on it opens the
    tag-number prompt, which Esc closes, after which the keys reach the dialog again;
  - Ctrl+Tab, Ctrl+PgDn, Ctrl+Shift+Tab and Ctrl+PgUp change tabs, and each tab's access key brings it;
  - Esc cancels the dialog: the edit answers false.
With --edit DIALOG it also opens that dialog through `component-dialogs edit` and checks that Esc ends
the process with exit status 1.

Prints one line per failure and exits 1 when there was any, 0 otherwise.
"""
import argparse
import json
import os
import select
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

import pyatspi  # noqa: E402

PROGRAM_NAME = "component-dialogs"
WAIT = 10.0  # seconds any one thing may take to show up
SHIFT, CONTROL, ALT = 1 << 0, 1 << 2, 1 << 3

failures = []
VERBOSE = os.environ.get("COMPONENTDIALOGS_ATSPI_VERBOSE") == "1"


def fail(where, what):
    failures.append(f"{where}: {what}")
    print(f"FAIL {where}: {what}", flush=True)


# ---------------------------------------------------------------------------------------------------
# Waiting: every wait pumps the events of the accessibility bus and ends at a deadline.

focus_events = []


def on_focus(event):
    if event.detail1:
        focus_events.append(event.source)


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.005)


def wait_for(condition, seconds=WAIT):
    """condition() until it gives something true, or None at the deadline."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        value = condition()
        if value or time.monotonic() >= end:
            return value
        time.sleep(0.01)


# ---------------------------------------------------------------------------------------------------
# Keys, through the registry's XTest injection: a key symbol, with modifiers locked around it.

KEYSYMS = {
    "Tab": 0xFF09, "Escape": 0xFF1B, "space": 0x0020, "Next": 0xFF56, "Prior": 0xFF55,
}


def press(key, modifiers=0):
    keysym = KEYSYMS.get(key)
    if keysym is None:
        keysym = ord(key.lower())
    if modifiers:
        pyatspi.Registry.generateKeyboardEvent(modifiers, None, Atspi.KeySynthType.LOCKMODIFIERS)
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
    if modifiers:
        pyatspi.Registry.generateKeyboardEvent(modifiers, None, Atspi.KeySynthType.UNLOCKMODIFIERS)


def key_binding_modifiers(binding):
    """'Alt+R' -> (ALT, 'R')."""
    parts = binding.split("+")
    modifiers = 0
    for part in parts[:-1]:
        modifiers |= {"alt": ALT, "ctrl": CONTROL, "shift": SHIFT}.get(part.lower(), 0)
    return modifiers, parts[-1]


# ---------------------------------------------------------------------------------------------------
# The tree.

def role(obj):
    return obj.getRole()


def has_state(obj, state):
    return obj.getState().contains(state)


def children(obj):
    out = []
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            out.append(child)
    return out


def descendants(obj):
    for child in children(obj):
        yield child
        yield from descendants(child)


def key(obj):
    return (obj.app.bus_name if obj.app is not None else None, obj.path)


def same(a, b):
    return a is not None and b is not None and key(a) == key(b)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app.name == PROGRAM_NAME and app.childCount:
            return app
    return None


def windows():
    app = application()
    return [w for w in children(app) if has_state(w, pyatspi.STATE_SHOWING)] if app else []


def window_named(caption):
    for w in windows():
        if w.name == caption:
            return w
    return None


def labelled_by(obj):
    for relation in obj.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets():
            return relation.getTarget(0)
    return None


def read_name(obj):
    """What a screen reader announces a control by: its label's text, else its own name."""
    label = labelled_by(obj)
    if label is not None and label.name.strip():
        return label.name.replace("&", "").strip()
    return obj.name.strip()


def text_of(obj):
    try:
        text = obj.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


def key_bindings(obj):
    try:
        action = obj.queryAction()
    except NotImplementedError:
        return []
    return [action.getKeyBinding(i) for i in range(action.nActions)]


INPUT_ROLES = {
    pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_LIST,
    pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE,
}


def stop_of(obj):
    """The control a focused object belongs to: a list's row is the list, a combo box's text is the box,
    a tab of the strip is the strip."""
    if obj is None:
        return None
    parent = obj.parent
    r = role(obj)
    if r in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TREE_ITEM) and parent is not None:
        return stop_of(parent) if role(parent) != pyatspi.ROLE_COMBO_BOX else parent
    if r == pyatspi.ROLE_PAGE_TAB and parent is not None:
        return parent
    if r in (pyatspi.ROLE_TEXT, pyatspi.ROLE_LIST) and parent is not None and role(parent) == pyatspi.ROLE_COMBO_BOX:
        return parent
    return obj


def describe(obj):
    if obj is None:
        return "nothing"
    return f"{obj.getRoleName()} \"{read_name(obj)}\""


def page_tab_list(window):
    for obj in descendants(window):
        if role(obj) == pyatspi.ROLE_PAGE_TAB_LIST:
            return obj
    return None


def pages_of(strip):
    """The tab pages, in the order of the tabs: the strip's siblings, one panel per tab."""
    tabs = [t for t in children(strip) if role(t) == pyatspi.ROLE_PAGE_TAB]
    pages = [p for p in children(strip.parent) if not same(p, strip)]
    return pages if len(pages) == len(tabs) else []


def current_tab(strip):
    """The index of the tab in front, as the tab strip and the showing page tell it."""
    tabs = [t for t in children(strip) if role(t) == pyatspi.ROLE_PAGE_TAB]
    showing = [i for i, page in enumerate(pages_of(strip)) if has_state(page, pyatspi.STATE_SHOWING)]
    selected = [i for i, t in enumerate(tabs)
                if has_state(t, pyatspi.STATE_SELECTED) or has_state(t, pyatspi.STATE_FOCUSED)]
    if len(showing) == 1 and (not selected or selected == showing):
        return showing[0]
    if VERBOSE:
        print(f"tab in front: pages showing {showing}, tabs selected {selected}", flush=True)
    return None


def in_reach(window):
    """The showing, enabled controls of the window that Tab should stop at."""
    out = []

    def visit(obj):
        for child in children(obj):
            if not has_state(child, pyatspi.STATE_SHOWING):
                continue
            r = role(child)
            if r == pyatspi.ROLE_PAGE_TAB_LIST:
                out.append(child)
                continue
            if r == pyatspi.ROLE_COMBO_BOX:
                if has_state(child, pyatspi.STATE_ENABLED):
                    out.append(child)
                continue
            if has_state(child, pyatspi.STATE_FOCUSABLE) and has_state(child, pyatspi.STATE_ENABLED) \
                    and r not in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_PAGE_TAB):
                out.append(child)
                if r in INPUT_ROLES:
                    continue
            visit(child)

    visit(window)
    return out


# ---------------------------------------------------------------------------------------------------
# The checks of one dialog.

def check_names(where, root):
    """Names and roles of what shows under root (the window, or a tab page brought to the front): what
    stands hidden (a lookup's bound text, a page behind) is out of reach and read when it shows."""
    for obj in descendants(root):
        if has_state(obj, pyatspi.STATE_SHOWING):
            check_control(where, obj)


# The roles that fit the kinds of field a dialog declares (as `describe` names them).
KIND_ROLES = {
    "text": {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY},
    "multiLineText": {pyatspi.ROLE_TEXT},
    "value": {pyatspi.ROLE_TEXT},
    "list": {pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE},
    "grid": {pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LIST},
    "combo": {pyatspi.ROLE_COMBO_BOX},
    "choice": {pyatspi.ROLE_COMBO_BOX},
    "lookup": {pyatspi.ROLE_COMBO_BOX},
}


def plain(caption):
    return caption.replace("&", "").strip().rstrip(":").strip()


def check_fields(where, window, strip, described):
    """Each field the dialog declares is read by its caption (or, without one, by a name of its frame or
    tab) with the role of its kind; a value shown read-only is read-only text."""
    pages = pages_of(strip)
    tabs = [t for t in children(strip) if role(t) == pyatspi.ROLE_PAGE_TAB]
    declared = described.get("tabs", [])
    if [plain(t.name) for t in tabs] != [plain(t["caption"]) for t in declared]:
        fail(where, f"the tabs are read as {[t.name for t in tabs]}, not {[t['caption'] for t in declared]}")
        return
    outside = [o for o in descendants(window) if not any(same(a, strip.parent) for a in ancestors(o))]
    scopes = [("the frame above the tabs", outside, described.get("frameFields", []))]
    scopes += [(f"tab \"{t.name}\"", list(descendants(p)), d["fields"]) for t, p, d in zip(tabs, pages, declared)]
    for scope, objects, fields in scopes:
        boxes = [o for o in objects if role(o) in INPUT_ROLES and has_state(o, pyatspi.STATE_FOCUSABLE)
                 and not (o.parent is not None and role(o.parent) == pyatspi.ROLE_COMBO_BOX)]
        for field in fields:
            roles = KIND_ROLES.get(field["kind"], set())
            # A cell of a table of values is named by its row, then its column.
            fitting = [o for o in boxes if role(o) in roles and read_name(o)
                       and (not field["label"] or plain(read_name(o)) == field["label"]
                            or read_name(o).startswith(field["label"] + ", "))]
            if field["kind"] == "value":
                fitting = [o for o in fitting if has_state(o, pyatspi.STATE_READ_ONLY)]
            if not fitting:
                named = [describe(o) for o in boxes if field["label"] and plain(read_name(o)) == field["label"]]
                fail(f"{where}, {scope}", f"{field['item']} ({field['kind']}, \"{field['label']}\") is not read "
                                          f"by its caption with a fitting role" + (f": {named}" if named else ""))


def ancestors(obj):
    out = []
    parent = obj.parent
    while parent is not None and role(parent) != pyatspi.ROLE_APPLICATION:
        out.append(parent)
        parent = parent.parent
    return out


def check_control(where, obj):
    r = role(obj)
    parent = obj.parent
    if parent is not None and role(parent) == pyatspi.ROLE_COMBO_BOX:
        return  # a combo box's own text and list: the box is read
    if r in INPUT_ROLES and has_state(obj, pyatspi.STATE_FOCUSABLE):
        name = read_name(obj)
        if not name:
            fail(where, f"a {obj.getRoleName()} has no name")
        if r == pyatspi.ROLE_TEXT and has_state(obj, pyatspi.STATE_EDITABLE) and text_of(obj) is None:
            fail(where, f"text \"{name}\" gives no text")
    elif r == pyatspi.ROLE_PUSH_BUTTON:
        if parent is not None and role(parent) == pyatspi.ROLE_PAGE_TAB_LIST:
            return  # the strip's own scroll arrows
        if not obj.name.strip():
            fail(where, "a push button has no name")
    elif r in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC) and has_state(obj, pyatspi.STATE_FOCUSABLE):
        # A value shown read-only: reached by Tab, read as read-only text with a name that says what it is.
        fail(where, f"the value \"{obj.name}\" is a focusable {obj.getRoleName()}, not read-only text")


def check_values(where, window):
    """Each value shown read-only: read-only text, named, its text the value."""
    for obj in descendants(window):
        if role(obj) != pyatspi.ROLE_TEXT or not has_state(obj, pyatspi.STATE_READ_ONLY):
            continue
        if has_state(obj, pyatspi.STATE_EDITABLE):
            fail(where, f"read-only text \"{read_name(obj)}\" is also editable")
        if not has_state(obj, pyatspi.STATE_FOCUSABLE):
            fail(where, f"read-only text \"{read_name(obj)}\" cannot be reached by Tab")
        if not read_name(obj):
            fail(where, f"read-only text \"{text_of(obj)}\" has no name")
        if text_of(obj) is None:
            fail(where, f"read-only text \"{read_name(obj)}\" gives no text")


def check_table(where, window, cells):
    """A table of values (the liquid and vapour block): each cell, given as (row, column), is read-only
    text named by its row and column, through the table interface where the block has one."""
    by_heading = {}
    for table in (o for o in descendants(window) if "Table" in pyatspi.listInterfaces(o)):
        t = table.queryTable()
        for row in range(t.nRows):
            for column in range(t.nColumns):
                cell = t.getAccessibleAt(row, column)
                if cell is not None:
                    by_heading[(t.getRowDescription(row), t.getColumnDescription(column))] = cell
    by_name = {o.name: o for o in descendants(window) if role(o) == pyatspi.ROLE_TEXT}
    for row, column in cells:
        cell = by_heading.get((row, column)) or by_name.get(f"{row}, {column}")
        if cell is None:
            fail(where, f"no cell is named by the row {row} and the column {column}")
        elif not has_state(cell, pyatspi.STATE_READ_ONLY) or text_of(cell) is None:
            fail(where, f"the cell \"{cell.name}\" is not read-only text")


def focused_stop(window):
    """The control that has the focus now, by the state FOCUSED (a list's current row and the tab in front
    carry it too, so only controls count)."""
    for obj in in_reach(window):
        if has_state(obj, pyatspi.STATE_FOCUSED):
            return obj
    return None


def next_focus(previous, seconds=3.0):
    """The stop the next focus event names, after a key."""
    def arrived():
        while focus_events:
            stop = stop_of(focus_events.pop(0))
            if stop is not None and not same(stop, previous):
                return stop
        return None
    return wait_for(arrived, seconds)


def tab_walk(where, window, strip):
    """Tab from the first stop round to it again: every control in reach once, "..." after the tag number."""
    first = wait_for(lambda: focused_stop(window))
    if first is None:
        fail(where, "nothing has the focus when the dialog shows")
        return None
    pump(0.05)
    focus_events.clear()
    walk = [first]
    while len(walk) < 200:
        press("Tab")
        stop = next_focus(walk[-1])
        if stop is None:
            fail(where, f"Tab from {describe(walk[-1])} moves the focus nowhere")
            return None
        if same(stop, first):
            break
        if any(same(stop, s) for s in walk):
            fail(where, f"Tab comes to {describe(stop)} again before it comes back to the first stop")
            return None
        walk.append(stop)
    if VERBOSE:
        print(f"{where}: Tab walks " + " > ".join(describe(s) for s in walk), flush=True)
    reach = in_reach(window)
    missed = [o for o in reach if not any(same(o, s) for s in walk)]
    for obj in missed:
        fail(where, f"Tab never stops at {describe(obj)}")
    # The first stop is the first field of the tab in front: what follows the tab strip.
    if strip is not None:
        at = next((i for i, s in enumerate(walk) if same(s, strip)), None)
        if at is None:
            fail(where, "Tab never stops at the tab strip")
        elif at + 1 < len(walk):
            fail(where, f"the first stop is {describe(walk[0])}, not the first field of the tab, "
                        f"{describe(walk[at + 1])}")
    return walk


def tag_number_box(window):
    """The tag number: the text of the frame above the tabs that the frame names."""
    for obj in descendants(window):
        if role(obj) == pyatspi.ROLE_PANEL and obj.name.strip():
            for child in children(obj):
                if role(child) == pyatspi.ROLE_TEXT and read_name(child) == obj.name.strip():
                    return child
    return None


def extents(obj):
    return obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def tag_button_of(window, box):
    """The "..." of the tag number: the push button on the box's row nearest right of it."""
    b = extents(box)
    best, gap = None, None
    for obj in descendants(window):
        if role(obj) != pyatspi.ROLE_PUSH_BUTTON or not has_state(obj, pyatspi.STATE_SHOWING):
            continue
        e = extents(obj)
        middle = e.y + e.height // 2
        if e.x >= b.x + b.width - 2 and b.y <= middle <= b.y + b.height and (gap is None or e.x - b.x < gap):
            best, gap = obj, e.x - b.x
    return best


def check_tag_button(where, window, walk):
    box = tag_number_box(window)
    if box is None:
        fail(where, "no text is named by the tag number's frame")
        return
    button = tag_button_of(window, box)
    if button is None:
        fail(where, "the tag number has no \"...\" beside it")
        return
    if not has_state(button, pyatspi.STATE_ENABLED):
        return  # greyed with the tag number it serves: no Tab stop
    at = next((i for i, s in enumerate(walk) if same(s, button)), None)
    if at is None:
        fail(where, f"Tab never stops at the tag number's \"...\" ({describe(button)})")
        return
    # Right after the tag number; while the tag number is greyed, first of the frame's stops.
    before = walk[at - 1]
    if has_state(box, pyatspi.STATE_ENABLED):
        if not same(before, box):
            fail(where, f"Tab comes to the \"...\" after {describe(before)}, not after the tag number")
    else:
        after = walk[(at + 1) % len(walk)]
        frame = box.parent
        if any(same(a, frame) for a in ancestors(before)) or not any(same(a, frame) for a in ancestors(after)):
            fail(where, f"Tab comes to the \"...\" between {describe(before)} and {describe(after)}, "
                        "not where the tag number stands")
    # Bring the focus to it by Tab, then Space.
    current = focused_stop(window)
    focus_events.clear()
    for _ in range(len(walk) + 1):
        if same(current, button):
            break
        press("Tab")
        current = next_focus(current) or focused_stop(window)
    if not same(current, button):
        fail(where, "Tab does not bring the focus to the tag number's \"...\"")
        return
    before = [key(w) for w in windows()]
    press("space")
    prompt = wait_for(lambda: next((w for w in windows() if key(w) not in before), None))
    if prompt is None:
        fail(where, f"Space on {describe(button)} opens no window")
        return
    if not prompt.name.strip():
        fail(where, "the tag-number prompt has no title")
    for obj in descendants(prompt):
        if has_state(obj, pyatspi.STATE_SHOWING):
            check_control(f"{where}, window \"{prompt.name}\"", obj)
    press("Escape")
    if not wait_for(lambda: all(not same(w, prompt) for w in windows())):
        fail(where, f"Esc does not close \"{prompt.name}\"")
        return
    # The focus is back in the dialog: on the "...", or on the stop after it, where the library moves on.
    after = walk[(at + 1) % len(walk)]
    back = wait_for(lambda: next((s for s in (focused_stop(window),) if same(s, button) or same(s, after)), None), 3.0)
    if back is None:
        fail(where, f"after the prompt the focus is on {describe(focused_stop(window))}, not back in the dialog")
        return
    current = back
    focus_events.clear()
    press("Tab")
    if next_focus(current) is None:
        fail(where, "after the tag-number prompt Tab no longer moves the focus")


def check_tabs(where, window, strip):
    tabs = [t for t in children(strip) if role(t) == pyatspi.ROLE_PAGE_TAB]
    if len(tabs) < 2:
        return
    start = current_tab(strip)
    if start is None:
        fail(where, "which tab is in front cannot be told")
        return

    def moves(keyname, modifiers, expected, label):
        press(keyname, modifiers)
        got = wait_for(lambda: current_tab(strip) == expected, 3.0)
        if not got:
            fail(where, f"{label} brings tab {current_tab(strip)}, not \"{tabs[expected].name}\"")
            return False
        return True

    n = len(tabs)
    moves("Tab", CONTROL, (start + 1) % n, "Ctrl+Tab")
    moves("Next", CONTROL, (start + 2) % n, "Ctrl+PgDn")
    moves("Prior", CONTROL, (start + 1) % n, "Ctrl+PgUp")
    moves("Tab", CONTROL | SHIFT, start % n, "Ctrl+Shift+Tab")
    # Each tab by its access key, the last first so that every one changes the tab.
    for index in reversed(range(n)):
        bindings = [b for b in key_bindings(tabs[index]) if b]
        if not bindings:
            fail(where, f"tab \"{tabs[index].name}\" has no access key")
            continue
        modifiers, letter = key_binding_modifiers(bindings[0])
        if modifiers != ALT or len(letter) != 1:
            fail(where, f"tab \"{tabs[index].name}\" has the key {bindings[0]}, not Alt and a letter")
            continue
        if moves(letter, ALT, index, f"{bindings[0]} (tab \"{tabs[index].name}\")"):
            pages = pages_of(strip)
            if index < len(pages):
                check_names(f"{where}, tab \"{tabs[index].name}\"", pages[index])


# ---------------------------------------------------------------------------------------------------
# The program.

class Serve:
    def __init__(self, program, env):
        self.process = subprocess.Popen([program, "serve"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        env=env, text=True)
        self.answers = []

    def send(self, request):
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()

    def answer(self, seconds=WAIT):
        # Read the answer line without blocking the bus: poll the pipe.
        end = time.monotonic() + seconds
        line = ""
        while time.monotonic() < end:
            ready, _, _ = select.select([self.process.stdout], [], [], 0.05)
            if ready:
                line = self.process.stdout.readline()
                break
            pump(0.0)
        if not line:
            return None
        return json.loads(line)

    def close(self):
        try:
            self.send({"id": "close", "request": "close"})
            code = self.process.wait(timeout=WAIT)
        except (OSError, subprocess.TimeoutExpired):
            fail("serve", "does not end when asked to")
            self.process.kill()
            self.process.wait()
            return
        if code != 0:
            fail("serve", f"ends with exit status {code}")


def check_dialog(serve, dialog, keytag, described, table_rows, tag_number):
    caption = described["caption"]
    where = dialog
    serve.send({"id": dialog, "request": "edit", "keytag": keytag})
    opened = time.monotonic()
    window = wait_for(lambda: window_named(caption))
    if VERBOSE:
        print(f"{where}: shown {time.monotonic() - opened:.1f} s", flush=True)
    if window is None:
        fail(where, f"no window \"{caption}\" shows over AT-SPI")
        serve.answer(0.1)
        return
    strip = page_tab_list(window)
    if VERBOSE:
        print(f"{where}: tree {time.monotonic() - opened:.1f} s", flush=True)
    if strip is None:
        # A dialog without tabs only tells its message: a message box with a named button.
        buttons = [o for o in descendants(window) if role(o) == pyatspi.ROLE_PUSH_BUTTON and o.name.strip()]
        if not buttons:
            fail(where, f"the message \"{caption}\" has no named button")
        press("Escape")
    else:
        t = time.monotonic()

        def phase(name):
            nonlocal t
            if VERBOSE:
                print(f"{where}: {name} {time.monotonic() - t:.1f} s", flush=True)
            t = time.monotonic()
        check_names(where, window)
        check_fields(where, window, strip, described)
        check_values(where, window)
        if table_rows:
            check_table(where, window, table_rows)
        phase("names")
        walk = tab_walk(where, window, strip)
        phase("walk")
        check_tabs(where, window, strip)
        phase("tabs")
        if walk and tag_number:
            check_tag_button(where, window, walk)
        phase("tag number")
        press("Escape")
        answer = serve.answer()
        phase("escape")
        if answer is None:
            fail(where, "Esc does not end the edit")
            return
        check_answer(where, window, strip, answer)
        return
    answer = serve.answer()
    if answer is None:
        fail(where, "Esc does not end the edit")
        return
    check_answer(where, window, strip, answer)


def check_answer(where, window, strip, answer):
    if answer.get("ok") is not True or (strip is not None and answer.get("result") is not False):
        fail(where, f"Esc does not cancel the edit: {json.dumps(answer)[:200]}")


def check_edit_exit(program, env, dialog, keytag, caption, workdir):
    """The command-line edit: Esc cancels it and the process ends with 1."""
    where = f"edit {dialog}"
    got = subprocess.run([program, "get", "--project", "Sample", "--keytag", keytag], env=env,
                         capture_output=True, text=True, timeout=WAIT)
    data_list = os.path.join(workdir, "edit-in.json")
    with open(data_list, "w", encoding="utf-8") as f:
        json.dump(json.loads(got.stdout)["dataList"], f)
    process = subprocess.Popen([program, "edit", "--project", "Sample", "--form", dialog, "--data-list", data_list],
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        window = wait_for(lambda: window_named(caption))
        if window is None:
            fail(where, f"no window \"{caption}\" shows over AT-SPI")
            return
        wait_for(lambda: focused_stop(window))
        press("Escape")
        try:
            code = process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            fail(where, "Esc does not end the process")
            return
        if code != 1:
            fail(where, f"after Esc the process exits {code}, not 1: {process.stderr.read()[:300]}")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--dialogs", required=True, help="dialog names, comma-separated")
    parser.add_argument("--edit", help="also Esc out of this dialog's command-line edit")
    args = parser.parse_args()

    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")

    described = {}
    for dialog in args.dialogs.split(",") + ([args.edit] if args.edit else []):
        out = subprocess.run([args.program, "describe", "--form", dialog], env=env, capture_output=True,
                             text=True, timeout=WAIT)
        described[dialog] = json.loads(out.stdout)
    listing = json.loads(subprocess.run([args.program, "list", "--project", "Sample", "--json"], env=env,
                                        capture_output=True, text=True, timeout=WAIT).stdout)
    first = {}
    for component in listing:
        first.setdefault(component["tagType"], component["keytag"])

    serve = Serve(args.program, env)
    try:
        serve.send({"id": "init", "request": "init", "project": "Sample"})
        if not (serve.answer() or {}).get("ok"):
            fail("serve", "init fails")
            return 1
        for dialog in args.dialogs.split(","):
            if dialog not in first:
                fail(dialog, "the sample project has no component for it")
                continue
            d = described[dialog]
            table = None
            captions = [t["caption"] for t in d.get("tabs", [])]
            if dialog == "QM_PROCESS":
                table = [(row, column) for row in ("Flow", "Density", "Viscosity") for column in ("Liquid", "Vapor")]
                table.append(("Mole Wgt", "Vapor"))
            start = time.monotonic()
            tag_number = any(f.get("item", "").lower() == "tag_no" for f in d.get("frameFields", []))
            check_dialog(serve, dialog, first[dialog], d, table, tag_number)
            print(f"{dialog}: {len(captions)} tabs, {time.monotonic() - start:.1f} s", flush=True)
    finally:
        serve.close()

    if args.edit:
        with tempfile.TemporaryDirectory() as workdir:
            check_edit_exit(args.program, env, args.edit, first[args.edit], described[args.edit]["caption"],
                            workdir)

    if failures:
        print(f"{len(failures)} failures", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
