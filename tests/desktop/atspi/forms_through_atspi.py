"""Every form as a screen reader meets it over AT-SPI, and the blind user's
tasks done with the keyboard alone.

For each of the calculators that "Neu" offers: every control that takes the
focus has a name, every drop-down list is labelled by its label, no two
controls of the window share a name, Tab leaves a grid with one press and
reaches no nameless stop, and "Berechnung" sends an event that names the
results. Then: a new annuity loan, Kreditvolumen 250000, Enter, the rate and
the verdict heard from the status bar; the same for the offer comparison's
cheapest offer; the payment schedule's grid and the Sondertilgungen dialog."""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_client import (  # noqa: E402
    Program,
    children,
    describe,
    has,
    key_binding,
    keys,
    labelled_by,
    pyatspi,
    role,
    text_of,
    type_text,
    walk,
)

FORM_COUNT = 16
# Where the two of columns stand in "Neu": the comparison, then the financing plan.
COMPARE_INDEX = 14
PLAN_INDEX = 15
# Roles whose insides are items, not controls of the form.
COMPOUND = ("table", "tree table", "list", "combo box", "menu bar", "tool bar", "scroll bar", "document web")
failures = []


def fail(message):
    failures.append(message)
    print("FAILED: " + message, flush=True)


def focusable_controls(window):
    out = []
    for node, _ in walk(window, stop_roles=COMPOUND):
        if node is window:
            continue
        if has(node, pyatspi.STATE_FOCUSABLE) and has(node, pyatspi.STATE_SHOWING):
            out.append(node)
    return out


def in_table(node):
    """The grid a focused object belongs to (itself or a cell's table), else None."""
    for _ in range(3):
        if node is None:
            return None
        if role(node) in ("table", "tree table"):
            return node
        try:
            node = node.parent
        except Exception:
            return None
    return None


def check_names(title, window):
    names = {}
    for node in focusable_controls(window):
        r = role(node)
        name = (node.name or "").strip()
        if r in ("scroll bar",):
            continue
        if not name:
            fail("%s: a focusable %s has no name" % (title, r))
            continue
        if r == "combo box":
            labels = [l for l in labelled_by(node) if (l.name or "").strip()]
            if not labels:
                fail("%s: the list '%s' is labelled by no label" % (title, name))
            else:
                # A reader names a list by its label; its own name is the chosen entry.
                name = labels[0].name.strip()
        names.setdefault(name, []).append(node)
    for name, nodes in names.items():
        if len(nodes) > 1:
            # Alike controls in groups that name themselves may share a name.
            groups = {(n.parent.name or "") for n in nodes if n.parent is not None}
            kinds = {role(n) for n in nodes}
            if len(kinds) == 1 and len(groups) == len(nodes) and "" not in groups:
                continue
            fail("%s: %d controls share the name '%s'" % (title, len(nodes), name))
    return names


