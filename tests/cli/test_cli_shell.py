"""tolvane-cli in the shell: the bash completion the build generates from the
option table, run by a real bash, and code points read from standard input
with the argument -."""
import os
import pty
import re
import select
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

CLI = os.environ["TOLVANE_CLI"]
COMPLETION = os.environ["TOLVANE_BASH_COMPLETION"]


def complete(*words):
    """What the completion offers for the last of `words`, split into words
    the way bash splits a line (= a word of its own), as bash would call it."""
    script = (f"source '{COMPLETION}'\n"
              "COMP_WORDS=(\"$@\"); COMP_CWORD=$(( $# - 1 )); COMP_LINE=\"$*\"; COMP_POINT=${#COMP_LINE}\n"
              "_tolvane_cli; printf '%s\\n' \"${COMPREPLY[@]}\"\n")
    result = subprocess.run(["bash", "--norc", "--noprofile", "-c", script, "bash", "tolvane-cli", *words],
                            capture_output=True, text=True, check=True)
    return sorted(line for line in result.stdout.splitlines() if line)


def help_options():
    """The long options --help describes."""
    text = subprocess.run([CLI, "--help"], capture_output=True, text=True, check=True).stdout
    return set(re.findall(r"^\s+(?:-\w, )?(--[\w-]+)", text, re.M))


class Completion(unittest.TestCase):
    def test_offers_every_option_the_help_describes(self):
        offered = {word.rstrip("=") for word in complete("--")}
        self.assertEqual(offered, help_options())
        # Those that take a value come with their =.
        self.assertIn("--format=", complete("--fo"))
        self.assertEqual(complete("--tra"), ["--transparent"])

    # Every value offered is one the command takes: it writes its files.
    def test_offers_each_value_the_command_takes(self):
        expected = {"--format": ["bmp", "ico", "png", "svg"], "--kit": ["android", "desktop", "web"],
                    "--shape": ["circle", "rounded", "square"], "--render": ["auto", "crisp", "sample", "smooth"]}
        with tempfile.TemporaryDirectory() as out:
            for option, values in expected.items():
                with self.subTest(option):
                    self.assertEqual(complete(option, "=", ""), values)      # --format=
                    self.assertEqual(complete(option, ""), values)           # --format
                    self.assertEqual(complete(option, "=", values[0][:2]), [values[0]])
                    for value in values:
                        result = subprocess.run([CLI, "-q", f"--out={out}", f"{option}={value}", "2603"],
                                                capture_output=True)
                        self.assertEqual(result.returncode, 0, (value, result.stderr))
        self.assertEqual(complete("-f", "p"), ["png"])
        # Without = among the word breaks, --format=s is one word.
        self.assertEqual(complete("--format=s"), ["--format=svg"])

    def test_folders_for_out_nothing_for_code_points(self):
        with tempfile.TemporaryDirectory() as scratch:
            (Path(scratch) / "icons").mkdir()
            (Path(scratch) / "iconfile").write_text("")
            self.assertEqual(complete("--out", "=", f"{scratch}/ic"), [f"{scratch}/icons"])
        self.assertEqual(complete("--fore", "=", ""), [])
        self.assertEqual(complete("26"), [])

    # In an interactive bash, as a user would press Tab twice.
    def test_interactive_bash_lists_the_values(self):
        pid, terminal = pty.fork()
        if pid == 0:
            os.execvpe("bash", ["bash", "--norc", "--noprofile", "-i"], {"PATH": os.environ["PATH"], "TERM": "dumb",
                                                                          "PS1": "$ ", "HOME": "/nonexistent"})
        try:
            os.write(terminal, f"source '{COMPLETION}'\n".encode())
            os.write(terminal, b"tolvane-cli --shape=\t\t")
            seen = b""
            deadline = time.monotonic() + 30
            while not all(word in seen for word in (b"circle", b"rounded", b"square")):
                ready, _, _ = select.select([terminal], [], [], max(0, deadline - time.monotonic()))
                if not ready:
                    break
                seen += os.read(terminal, 4096)
            self.assertIn(b"rounded", seen)
        finally:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
            os.close(terminal)


def write(arguments, data, out, **kwargs):
    return subprocess.run([CLI, "-q", f"--out={out}", *arguments], input=data, capture_output=True, timeout=60,
                          **kwargs)


class StandardInput(unittest.TestCase):
    def test_code_points_and_ranges_a_line(self):
        cases = [
            (b"2603\n2190-2193\n", 5),
            (b"2603 2190-2193\r\n", 5),                   # several a line, CRLF
            (b"  U+2603\t\n\n2603\n2190-2193", 5),         # blank lines, repeats, no last line feed
        ]
        for stdin, characters in cases:
            with self.subTest(stdin=stdin), tempfile.TemporaryDirectory() as out:
                result = write(["-"], stdin, out)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(len(os.listdir(out)), characters * 3)

    def test_with_arguments_in_their_order(self):
        with tempfile.TemporaryDirectory() as out:
            result = subprocess.run([CLI, f"--out={out}", "2600", "-", "2601"], input=b"2603\n",
                                    capture_output=True, timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr)
            written = [line.split()[0] for line in result.stdout.decode().splitlines()]
            self.assertEqual([Path(p).name for p in written][::3], ["2600_48.png", "2603_48.png", "2601_48.png"])

    def test_bad_input_is_a_usage_error_naming_its_line(self):
        cases = [
            (b"2603\nzz\n", b"standard input, line 2: not a code point: zz"),
            (b"2603\x00\n", b"standard input, line 1: not a code point: 2603\\x00"),
            (b"\x89PNG\r\n\x1a\n\x00\x00", b"standard input, line 1: not a code point"),
            (b"2603\n" + b"7" * (1 << 20) + b"\n", b"standard input, line 2: not a code point: 7777"),
            (b"0001\n", b"standard input, line 1: not a character"),
            (b"2193-2190\n", b"standard input, line 1: the range runs backwards"),
            (b"", b"no code point given"),
        ]
        for stdin, message in cases:
            with self.subTest(stdin=stdin[:20]), tempfile.TemporaryDirectory() as out:
                result = write(["-"], stdin, out)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(result.stderr.count(b"\n"), 1)
                self.assertLess(len(result.stderr), 300)
                self.assertEqual(os.listdir(out), [])

    def test_closed_standard_input_gives_nothing(self):
        with tempfile.TemporaryDirectory() as out:
            result = write(["-"], None, out, stdin=subprocess.DEVNULL, preexec_fn=lambda: os.close(0))
            self.assertEqual(result.returncode, 2)
            self.assertIn(b"no code point given", result.stderr)

    # A terminal on standard input is refused at once, not waited on.
    def test_terminal_is_refused(self):
        controller, terminal = pty.openpty()
        try:
            with tempfile.TemporaryDirectory() as out:
                result = write(["-"], None, out, stdin=terminal)
            self.assertEqual(result.returncode, 2)
            self.assertIn(b"standard input, which is a terminal", result.stderr)
        finally:
            os.close(controller)
            os.close(terminal)


if __name__ == "__main__":
    unittest.main()
