"""The built program under a real X server: the window appears with its title,
a real mouse click on the create button writes three PNG files, a search
typed on the real keyboard chooses the symbol the files are named after, the
accessibility tree reaches a screen reader over AT-SPI, and at 192 dots per
inch with the platform's scaling off the form is twice as large with no two
controls overlapping. A screenshot of the window is kept.

Between its steps the test waits for what the next step needs (the window's
title, its picture, the focus and texts its screen reader sees, the files),
never for a fixed time."""
import json
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from PIL import Image, ImageChops, ImageGrab

import waiting

PROGRAM = os.environ["TOLVANE_PROGRAM"]
SCREENSHOT = os.environ["TOLVANE_SCREENSHOT"]
# The README's picture of the window: `make screenshot` copies this run's shot there.
README_SCREENSHOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "screenshot.png")
# The folder field shows a temporary home that differs from run to run.
FOLDER_FIELD = (314, 140, 688, 168)
HERE = os.path.dirname(os.path.abspath(__file__))
TITLE = "TolvaneVodadav"
# The create button's centre in the window: the panel starts 292 pixels in,
# the button at (16, 340) in it, 337 x 25.
CREATE_BUTTON = (292 + 16 + 337 // 2, 340 + 25 // 2)


# How long any one wait may take on a loaded machine before the test fails.
PATIENCE = 30.0


def wait_for(condition, seconds=PATIENCE):
    return waiting.wait(condition, seconds)


def overlaps(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


class Window(unittest.TestCase):
    """One program under its own X server and D-Bus session."""

    screen = "1024x768x24"
    program_env = {}

    def setUp(self):
        self.home = tempfile.mkdtemp()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", "1", "-screen", "0", self.screen, "-nolisten", "tcp", "-noreset"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        display = ":" + self.xvfb.stdout.readline().decode().strip()
        self.env = {"DISPLAY": display, "HOME": self.home, "PATH": os.environ["PATH"],
                    "XDG_RUNTIME_DIR": self.home, "QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        # The bus starts what it activates (the accessibility bus) with its own
        # environment: this run's home, runtime folder and display, so that
        # the accessibility bus is this run's, not one at ~/.cache/at-spi/bus
        # that every run on the machine would share.
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.stdout.readline().decode().strip()
        # Ready once a client gets an answer (on a busy machine a first client
        # has been refused just after the display's number came); with
        # -noreset, the server does not reset as that client leaves.
        self.assertTrue(wait_for(lambda: self.xdotool("getdisplaygeometry").returncode == 0),
                        f"the X server {display} does not answer")
        self.program_output = os.path.join(self.home, "program.out")
        with open(self.program_output, "wb") as output:
            self.program = subprocess.Popen([PROGRAM], env={**self.env, **self.program_env},
                                            stdout=output, stderr=subprocess.STDOUT)

    def tearDown(self):
        for process in (self.program, self.bus, self.xvfb):
            process.terminate()
            process.wait(10)
        self.bus.stdout.close()
        self.xvfb.stdout.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)

    def window_geometry(self):
        found = self.xdotool("search", "--onlyvisible", "--name", TITLE).stdout.split()
        if not found:
            return None
        info = self.xdotool("getwindowgeometry", "--shell", found[0]).stdout
        fields = dict(line.split("=", 1) for line in info.split())
        return int(fields["X"]), int(fields["Y"]), int(fields["WIDTH"]), int(fields["HEIGHT"])

    def shown_window(self):
        geometry = wait_for(lambda: self.window_geometry() or self.program.poll() is not None)
        if not isinstance(geometry, tuple):
            with open(self.program_output, encoding="utf-8", errors="replace") as output:
                said = output.read()[-2000:]
            if self.program.poll() is not None:
                server = self.xdotool("getdisplaygeometry")
                self.fail(f"the program ended with status {self.program.returncode} before its window showed: "
                          f"{said!r}; the X server {self.env['DISPLAY']} "
                          + (f"ended with status {self.xvfb.returncode}" if self.xvfb.poll() is not None else
                             f"runs and answers {server.returncode}: {server.stdout.strip()} {server.stderr.strip()}"))
            shown = self.xdotool("search", "--onlyvisible", "--name", "").stdout.split()
            names = [self.xdotool("getwindowname", window).stdout.strip() for window in shown]
            self.fail(f"no window titled {TITLE} within {PATIENCE:.0f} s; shown: {names}; the program said {said!r}")
        return geometry

    def controls(self):
        """What a screen reader sees of the window but the palette's buttons,
        now: dicts of role, name, description, text, focused and showing;
        None while the program is not all on the accessibility bus."""
        probe = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "atspi_dump.py"), "Tolvane", "--controls"],
                               env=self.env, capture_output=True, text=True, timeout=60)
        return json.loads(probe.stdout or "null")

    def await_controls(self, condition, what):
        """Waits until the window's controls meet the condition; fails saying
        what was awaited and what the screen reader saw last."""
        seen = []

        def met():
            seen[:] = [self.controls()]
            return seen[0] is not None and condition(seen[0])
        if not wait_for(met):
            self.fail(f"not within {PATIENCE:.0f} s: {what}; last seen: {seen[0]}")

    @staticmethod
    def control(controls, name):
        return next((c for c in controls if c["name"] == name), {})

    def accessible_tree(self):
        dump = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "atspi_dump.py"), "Tolvane"],
                              env=self.env, capture_output=True, text=True, timeout=90)
        tree = json.loads(dump.stdout or "null")
        self.assertIsNotNone(tree, "the program is not on the accessibility bus: " + dump.stderr[-500:])
        return tree

    def written(self, stem):
        folder = os.path.join(self.home, "Pictures", "Tolvane")
        names = [f"{stem}_{side}.png" for side in (48, 32, 16)]
        self.assertTrue(wait_for(lambda: all(os.path.exists(os.path.join(folder, n)) for n in names)),
                        os.listdir(folder) if os.path.isdir(folder) else "no folder")
        return [os.path.join(folder, n) for n in names]

    @staticmethod
    def readme_and_fresh(shot):
        """The README's picture and the shot, the folder field blanked in both."""
        with Image.open(README_SCREENSHOT) as kept:
            kept = kept.convert("RGB")
        fresh = shot.convert("RGB")
        for image in (kept, fresh):
            image.paste((255, 255, 255), FOLDER_FIELD)
        return kept, fresh

    def matches_readme_screenshot(self, shot):
        kept, fresh = self.readme_and_fresh(shot)
        return kept.size == fresh.size and ImageChops.difference(kept, fresh).getbbox() is None

    def assert_readme_screenshot_current(self, shot):
        kept, fresh = self.readme_and_fresh(shot)
        self.assertEqual(kept.size, fresh.size)
        self.assertIsNone(ImageChops.difference(kept, fresh).getbbox(),
                          "docs/screenshot.png no longer shows the window: run make screenshot")

    def click_create(self, x, y):
        self.xdotool("mousemove", "--sync", str(x + CREATE_BUTTON[0]), str(y + CREATE_BUTTON[1]))
        self.xdotool("click", "1")