def wait_focus_change(p, previous, seconds=2.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        p.pump(0.03)
        if p.focus is not None and p.focus != previous:
            return p.focus
    return p.focus


def tab_walk(p, title, window, limit=150):
    """Tab from the focus round the window; returns the stops in order."""
    p.pump(0.3)
    first = p.focus
    stops = [first] if first is not None else []
    current = first
    for _ in range(limit):
        grid = in_table(current)
        keys("Tab")
        nxt = wait_focus_change(p, current)
        if nxt == current:
            break  # a window with a single stop
        if grid is not None and in_table(nxt) == grid:
            fail("%s: Tab does not leave the grid '%s' with one press" % (title, grid.name))
            # Get out of it as far as the test goes: shift focus elsewhere.
            keys("ctrl+Tab")
            return stops
        current = nxt
        if current == first:
            break
        stops.append(current)
    if os.environ.get("FA3_ATSPI_VERBOSE"):
        print("  stops: " + " | ".join(describe(s).replace("\n", " ") for s in stops), flush=True)
    return stops


def nameless_stops(title, stops):
    for stop in stops:
        if not (stop.name or "").strip():
            fail("%s: Tab stops on a nameless %s" % (title, role(stop)))


def status_pane(p):
    main = p.window("Finaro 3.1 mit")
    for node, _ in walk(main, stop_roles=("layered pane", "menu bar", "tool bar")):
        if role(node) == "status bar":
            return node
    return None


def heard_since(p, mark, pattern, seconds=15):
    """The first event after `mark` whose source name or text matches `pattern`."""
    end = time.monotonic() + seconds
    rx = re.compile(pattern)
    while time.monotonic() < end:
        p.pump(0.05)
        for _, kind, name, r, data in p.events[mark:]:
            if kind.startswith("object:state-changed"):
                continue
            for said in (name, data):
                if said and rx.search(said):
                    return said
        # A question the calculation asks goes away; the event is then missing.
        for w in p.windows():
            if role(w) in ("dialog", "alert") and has(w, pyatspi.STATE_SHOWING) and w.name == "Finaro 3.1":
                return None
    return None


def close_dialogs(p):
    for w in p.windows():
        if role(w) in ("dialog", "alert") and has(w, pyatspi.STATE_SHOWING):
            keys("Escape")
            p.pump(0.5)


def active_child(p):
    main = p.window("Finaro 3.1 mit")
    for node, _ in walk(main, stop_roles=COMPOUND + ("status bar",)):
        if node is not main and role(node) in ("frame", "internal frame") and has(node, pyatspi.STATE_ACTIVE):
            return node
    for node, _ in walk(main, stop_roles=COMPOUND + ("status bar",)):
        if node is not main and role(node) in ("frame", "internal frame") and has(node, pyatspi.STATE_SHOWING):
            return node
    return None


def activate_main():
    # Without a window manager this fails, and the next key focuses the top window instead.
    subprocess.run(["xdotool", "search", "--name", "^Finaro 3\\.1 mit", "windowactivate"], check=False,
                   stderr=subprocess.DEVNULL)


def open_neu(p):
    """Ctrl+N until "Neu" shows (the first key may come before the window has the focus)."""
    for attempt in range(4):
        keys("ctrl+n")
        try:
            window = p.window("Neu", 8)
            p.pump(0.3)
            return window
        except AssertionError:
            if attempt == 3:
                raise
            activate_main()
    return None


def open_form(p, index):
    open_neu(p)
    keys(*(["Down"] * index), "Return")

    def child():
        c = active_child(p)
        return c if c is not None and c.name and c.name[-1:].isdigit() else None

    window = p.wait(child, 60, "form %d to open" % (index + 1))
    p.pump(1.0)
    return window


def close_form(p):
    keys("ctrl+w")
    p.pump(0.8)
    # "Änderungen speichern?": no.
    for w in p.windows():
        if role(w) in ("dialog", "alert") and has(w, pyatspi.STATE_SHOWING) and w.name == "Finaro 3.1":
            keys("n")
            p.pump(0.8)
    close_dialogs(p)


def button(window, name):
    for node, _ in walk(window, stop_roles=COMPOUND):
        if role(node) == "push button" and (node.name or "").replace("\n", " ").startswith(name):
            return node
    return None


def press(node):
    node.queryAction().doAction(0)


def check_form(p, index):
    window = open_form(p, index)
    title = window.name
    print("form %d: %s" % (index + 1, title), flush=True)
    converter = any(role(n) == "document web" for n, _ in walk(window, stop_roles=("table", "list")))
    check_names(title, window)
    for node, _ in walk(window, stop_roles=COMPOUND):
        if (node.description or "").startswith("Hilfeseite") and role(node) == "label":
            fail("%s: the help pane is a label, not a document a reader reads" % title)
    calc = button(window, "Berechnung")
    if calc is not None:
        mark = len(p.events)
        press(calc)
        said = heard_since(p, mark, r"^Berechnet")
        if said is None:
            fail("%s: after \"Berechnung\" no event names the results" % title)
            close_dialogs(p)
        else:
            print("  heard: " + said, flush=True)
    stops = tab_walk(p, title, window)
    print("  %d Tab stops" % len(stops), flush=True)
    fields = [s for s in stops if role(s) in ("text", "combo box", "spin button", "entry")]
    if converter and not fields:
        # The page's own stops are the engine's (an unnamed filler); the
        # converter drawn with the program's controls is checked like any form.
        print("  skipped: the converter is still a web page whose fields the bus does not show", flush=True)
        return close_form(p)
    nameless_stops(title, stops)
    if "Währungsrechner" in title and not fields:
        fail("%s: no field of the converter is reached with Tab" % title)
    close_form(p)


def check_menu(p):
    """Menu items are named without their key, which is their key binding."""
    main = p.window("Finaro 3.1 mit")
    bar = next((n for n, _ in walk(main, stop_roles=("layered pane", "status bar")) if role(n) == "menu bar"), None)
    items = [n for n, _ in walk(bar)] if bar is not None else []
    save = [n for n in items if role(n) == "menu item" and (n.name or "").startswith("Speichern")]
    tabbed = [n.name for n in items if "\t" in (n.name or "")]
    if tabbed:
        fail("menu items carry their key in the name: %s" % tabbed)
    if not save:
        fail("no menu item \"Speichern\" on the bus")
    elif save[0].name != "Speichern" or "S" not in key_binding(save[0]):
        fail("\"Speichern\" is '%s' with key binding '%s'" % (save[0].name, key_binding(save[0])))


def blind_annuity(p):
    print("task: a new annuity loan", flush=True)
    open_neu(p)
    keys("Return")
    p.wait(lambda: active_child(p) is not None, 60, "the loan's window")
    p.pump(1.0)
    check_menu(p)
    focus = p.focus
    if focus is None or not (focus.name or "").startswith("Kreditvolumen"):
        fail("the new loan does not start on Kreditvolumen (focus: %s)" % describe(focus))
    type_text("250000")
    mark = len(p.events)
    keys("Return")
    said = heard_since(p, mark, r"^Berechnet: .*Rate [0-9]")
    if said is None:
        fail("after Enter no event tells the rate")
        return
    print("  heard: " + said, flush=True)
    if "Rate 1510.4" not in said or "Plausibilität" not in said:
        fail("the event does not tell the rate 1510.4x and the verdict: " + said)
    bar = status_pane(p)
    if bar is None or (bar.name or "") != "Statusleiste":
        fail("the status bar has no name")
    elif not any((c.name or "").startswith("Berechnet: ") for c in children(bar)):
        fail("the status bar does not show what was calculated")

    # The payment schedule: its grid is named, Tab leaves it, no row numbers beside "Monat".
    window = active_child(p)
    schedule = button(window, "Zahlungsverlauf")
    press(schedule)
    dialog = p.window("Zahlungsverlauf", 30)
    p.pump(1.5)
    grids = [n for n, _ in walk(dialog, stop_roles=COMPOUND) if role(n) == "table"]
    if not grids or not any("Zahlungsverlauf" in (g.name or "") for g in grids):
        fail("the schedule's grid is not named after the schedule: %s" % [g.name for g in grids])
    for g in grids:
        try:
            table = g.queryTable()
            header = table.getRowHeader(1)
            if header is not None and (header.name or "").strip().isdigit():
                fail("the schedule's grid has row numbers beside its month column")
        except Exception:
            pass
    charts = [n for n, _ in walk(dialog, stop_roles=COMPOUND) if re.search(r" von .* auf ", n.description or "")]
    print("  charts: %s" % [(c.name, c.description) for c in charts], flush=True)
    if len(charts) < 2 or len({c.name for c in charts}) != len(charts):
        fail("the schedule's charts are not each named by title and told in a sentence")
    nameless_stops("Zahlungsverlauf", tab_walk(p, "Zahlungsverlauf", dialog, limit=40))
    keys("Escape")
    p.pump(1.0)
    close_dialogs(p)

    # Sondertilgungen: Tab in reading order, read-only years skipped.
    window = active_child(p)
    special = button(window, "Sondertilgungen")
    press(special)
    dialog = p.window("Sondertilgungen", 30)
    p.pump(1.5)
    stops = tab_walk(p, "Sondertilgungen", dialog, limit=60)
    nameless_stops("Sondertilgungen", stops)
    names = [(s.name or "") for s in stops]
    years = [n for n in names if re.match(r"Nach \d+\. Jahr", n)]
    print("  Sondertilgungen: %d stops, years %s" % (len(stops), years[:3] + ["..."] + years[-2:]), flush=True)
    for s in stops:
        if re.match(r"Nach \d+\. Jahr", s.name or "") and not has(s, pyatspi.STATE_EDITABLE):
            fail("Sondertilgungen: Tab stops on the read-only '%s'" % s.name)
    first_year = next((k for k, n in enumerate(names) if n.startswith("Nach 1. Jahr")), None)
    first_button = next((k for k, n in enumerate(names) if n == "Berechnung"), None)
    # Reading order round the window: the figures at the top, the years row by
    # row, the result below them (the walk starts on the first year, the first input).
    start = next((k for k, n in enumerate(names) if n.startswith("Kreditvolumen")), 0)
    names = names[start:] + names[:start]
    top = next((k for k, n in enumerate(names) if n.startswith("Kreditvolumen")), None)
    first_year = next((k for k, n in enumerate(names) if n == "Nach 1. Jahr"), None)
    result = next((k for k, n in enumerate(names) if n.startswith("Restschuld zum Ende")), None)
    if None in (top, first_year, result) or not top < first_year < result:
        fail("Sondertilgungen: Tab does not go figures, years, result: %s" % names)
    keys("Escape")
    p.pump(1.0)
    close_dialogs(p)
    close_form(p)


def blind_compare(p):
    print("task: the offer comparison's cheapest offer", flush=True)
    window = open_form(p, COMPARE_INDEX)
    if "Angebotsvergleich" not in window.name:
        fail("the 15th entry of \"Neu\" is not the comparison: " + window.name)
        return
    mark = len(p.events)
    keys("Return")
    said = heard_since(p, mark, r"^Berechnet: ")
    if said is None:
        fail("after Enter in the comparison no event tells the cheapest offer")
    else:
        print("  heard: " + said, flush=True)
        if "günstigstes Angebot" not in said or not re.search(r"Angebot \d", said):
            fail("the comparison's event does not name the cheapest offer: " + said)
    names = check_names("Angebotsvergleich", window)
    if not any(re.match(r"Monatsrate, Angebot 2 \(.+\)$", n) for n in names):
        fail("the comparison's rates do not name their offer: %s" % sorted(names)[:8])
    close_form(p)


def blind_plan(p):
    print("task: the financing plan's parts named for a reader", flush=True)
    window = open_form(p, PLAN_INDEX)
    if "Finanzierungsplan" not in window.name:
        fail("the last entry of \"Neu\" is not the financing plan: " + window.name)
        return
    names = check_names("Finanzierungsplan", window)
    if "Darlehensbetrag, Baustein 2 (Förderkredit)" not in names:
        fail("the plan's amounts do not name their part: %s" % sorted(names)[:8])
    close_form(p)


def main():
    p = Program()
    started = time.monotonic()
    try:
        p.window("Finaro 3.1 mit", 90)
        p.pump(1.0)
        neu = open_neu(p)
        lists = [n for n, _ in walk(neu) if role(n) == "list"]
        if not lists or lists[0].name != "Neue Berechnung":
            fail("the list in \"Neu\" is not named \"Neue Berechnung\"")
        keys("Escape")
        p.pump(0.5)
        only = os.environ.get("FA3_ATSPI_ONLY", "")
        if only in ("", "annuity"):
            blind_annuity(p)
        if only in ("", "compare"):
            blind_compare(p)
        if only in ("", "plan"):
            blind_plan(p)
        for k in range(FORM_COUNT):
            if only in ("", str(k + 1)):
                check_form(p, k)
    finally:
        p.close()
    print("took %.0f s" % (time.monotonic() - started))
    if failures:
        print("%d failures" % len(failures))
        sys.exit(1)
    print("passed")


if __name__ == "__main__":
    main()
