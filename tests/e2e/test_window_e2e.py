"""The built program under a real X server: the window appears with its title,
a real mouse click on the create button writes three PNG files, and a
screenshot of the window is kept."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from PIL import Image, ImageGrab

PROGRAM = os.environ["TOLVANE_PROGRAM"]
SCREENSHOT = os.environ["TOLVANE_SCREENSHOT"]
TITLE = "TolvaneVodadav"
# The create button's centre in the window: the panel starts 292 pixels in,
# the button at (16, 340) in it, 337 x 25.
CREATE_BUTTON = (292 + 16 + 337 // 2, 340 + 25 // 2)


def wait_for(condition, seconds=20.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return condition()


class Window(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        display = ":" + self.xvfb.stdout.readline().decode().strip()
        self.env = {"DISPLAY": display, "HOME": self.home, "PATH": os.environ["PATH"],
                    "XDG_RUNTIME_DIR": self.home, "QT_QPA_PLATFORM": "xcb"}
        self.program = subprocess.Popen([PROGRAM], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def tearDown(self):
        self.program.terminate()
        self.program.wait(10)
        self.xvfb.terminate()
        self.xvfb.wait(10)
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

    def test_clicking_create_writes_three_pngs(self):
        geometry = wait_for(self.window_geometry)
        self.assertIsNotNone(geometry, "no window titled " + TITLE)
        x, y, width, height = geometry
        self.assertEqual((width, height), (784, 528))
        time.sleep(0.5)  # the first paint

        shot = ImageGrab.grab(xdisplay=self.env["DISPLAY"]).crop((x, y, x + width, y + height))
        os.makedirs(os.path.dirname(SCREENSHOT), exist_ok=True)
        shot.save(SCREENSHOT)

        self.xdotool("mousemove", "--sync", str(x + CREATE_BUTTON[0]), str(y + CREATE_BUTTON[1]))
        self.xdotool("click", "1")
        folder = os.path.join(self.home, "Pictures", "Tolvane")
        names = ["23F0_48.png", "23F0_32.png", "23F0_16.png"]
        self.assertTrue(wait_for(lambda: all(os.path.exists(os.path.join(folder, n)) for n in names)),
                        os.listdir(folder) if os.path.isdir(folder) else "no folder")
        for name, side in zip(names, (48, 32, 16)):
            with Image.open(os.path.join(folder, name)) as image:
                image.load()
                self.assertEqual((image.format, image.mode, image.size), ("PNG", "RGBA", (side, side)))
                self.assertEqual(image.getpixel((0, 0)), (255, 255, 255, 255))


if __name__ == "__main__":
    unittest.main()
