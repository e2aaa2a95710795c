"""What a screen reader does on Linux, for the tests: start the program with
accessibility on, find it on the AT-SPI desktop, read names, roles, states and
relations, follow focus and the events it sends while xdotool presses keys."""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402

import pyatspi  # noqa: E402

APP_NAME = "Finaro 3.1"


class Program:
    """The program under test and the events it sends over the bus."""

    def __init__(self):
        self.events = []  # (time, type, source name, source role, any_data text)
        self.focus = None
        self.focus_kept = 0.0
        env = dict(os.environ)
        env.update(
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
            QT_ACCESSIBILITY="1",
            QT_QPA_PLATFORM="xcb",
        )
        if os.geteuid() == 0:
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        self.log = open(os.environ.get("FA3_LOG", os.devnull), "w")
        self.process = subprocess.Popen([os.environ["FA3_PROGRAM"]], env=env, stdout=self.log, stderr=self.log)
        for kind in (
            "object:state-changed:focused",
            "object:property-change:accessible-name",
            "object:text-changed:insert",
            "object:announcement",
        ):
            pyatspi.Registry.registerEventListener(self._heard, kind)
        self.app = self.wait(self._find_app, 90, "the program on the AT-SPI desktop")

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.name == APP_NAME and app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                pass
        return None

    def _heard(self, event):
        try:
            source = event.source
            name = source.name or ""
            role = source.getRoleName()
        except Exception:
            name, role = "", ""
        data = event.any_data if isinstance(event.any_data, str) else ""
        if event.type.startswith("object:state-changed:focused"):
            # A window taking the focus hands it on to a control; the control is what a reader hears.
            if event.detail1 and role not in ("frame", "window", "dialog", "internal frame"):
                self.focus = event.source
        self.events.append((time.monotonic(), str(event.type), name, role, data))

    def pump(self, seconds=0.0):
        """Lets the bus deliver what has come in (for `seconds` at least)."""
        end = time.monotonic() + seconds
        context = GLib.MainContext.default()
        while True:
            while context.pending():
                context.iteration(False)
            if time.monotonic() - self.focus_kept >= 0.5:
                _keep_focus()
                self.focus_kept = time.monotonic()
            if time.monotonic() >= end:
                return
            time.sleep(0.02)

    def wait(self, probe, seconds, what):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if self.process.poll() is not None:
                raise AssertionError("the program ended (status %s) while waiting for %s" % (self.process.returncode, what))
            self.pump()
            result = probe()
            if result:
                return result
            time.sleep(0.1)
        raise AssertionError("timed out waiting for " + what)

    def windows(self):
        out = []
        for i in range(self.app.childCount):
            w = self.app.getChildAtIndex(i)
            if w is not None:
                out.append(w)
        return out

    def window(self, name_start, seconds=30):
        def probe():
            for w in self.windows():
                try:
                    if w.name.startswith(name_start) and w.getState().contains(pyatspi.STATE_SHOWING):
                        return w
                except Exception:
                    pass
            return None

        return self.wait(probe, seconds, "a window '%s'" % name_start)


def _window_manager_running():
    root = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True)
    return "window id" in root.stdout


def _keep_focus():
    """Without a window manager nobody hands the focus on when a dialog closes,
    and keys go nowhere: give it to the program's top window, as one would."""
    if _window_manager_running():
        return
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    focus = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True).stdout.strip()
    for line in tree.splitlines():  # top of the stack first
        parts = line.split()
        if not parts or not parts[0].startswith("0x") or '("fa3" ' not in line:
            continue
        info = subprocess.run(["xwininfo", "-id", parts[0]], capture_output=True, text=True).stdout
        if "IsViewable" in info and "Override Redirect State: no" in info:
            if focus != str(int(parts[0], 16)):
                subprocess.run(["xdotool", "windowfocus", "--sync", parts[0]], check=False)
            return


def keys(*names):
    _keep_focus()
    subprocess.run(["xdotool", "key", "--delay", "40"] + list(names), check=True)


def type_text(text):
    _keep_focus()
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)


def children(node):
    try:
        count = node.childCount
    except Exception:
        return []
    out = []
    for i in range(count):
        try:
            c = node.getChildAtIndex(i)
        except Exception:
            c = None
        if c is not None:
            out.append(c)
    return out


def role(node):
    try:
        return node.getRoleName()
    except Exception:
        return ""


def states(node):
    try:
        return node.getState()
    except Exception:
        return None


def has(node, state):
    s = states(node)
    return s is not None and s.contains(state)


def walk(node, depth=0, stop_roles=()):
    """Every object below `node`, depth first; inside roles in `stop_roles` only the object itself."""
    yield node, depth
    if role(node) in stop_roles:
        return
    for c in children(node):
        yield from walk(c, depth + 1, stop_roles)


def text_of(node):
    try:
        t = node.queryText()
        return t.getText(0, t.characterCount)
    except Exception:
        return None


def labelled_by(node):
    out = []
    try:
        for rel in node.getRelationSet():
            if rel.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                for i in range(rel.getNTargets()):
                    out.append(rel.getTarget(i))
    except Exception:
        pass
    return out


def key_binding(node):
    try:
        action = node.queryAction()
        return action.getKeyBinding(0) if action.nActions else ""
    except Exception:
        return ""


def describe(node):
    try:
        return "%s '%s'" % (role(node), node.name)
    except Exception:
        return "(gone)"
