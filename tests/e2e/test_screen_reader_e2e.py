"""The window with a real screen reader: Orca under Xvfb, on the window's own
accessibility bus, reading what it says from its debug log. Tabbing round
the window speaks every one of the 11 stops with its label, role and state;
the palette speaks the selected symbol as it takes the focus; the search
results and the symbol details dialog are spoken."""
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

PROGRAM = os.environ["TOLVANE_PROGRAM"]
TITLE = "TolvaneVodadav"
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*\{")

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
    ["記号パレット", "list", "U+23F0 ALARM CLOCK push button"],
]


@unittest.skipUnless(shutil.which("orca"), "Orca is not installed (scripts/install-deps installs it)")
class ScreenReader(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)
        self.log = os.path.join(self.home, "orca.log")
        xvfb = self.start(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                          stdout=subprocess.PIPE)
        display = ":" + xvfb.stdout.readline().decode().strip()
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE)
        address = bus.stdout.readline().decode().strip()
        self.env = {**os.environ, "DISPLAY": display, "HOME": self.home,
                    "XDG_RUNTIME_DIR": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                    "DBUS_SESSION_BUS_ADDRESS": address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                    "QT_QPA_PLATFORM": "xcb", "LANG": "C.UTF-8"}
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        # Orca and the program find the accessibility bus through the session bus.
        self.wait(lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True).returncode == 0, 10)
        time.sleep(1)
        # As a desktop does when its screen reader is switched on.
        subprocess.run(["gsettings", "set", "org.gnome.desktop.a11y.applications", "screen-reader-enabled", "true"],
                       env=self.env, capture_output=True)
        # No speech server is needed: Orca logs what it would say. No braille display either.
        self.orca = self.start(["orca", "--disable", "braille", "--debug-file", self.log, "--user-prefs",
                                os.path.join(self.home, "orca")])
        time.sleep(4)  # Orca's start; its log shows it only once Orca has ended
        self.start([PROGRAM])
        window = self.wait(lambda: self.xdotool("search", "--onlyvisible", "--name", TITLE).split())
        self.assertTrue(window, "no window titled " + TITLE)
        # Xvfb has no window manager: the test gives the window the focus.
        self.xdotool("windowactivate", "--sync", window[0])
        self.xdotool("windowfocus", "--sync", window[0])

    @staticmethod
    def stop(process):
        process.terminate()
        try:
            process.wait(3)  # Orca may linger over a speech server that is not there
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        if process.stdout:
            process.stdout.close()

    def start(self, command, stdout=subprocess.DEVNULL):
        process = subprocess.Popen(command, env=getattr(self, "env", None), stdin=subprocess.DEVNULL,
                                   stdout=stdout, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop, process)  # also when setUp fails; the last started stops first
        return process

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True).stdout

    @staticmethod
    def wait(condition, seconds=20.0):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = condition()
            if value:
                return value
            time.sleep(0.1)
        return condition()

    def spoken_after_orca_stops(self):
        """What Orca said, one utterance a line. Orca writes its debug log in
        blocks, so the log is complete only once Orca has ended."""
        self.stop(self.orca)
        with open(self.log, encoding="utf-8", errors="replace") as log:
            return [m.group(1).strip().rstrip(".") for m in map(SPOKEN.search, log) if m]

    def key(self, key, settle=1.5):
        self.xdotool("key", key)
        time.sleep(settle)

    def test_what_orca_says(self):
        time.sleep(3)  # the palette takes the focus at start
        for _ in TAB_STOPS:
            self.key("Tab")
        self.key("ctrl+f")
        self.xdotool("type", "--delay", "150", "snowman")
        time.sleep(2)
        self.key("Escape")
        self.key("ctrl+i", settle=1)
        dialog = self.xdotool("search", "--onlyvisible", "--name", "文字の情報").split()
        self.assertTrue(dialog, "no details dialog")
        self.xdotool("windowfocus", "--sync", dialog[0])  # no window manager gives it the focus
        time.sleep(2.5)
        spoken = self.spoken_after_orca_stops()
        self.assertIn("Screen reader on", spoken)

        # At start, then after each Tab (Orca says "tab" for the key itself).
        start = spoken.index("TolvaneVodadav")
        stops = "\n".join(spoken[start:]).split("\ntab\n")
        self.assertIn("記号パレット\nlist", stops[0])
        self.assertIn("U+23F0 ALARM CLOCK push button", stops[0])
        for number, expected in enumerate(TAB_STOPS, start=1):
            heard = stops[number].split("\n") if number < len(stops) else []
            for text in expected:
                self.assertTrue(any(line.startswith(text) for line in heard),
                                f"Tab {number}: expected {text!r}, heard {heard}")

        # The search results as they come, and the details dialog.
        after = "\n".join(spoken[spoken.index("left control", start):])
        self.assertIn("☃  U+2603  SNOWMAN  雪だるまと雪", after)
        self.assertIn("文字の情報 U+23F0", after)
        with open(self.log, encoding="utf-8", errors="replace") as log:
            self.assertNotIn("lacks state active", log.read())

    def test_the_create_menu_is_spoken(self):
        """The create button's menu, opened from the keyboard, speaks the set
        actions and the render and shape choices, which the previews' menu also
        holds but only the mouse reaches there."""
        time.sleep(3)
        for _ in range(7):  # to the create button
            self.key("Tab", settle=0.5)
        self.key("shift+F10")
        for _ in range(6):
            self.key("Down", settle=0.7)
        self.key("Escape")
        spoken = "\n".join(self.spoken_after_orca_stops())
        for text in ("Web 用アイコン一式を作成", "デスクトップ用アイコン一式を作成", "SVG ファイルを作成",
                     "描画: 標準", "描画: くっきり"):
            self.assertIn(text, spoken)


if __name__ == "__main__":
    unittest.main()