class AtDesignedDensity(Window):
    def test_clicking_create_writes_three_pngs(self):
        x, y, width, height = self.shown_window()
        self.assertEqual((width, height), (784, 528))

        # Painted once it shows what the README shows; a window that never
        # does fails after the wait, and its last picture is kept.
        shots = []

        def painted():
            shots[:] = [ImageGrab.grab(xdisplay=self.env["DISPLAY"]).crop((x, y, x + width, y + height))]
            return self.matches_readme_screenshot(shots[0])
        wait_for(painted)
        os.makedirs(os.path.dirname(SCREENSHOT), exist_ok=True)
        shots[0].save(SCREENSHOT)
        self.assert_readme_screenshot_current(shots[0])

        self.click_create(x, y)
        for path, side in zip(self.written("23F0"), (48, 32, 16)):
            with Image.open(path) as image:
                image.load()
                self.assertEqual((image.format, image.mode, image.size), ("PNG", "RGBA", (side, side)))
                self.assertEqual(image.getpixel((0, 0)), (255, 255, 255, 255))

    def test_a_search_chooses_the_symbol_the_files_are_named_after(self):
        x, y, _, _ = self.shown_window()
        window = self.xdotool("search", "--onlyvisible", "--name", TITLE).stdout.split()[0]
        self.xdotool("windowfocus", "--sync", window)
        self.await_controls(lambda c: self.control(c, "記号パレット").get("focused"),
                            "the palette has the focus, as at every start")
        self.xdotool("key", "--window", window, "ctrl+f")
        self.await_controls(lambda c: self.control(c, "記号を検索").get("focused"),
                            "Ctrl+F puts the focus in the search field")
        self.xdotool("type", "--delay", "30", "snowman")
        self.await_controls(lambda c: self.control(c, "記号を検索").get("text") == "snowman"
                            and "U+2603  SNOWMAN" in self.control(c, "記号を検索").get("description", ""),
                            "the field holds snowman and the first result is U+2603 SNOWMAN")
        self.xdotool("key", "Return")
        self.await_controls(lambda c: self.control(c, "2603_48.png").get("showing")
                            and not self.control(c, "記号の検索").get("showing"),
                            "Enter closes the search and the file names are U+2603's")
        self.click_create(x, y)
        self.written("2603")

    def test_a_screen_reader_sees_every_symbol_by_name(self):
        self.shown_window()
        tree = self.accessible_tree()
        self.assertEqual(tree["palette"]["role"], "list")
        self.assertEqual(len(tree["categories"]), 233)
        self.assertEqual(sum(count for _, count in tree["categories"]), 3719)
        self.assertEqual(tree["categories"][47], ["23F0", 16])
        first = tree["category47"][0]
        self.assertEqual((first["role"], first["name"]), ("push button", "目覚まし時計 U+23F0"))
        names = {c["name"] for c in tree["controls"] if c["role"] == "combo box"}
        self.assertEqual(names, {"前景色", "背景色"})


class AtDoubleDensity(Window):
    """192 dots per inch reported, the platform's own scaling off."""

    screen = "1700x1200x24"
    program_env = {"QT_ENABLE_HIGHDPI_SCALING": "0", "QT_FONT_DPI": "192"}

    def test_the_form_doubles_and_nothing_overlaps(self):
        _, _, width, height = self.shown_window()
        self.assertEqual((width, height), (1568, 1056))
        tree = self.accessible_tree()
        controls = [c for c in tree["controls"] if c["rect"][2] > 0]
        self.assertEqual(len(controls), 27)
        wx, wy, ww, wh = tree["window"]["rect"]
        for i, a in enumerate(controls):
            ax, ay, aw, ah = a["rect"]
            self.assertTrue(wx <= ax and ay >= wy and ax + aw <= wx + ww and ay + ah <= wy + wh, a)
            for b in controls[i + 1:]:
                self.assertFalse(overlaps(a["rect"], b["rect"]), (a, b))
        create = next(c for c in controls if c["name"] == "アイコン画像作成")
        self.assertEqual(create["rect"][2:], [674, 50])


if __name__ == "__main__":
    unittest.main()
