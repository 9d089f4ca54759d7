"""The headless command: arguments, the files it writes, and its failures."""
import os
import pty
import subprocess
import tempfile
import unittest

from PIL import Image

CLI = os.environ["TOLVANE_CLI"]


def read_terminal(leader):
    """Everything written to a terminal whose other end is closed."""
    shown = b""
    while True:
        try:
            chunk = os.read(leader, 65536)
        except OSError:  # the other end is gone
            break
        if not chunk:
            break
        shown += chunk
    os.close(leader)
    return shown


def run(args, env=None, stderr=subprocess.PIPE):
    return subprocess.run([CLI, *args], stdout=subprocess.PIPE, stderr=stderr, env=env, text=True)


class ArgumentErrors(unittest.TestCase):
    CASES = [
        (["--format", "gif", "23F0"], "--format"),
        (["--fore", "12345", "23F0"], "--fore"),
        (["--back", "GGGGGG", "23F0"], "--back"),
        (["--fore"], "wants a value"),
        (["--shiny", "23F0"], "unknown option"),
        (["D800"], "D800"),            # a surrogate
        (["U+FDD0"], "U+FDD0"),        # a noncharacter
        (["10FFFF"], "10FFFF"),
        (["110000"], "110000"),        # past the last code point
        (["009F"], "009F"),            # a control
        (["1F600-1F64F"], "1F600"),    # a range reaches only the palette's span
        (["20FF-2105"], "20FF"),
        (["2110-2100"], "backwards"),
        (["hello"], "hello"),
        ([], "no code point"),
    ]

    def test_bad_arguments_exit_2_with_one_line_and_write_nothing(self):
        for args, needle in self.CASES:
            with self.subTest(args=args), tempfile.TemporaryDirectory() as home:
                out = os.path.join(home, "out")
                result = run(["--out", out, *args])
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, "")
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertIn(needle, result.stderr)
                self.assertFalse(os.path.exists(out))


class AnyCharacter(unittest.TestCase):
    def test_characters_beyond_the_palette_are_named_with_as_many_digits_as_they_need(self):
        with tempfile.TemporaryDirectory() as out:
            result = run(["--out", out, "U+1F680", "0041", "3400"])
            self.assertEqual(result.returncode, 0, result.stderr)
            names = sorted(os.listdir(out))
            self.assertEqual(names, sorted(f"{code}_{size}.png" for code in ("1F680", "0041", "3400")
                                           for size in (48, 32, 16)))
            for name in names:
                with Image.open(os.path.join(out, name)) as image:
                    self.assertLess(image.convert("L").getextrema()[0], 128, name)  # ink, not a blank

    def test_a_character_no_font_draws_is_named_and_nothing_is_written(self):
        with tempfile.TemporaryDirectory() as home:
            out = os.path.join(home, "out")
            result = run(["--out", out, "0378"])  # unassigned
            self.assertEqual(result.returncode, 1)
            self.assertEqual(result.stderr.strip(), "tolvane-cli: no installed font draws U+0378")
            self.assertEqual(os.listdir(out) if os.path.exists(out) else [], [])


class Writing(unittest.TestCase):
    def test_each_character_gives_three_files_and_three_status_lines(self):
        with tempfile.TemporaryDirectory() as out:
            result = run(["--format", "ico", "--out", out, "23f0", "U+2603"])
            self.assertEqual(result.returncode, 0, result.stderr)
            expected = [f"{out}/{c}_{n}.ico 作成" for c in ("23F0", "2603") for n in (48, 32, 16)]
            self.assertEqual(result.stdout.splitlines(), expected)
            self.assertEqual(sorted(os.listdir(out)), sorted(p.split("/")[-1][:-3] for p in expected))

    def test_a_range_takes_the_palette_characters_between_its_ends(self):
        with tempfile.TemporaryDirectory() as out:
            result = run(["--format", "bmp", "--out", out, "2424-2461"])
            self.assertEqual(result.returncode, 0, result.stderr)
            stems = sorted({name[:4] for name in os.listdir(out)})
            self.assertEqual(stems, ["2424", "2425", "2426", "2460", "2461"])
            self.assertEqual(len(result.stdout.splitlines()), 15)

    def test_default_folder_is_created_under_the_pictures_folder(self):
        with tempfile.TemporaryDirectory() as home:
            env = {"HOME": home, "PATH": os.environ["PATH"], "XDG_CONFIG_HOME": os.path.join(home, "none")}
            result = run(["23F0"], env=env)
            self.assertEqual(result.returncode, 0, result.stderr)
            folder = os.path.join(home, "Pictures", "Tolvane")
            self.assertEqual(sorted(os.listdir(folder)), ["23F0_16.png", "23F0_32.png", "23F0_48.png"])
            self.assertTrue(result.stdout.startswith(folder + "/23F0_48.png 作成"))

    def test_a_write_failure_stops_with_status_1(self):
        with tempfile.TemporaryDirectory() as out:
            os.mkdir(os.path.join(out, "2603_32.png"))
            result = run(["--out", out, "23F0", "2603", "2604"])
            self.assertEqual(result.returncode, 1)
            self.assertIn(f"{out}/2603_32.png", result.stderr)
            self.assertEqual(len(result.stdout.splitlines()), 4)
            self.assertFalse(any(name.startswith("2604") for name in os.listdir(out)))

    def test_progress_bar_only_on_a_terminal(self):
        with tempfile.TemporaryDirectory() as out:
            self.assertEqual(run(["--out", out, "2100-2110"]).stderr, "")
            leader, follower = pty.openpty()
            result = run(["--out", out, "2100-2110"], stderr=follower)
            os.close(follower)
            shown = read_terminal(leader).decode()
            self.assertEqual(result.returncode, 0)
            self.assertIn("17/17", shown)

    def test_no_bar_between_status_lines_on_the_same_terminal(self):
        with tempfile.TemporaryDirectory() as out:
            leader, follower = pty.openpty()
            result = subprocess.run([CLI, "--out", out, "2100-2110"], stdout=follower, stderr=follower)
            os.close(follower)
            shown = read_terminal(leader)
            self.assertEqual(result.returncode, 0)
            lines = shown.decode().splitlines()
            self.assertEqual(len(lines), 17 * 3)
            self.assertTrue(all(line.startswith(out) and line.endswith(" 作成") for line in lines), lines[:3])


if __name__ == "__main__":
    unittest.main()
