"""The window started where there is no display to open it on: one line on
standard error that says so, exit status 1, no abort and no core."""
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

PROGRAM = os.environ["TOLVANE_PROGRAM"]
LINE = "tolvane: no display: set DISPLAY or use tolvane-cli\n"
WINDOW_SYSTEM_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")


def unused_x_display():
    """An X display number no server on this machine answers."""
    for number in range(199, 1000):
        if not any(Path(p).exists() for p in (f"/tmp/.X11-unix/X{number}", f"/tmp/.X{number}-lock")):
            return f":{number}"
    raise unittest.SkipTest("every X display number is in use")


class NoDisplay(unittest.TestCase):
    def test_one_line_and_exit_1(self):
        with tempfile.TemporaryDirectory() as runtime:
            cases = [
                ("nothing names a display", {}, []),
                ("DISPLAY names a display no server answers", {"DISPLAY": unused_x_display()}, []),
                ("-display names it", {}, ["-display", unused_x_display()]),
                ("a Wayland socket that is not there",
                 {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "tolvane-test-none"}, []),
            ]
            base = {k: v for k, v in os.environ.items() if k not in WINDOW_SYSTEM_VARIABLES}
            # Settings and the runtime folder stay in the scratch folder.
            base.update({"XDG_RUNTIME_DIR": runtime, "XDG_CONFIG_HOME": runtime, "HOME": runtime})
            for what, variables, arguments in cases:
                with self.subTest(what):
                    result = subprocess.run([PROGRAM, *arguments], env={**base, **variables},
                                            capture_output=True, text=True, timeout=60)
                    self.assertEqual((result.returncode, result.stderr, result.stdout), (1, LINE, ""))


if __name__ == "__main__":
    unittest.main()
