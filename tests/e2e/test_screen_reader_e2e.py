"""The window with a real screen reader: Orca under Xvfb, on the window's own
accessibility bus, reading what it says from its debug log. Tabbing round
the window speaks every one of the 11 stops with its label, role and state;
the palette speaks the selected symbol, by its Japanese name, as it takes
the focus; the search box on every Ctrl+F, its results, a search that finds
nothing, the symbol details dialog, files created and a favourite added are
spoken, the last three without the focus moving.

Every step waits for what it waits on (the bus answering, Orca's log showing
an utterance or going quiet, the window's title), never for a fixed time, and
fails saying what was awaited and what Orca said instead."""
import fcntl
import json
import os
import pty
import re
import shutil
import subprocess
import tempfile
import threading
import time
import tty
import unittest

import waiting

PROGRAM = os.environ["TOLVANE_PROGRAM"]
HERE = os.path.dirname(os.path.abspath(__file__))
TITLE = "TolvaneVodadav"
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*\{")
# How long any one step may take on a loaded machine before the test fails.
PATIENCE = 45.0
# Orca's log counts as quiet once no line has come for this long.
QUIET = 1.5
# Orca starts once per user, so runs from other build trees take turns.
TURN = os.path.join(tempfile.gettempdir(), "tolvane-screen-reader-test.lock")

# What Orca says as Tab reaches each stop, in the window's tab order.
TAB_STOPS = [
    ["･･･ push button", "保存先フォルダを開く"],
    ["ファイル形式", ".png", "selected radio button"],
    ["前景色 combo box", "黒色"],
    ["背景色 combo box", "白色"],
    ["透明 check box not checked"],
    ["保存先フォルダ： read only text"],
    ["アイコン画像作成 push button"],
    ["中央に配置する check box checked"],
    ["ステータス： read only text"],
    ["太字(太字の存在しない文字は四角形で表示されます) check box not checked", "太字のない文字は、四角形で表示されますす"],
    ["記号パレット", "list", "目覚まし時計 U+23F0 push button"],
]
# The create button's menu from the keyboard, one entry a Down key.
CREATE_MENU = ["Web 用アイコン一式を作成", "デスクトップ用アイコン一式を作成", "SVG ファイルを作成",
               "描画: 標準", "描画: くっきり", "描画: なめらか", "描画: 自動"]


def wait(condition, seconds=PATIENCE):
    """The condition's first true value, or its last false one at the deadline."""
    return waiting.wait(condition, seconds)


class OrcaLog:
    """Orca's debug log, line by line as Orca writes it. Orca opens the file
    it is given with Python's default buffering, which holds lines back in
    blocks unless the file is a terminal: so the file is the far end of a
    pseudo-terminal, read here on a thread, and every line arrives as soon as
    Orca logs it. Orca logs each utterance as SPEECH OUTPUT whether or not a
    speech server speaks it."""

    def __init__(self):
        self.master, self.slave = pty.openpty()
        tty.setraw(self.slave)  # no line ending conversion, no echo
        self.path = os.ttyname(self.slave)
        self._lines = []
        self._partial = b""
        self._lock = threading.Lock()
        self.last_line_at = time.monotonic()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        while True:
            try:
                data = os.read(self.master, 65536)
            except OSError:  # EIO: the far end is closed
                break
            if not data:
                break
            *lines, self._partial = (self._partial + data).split(b"\n")
            with self._lock:
                self._lines += [line.decode("utf-8", "replace") for line in lines]
                self.last_line_at = time.monotonic()

    def close(self):
        os.close(self.slave)
        self._reader.join(10)
        os.close(self.master)

    def text(self):
        with self._lock:
            return "\n".join(self._lines)

    def spoken(self):
        """What Orca said so far, one utterance an item."""
        with self._lock:
            return [m.group(1).strip().rstrip(".") for m in map(SPOKEN.search, self._lines) if m]

    def quiet(self):
        return time.monotonic() - self.last_line_at >= QUIET


@unittest.skipUnless(shutil.which("orca"), "Orca is not installed (scripts/install-deps installs it)")
class ScreenReader(unittest.TestCase):
    def setUp(self):
        self.take_turn()
        self.home = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)
        xvfb = self.start(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
                          stdout=subprocess.PIPE)
        display = ":" + xvfb.stdout.readline().decode().strip()
        self.env = {**os.environ, "DISPLAY": display, "HOME": self.home,
                    "XDG_RUNTIME_DIR": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QPA_PLATFORM": "xcb", "LANG": "C.UTF-8"}
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        # The bus starts what it activates (the settings store behind
        # gsettings) with its own environment: this run's home and display,
        # so that nothing is written to the user's own settings.
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        # Ready once a client gets an answer (on a busy machine a first client
        # has been refused just after the display's number came); with
        # -noreset, the server does not reset as that client leaves.
        self.assertTrue(wait(lambda: self.xdotool("getdisplaygeometry").strip()),
                        f"the X server {display} does not answer")
        # What the accessibility bus and its registry say goes to a file, for a failure.
        self.bus_output = os.path.join(self.home, "a11y-bus.out")
        with open(self.bus_output, "wb") as output:
            self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], stdout=output, stderr=output)
        # Orca and the program find the accessibility bus through the session
        # bus; its registry starts when first called.
        a11y_bus = wait(lambda: re.findall(r'string "(.*)"', self.dbus_send(
            "--session", "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")))
        self.assertTrue(a11y_bus, "the accessibility bus launcher does not answer on the session bus")
        self.assertTrue(wait(lambda: self.dbus_send(
            "--bus=" + a11y_bus[0], "--dest=org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
            "org.freedesktop.DBus.Peer.Ping") is not None),
            f"the accessibility registry does not answer: {self.bus_said()!r}")
        # As a desktop does when its screen reader is switched on.
        subprocess.run(["gsettings", "set", "org.gnome.desktop.a11y.applications", "screen-reader-enabled", "true"],
                       env=self.env, capture_output=True)
        # No speech server, whether or not the machine has one: Orca logs
        # what it would say. No braille display either.
        prefs = os.path.join(self.home, "orca")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "user-settings.conf"), "w", encoding="utf-8") as settings:
            json.dump({"general": {"speechServerFactory": ""}, "pronunciations": {}, "keybindings": {},
                       "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {},
                                                "keybindings": {}}}}, settings)
        self.log = OrcaLog()
        self.addCleanup(self.log.close)
        # TOLVANE_KEEP_ORCA_LOG=FILE keeps Orca's whole log, events and all,
        # for finding out why something was not said.
        if os.environ.get("TOLVANE_KEEP_ORCA_LOG"):
            self.addCleanup(self.keep_log, os.environ["TOLVANE_KEEP_ORCA_LOG"])
        self.orca_output = os.path.join(self.home, "orca.out")
        with open(self.orca_output, "wb") as output:
            self.orca = self.start(["orca", "--disable", "braille", "--debug-file", self.log.path,
                                    "--user-prefs", prefs], stdout=output, stderr=output)
        self.hear("Screen reader on", after="Orca's start")
        # Xvfb has no window manager, and its keyboard focus follows the
        # pointer: with the pointer off the window, the window is activated
        # only when the test gives it the focus, once it is on the
        # accessibility bus, so that Orca hears it.
        self.xdotool("mousemove", "--sync", "1023", "767")
        self.start([PROGRAM])
        window = wait(lambda: self.xdotool("search", "--onlyvisible", "--name", TITLE).split())
        self.assertTrue(window, "no window titled " + TITLE)
        self.assertTrue(wait(self.on_the_accessibility_bus),
                        f"the program is not on the accessibility bus: {self.probe_said[-1500:]!r}; "
                        f"the bus said {self.bus_said()!r}")
        self.xdotool("windowactivate", "--sync", window[0])
        self.xdotool("windowfocus", "--sync", window[0])
        # The window, then the palette as it takes the focus at start.
        start = self.hear(TITLE, after="the window's appearance")
        self.hear("目覚まし時計 U+23F0 push button", after="the palette taking the focus", since=start)

    def keep_log(self, path):
        with open(path, "w", encoding="utf-8") as kept:
            kept.write(self.log.text())

    def take_turn(self):
        """Waits while another run of this test, from any build tree, or any
        other Orca of this user runs: Orca refuses to start a second time for
        one user."""
        turn = open(TURN, "a")
        self.addCleanup(turn.close)  # which ends the turn

        def taken():
            try:
                fcntl.flock(turn, fcntl.LOCK_EX | fcntl.LOCK_NB)
                return True
            except BlockingIOError:
                return False
        self.assertTrue(wait(taken, 2 * PATIENCE), f"another run of this test held {TURN} for {2 * PATIENCE:.0f} s")
        # Runs that do not take turns yet (older trees) are waited out too.
        others = []

        def alone():
            others[:] = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True,
                                       text=True).stdout.split()
            return not others
        self.assertTrue(wait(alone, 2 * PATIENCE),
                        f"another Orca of this user ran for {2 * PATIENCE:.0f} s (processes {others})")

    @staticmethod
    def stop(process):
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        if process.stdout:
            process.stdout.close()

    def start(self, command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL):
        process = subprocess.Popen(command, env=getattr(self, "env", None), stdin=subprocess.DEVNULL,
                                   stdout=stdout, stderr=stderr)
        self.addCleanup(self.stop, process)  # also when setUp fails; the last started stops first
        return process

    def bus_said(self):
        with open(self.bus_output, encoding="utf-8", errors="replace") as output:
            return output.read()[-1500:]

    def dbus_send(self, *args):
        """The reply's text, None when the call failed."""
        done = subprocess.run(["dbus-send", "--print-reply", *args], env=self.env, capture_output=True, text=True)
        return done.stdout if done.returncode == 0 else None

    def on_the_accessibility_bus(self):
        probe = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "atspi_dump.py"), "Tolvane", "--present"],
                               env=self.env, capture_output=True, text=True, timeout=60)
        self.probe_said = probe.stdout + probe.stderr
        return json.loads(probe.stdout or "false")

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True).stdout

    def hear(self, *texts, after="", since=0):
        """Waits until Orca has said an utterance starting with each text, in
        that order, from utterance `since` on; returns the index after the
        last. Fails naming `after` and what Orca said."""
        def found():
            if self.orca.poll() is not None:
                return "ended"
            at = since
            spoken = self.log.spoken()
            for text in texts:
                at = next((i + 1 for i in range(at, len(spoken)) if spoken[i].startswith(text)), None)
                if at is None:
                    return None
            return at
        heard = wait(found)
        if heard == "ended":
            with open(self.orca_output, encoding="utf-8", errors="replace") as output:
                self.fail(f"Orca ended with status {self.orca.returncode} before saying {list(texts)} after "
                          f"{after}: {output.read().strip()!r}")
        if heard is None:
            self.fail(f"after {after}, Orca did not say {list(texts)} within {PATIENCE:.0f} s; it said "
                      f"{self.log.spoken()[since:]}")
        return heard

    def hear_within(self, text, after, since):
        """Waits until an utterance from `since` on holds `text` anywhere in
        it (Orca may say a role before a notice); returns the index after it."""
        def found():
            spoken = self.log.spoken()
            return next((i + 1 for i in range(since, len(spoken)) if text in spoken[i]), None)
        heard = wait(found)
        if heard is None:
            self.fail(f"after {after}, Orca did not say {text!r} within {PATIENCE:.0f} s; it said "
                      f"{self.log.spoken()[since:]}")
        return heard

    def press(self, key, *texts, after=None):
        """Presses a key and waits until Orca says each text after it, in
        that order."""
        since = len(self.log.spoken())
        self.xdotool("key", key)
        return self.hear(*texts, after=after or key, since=since)

    def spoken_once_quiet(self):
        """Everything Orca said, once its log has gone quiet and it has ended."""
        self.assertTrue(wait(self.log.quiet), f"Orca's log did not go quiet within {PATIENCE:.0f} s")
        self.stop(self.orca)
        return self.log.spoken()

    def tab_to(self, stops):
        """Tabs to each stop in turn; Orca says "tab" for the key itself, then the stop."""
        for number, expected in enumerate(stops, start=1):
            echo = self.press("Tab", "tab", after=f"Tab {number}")
            for text in expected:
                self.hear(text, after=f"Tab {number}", since=echo)

    def test_what_orca_says(self):
        self.tab_to(TAB_STOPS)
        self.press("ctrl+f", "left control")
        since = len(self.log.spoken())
        self.xdotool("type", "--delay", "150", "snowman")
        self.hear("☃  U+2603  SNOWMAN  雪だるまと雪", after="typing snowman", since=since)
        self.xdotool("key", "Escape")
        self.xdotool("key", "ctrl+i")
        dialog = wait(lambda: self.xdotool("search", "--onlyvisible", "--name", "文字の情報").split())
        self.assertTrue(dialog, "no details dialog")
        since = len(self.log.spoken())
        self.xdotool("windowfocus", "--sync", dialog[0])  # no window manager gives it the focus
        self.hear("文字の情報 U+23F0", after="the details dialog's focus", since=since)
        spoken = self.spoken_once_quiet()
        self.assertIn("Screen reader on", spoken)

        # At start, then after each Tab (Orca says "tab" for the key itself).
        start = spoken.index("TolvaneVodadav")
        stops = "\n".join(spoken[start:]).split("\ntab\n")
        self.assertIn("記号パレット\nlist", stops[0])
        self.assertIn("目覚まし時計 U+23F0 push button", stops[0])
        for number, expected in enumerate(TAB_STOPS, start=1):
            heard = stops[number].split("\n") if number < len(stops) else []
            for text in expected:
                self.assertTrue(any(line.startswith(text) for line in heard),
                                f"Tab {number}: expected {text!r}, heard {heard}")

        # The search results as they come, and the details dialog.
        after = "\n".join(spoken[spoken.index("left control", start):])
        self.assertIn("☃  U+2603  SNOWMAN  雪だるまと雪", after)
        self.assertIn("文字の情報 U+23F0", after)
        self.assertNotIn("lacks state active", self.log.text())

    def test_search_box_no_match_create_and_favourite_are_spoken(self):
        """Every Ctrl+F, the first after start too, speaks the search field; a
        search that finds nothing says so; creating the files and adding a
        favourite are told while the focus stays where it is."""
        for attempt in ("first", "second"):
            since = len(self.log.spoken())
            self.xdotool("key", "ctrl+f")
            self.hear("記号を検索", after=f"the {attempt} Ctrl+F", since=since)
            since = len(self.log.spoken())
            self.xdotool("type", "--delay", "100", "zzqxj")
            self.hear_within("該当する記号はありません", after=f"typing nonsense after the {attempt} Ctrl+F",
                             since=since)
            self.press("Escape", "目覚まし時計 U+23F0", after=f"Escape after the {attempt} search")
        self.tab_to(TAB_STOPS[:7])  # to the create button
        since = len(self.log.spoken())
        self.xdotool("key", "space")
        self.hear_within("3 個のファイルを作成しました", after="pressing the create button", since=since)
        # The palette's menu from the keyboard: Up wraps to its last entry.
        self.tab_to(TAB_STOPS[7:])
        self.xdotool("key", "shift+F10")
        self.press("Up", "お気に入りに追加", after="Up in the palette's menu")
        since = len(self.log.spoken())
        self.xdotool("key", "Return")
        self.hear_within("目覚まし時計 U+23F0 をお気に入りに追加しました", after="adding a favourite", since=since)
        spoken = "\n".join(self.spoken_once_quiet())
        self.assertNotIn("lacks state active", self.log.text())
        # Told once a search; not again as the box opens the second time.
        self.assertEqual(spoken.count("notification 該当する記号はありません"), 2)

    def test_the_create_menu_is_spoken(self):
        """The create button's menu, opened from the keyboard, speaks the set
        actions and the render and shape choices, which the previews' menu also
        holds but only the mouse reaches there."""
        self.tab_to(TAB_STOPS[:7])  # to the create button
        self.xdotool("key", "shift+F10")
        for entry in CREATE_MENU:
            self.press("Down", entry)
        self.xdotool("key", "Escape")
        spoken = "\n".join(self.spoken_once_quiet())
        for text in CREATE_MENU:
            self.assertIn(text, spoken)


if __name__ == "__main__":
    unittest.main()
