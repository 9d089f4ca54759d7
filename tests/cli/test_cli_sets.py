"""Icon sets written as wholes: never through a symbolic link at any level of
a set's folders, swapped in whole (a killed writer or concurrent writers never
leave a set that mixes files of two runs under its final name), the hidden
staging folders and every leftover name swept by the lock rule, and the
desktop set within a small descriptor budget."""
import fcntl
import os
import resource
import subprocess
import tempfile
import threading
import unittest

CLI = os.environ["TOLVANE_CLI"]
NO_RENAME_FLAGS = os.environ.get("TOLVANE_NO_RENAME_FLAGS")
NO_UNNAMED_FILES = os.environ.get("TOLVANE_NO_UNNAMED_FILES")
SANITIZED = "TOLVANE_SANITIZED" in os.environ
TAG = b".tolvane-"
SUFFIX_ALPHABET = b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
WEB_FILES = 11
DESKTOP_FILES = 19
TIMEOUT = 300  # a hang fails the test instead of holding the suite


def run(args, env=None, **kwargs):
    return subprocess.run([CLI, *args], capture_output=True, env=env, timeout=TIMEOUT, **kwargs)


def with_preload(library):
    return dict(os.environ, LD_PRELOAD=library)


def files_in(folder):
    """Every file and link under `folder` (links not followed), by path
    relative to it, with its bytes (a link's target)."""
    found = {}
    for root, dirs, names in os.walk(folder):
        for name in names + [d for d in dirs if os.path.islink(os.path.join(root, d))]:
            path = os.path.join(root, name)
            relative = os.path.relpath(path, folder)
            if os.path.islink(path):
                found[relative] = b"-> " + os.fsencode(os.readlink(path))
            elif os.path.isfile(path):
                with open(path, "rb") as file:
                    found[relative] = file.read()
            else:
                found[relative] = b"special"
    return found


def hidden_anywhere(folder):
    return [os.path.join(root, name) for root, dirs, names in os.walk(folder) for name in dirs + names
            if TAG in os.fsencode(name)]


def reported(result):
    return [line[:-len(" 作成".encode())] for line in result.stdout.splitlines()]


def temporary_name(target, random5):
    """A hidden name of the writer's own form, its check character right."""
    value = 2166136261
    for byte in target + b"." + random5:
        value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return b"." + target + TAG + random5 + bytes([SUFFIX_ALPHABET[value % 62]])


def sets_of(folder):
    """Each set folder under `folder` with its files."""
    return {name: files_in(os.path.join(folder, name)) for name in os.listdir(folder)
            if name.endswith(("-web", "-desktop")) and os.path.isdir(os.path.join(folder, name))}


class LinksInTheWay(unittest.TestCase):
    """A link where a folder of a set belongs, at every level and to every
    kind of target: the set is refused (exit 1, the link named), nothing is
    written through it or anywhere else, and the link stays as it was; with
    renames that take flags and without."""

    POSITIONS = [
        ("web", "2603-web"),
        ("desktop", "2603-desktop"),
        ("desktop", "2603-desktop/hicolor"),
        ("desktop", "2603-desktop/hicolor/48x48"),
        ("desktop", "2603-desktop/hicolor/48x48/apps"),
    ]
    TARGETS = ["folder", "file", "dangling", "/dev/null", "fifo"]

    def plant(self, root, position, target):
        trap = os.path.join(root, "trap")
        os.makedirs(trap)
        with open(os.path.join(trap, "mine"), "w") as file:
            file.write("mine")
        os.mkfifo(os.path.join(trap, "pipe"))
        destination = {"folder": trap, "file": os.path.join(trap, "mine"), "dangling": os.path.join(root, "gone"),
                       "/dev/null": "/dev/null", "fifo": os.path.join(trap, "pipe")}[target]
        link = os.path.join(root, "out", position)
        os.makedirs(os.path.dirname(link), exist_ok=True)
        os.symlink(destination, link)
        return link, trap

    def test_a_link_at_any_level_refuses_the_set(self):
        modes = [("renames with flags", None)]
        if NO_RENAME_FLAGS:
            modes.append(("renames without flags", with_preload(NO_RENAME_FLAGS)))
        for mode, env in modes:
            for kit, position in self.POSITIONS:
                for target in self.TARGETS:
                    with self.subTest(mode=mode, position=position, target=target), \
                            tempfile.TemporaryDirectory() as root:
                        link, trap = self.plant(root, position, target)
                        out = os.path.join(root, "out")
                        before, trap_before = files_in(out), files_in(trap)
                        result = run([f"--kit={kit}", "--out", out, "2603"], env=env)
                        self.assertEqual(result.returncode, 1, result.stderr)
                        self.assertIn(os.fsencode(link) + b" is a symbolic link", result.stderr)
                        self.assertEqual(result.stdout, b"")
                        self.assertEqual(files_in(out), before)
                        self.assertEqual(files_in(trap), trap_before)
                        self.assertEqual(hidden_anywhere(out), [])

    def test_a_folder_swapped_for_a_link_while_sets_are_written(self):
        """Another account swaps set folders for links to its own folder for
        as long as the command runs: nothing ever lands in that folder."""
        with tempfile.TemporaryDirectory() as root:
            out, trap = os.path.join(root, "out"), os.path.join(root, "trap")
            os.makedirs(out)
            os.makedirs(trap)
            names = [f"{c:04X}-web" for c in range(0x2600, 0x2680)]
            writer = subprocess.Popen([CLI, "-q", "--kit=web", "--out", out, "2600-267F"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            swaps = 0

            def swap_while_writing():
                nonlocal swaps
                while writer.poll() is None:
                    for name in names:
                        path = os.path.join(out, name)
                        try:
                            os.rename(path, os.path.join(root, f"moved-{name}-{swaps}"))
                            os.symlink(trap, path)
                            swaps += 1
                        except OSError:
                            pass

            attacker = threading.Thread(target=swap_while_writing)
            attacker.start()
            _, errors = writer.communicate(timeout=TIMEOUT)
            attacker.join()
            self.assertIn(writer.returncode, (0, 1), errors)
            if writer.returncode == 1:
                self.assertIn(b"is a symbolic link", errors)
            self.assertGreater(swaps, 0)
            self.assertEqual(os.listdir(trap), [])


class WholeSets(unittest.TestCase):
    """Each set folder holds one run's set, whole: after a kill -9 at any
    point and with ten writers at once, every file of every set is byte for
    byte that of one run's set, whatever its glyph colour."""

    CHARACTERS = ["2603", "2604", "2605", "2606"]
    COLOURS = ["000000", "C81E64", "2060A0", "10A040", "E0A000", "7F00FF", "00C0C0", "804000", "FF6060", "405060"]

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.references = {}
        for kit in ("web", "desktop"):
            for colour in cls.COLOURS:
                out = os.path.join(cls.tmp.name, kit, colour)
                result = run([f"--kit={kit}", "--fore", colour, "--out", out, *cls.CHARACTERS])
                assert result.returncode == 0, result.stderr
                cls.references[kit, colour] = sets_of(out)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def assert_each_set_is_one_runs(self, kit, out, colours):
        for name, files in sets_of(out).items():
            whole = [c for c in colours if self.references[kit, c][name] == files]
            self.assertEqual(len(whole), 1, f"{name} mixes runs or is cut short: {sorted(files)}")

    def test_a_killed_writer_leaves_old_or_new_sets(self):
        # Under a low descriptor limit every set is its own group, so the
        # kills land between and inside the swaps of single sets.
        low = lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (16, 16))
        for kit in ("web", "desktop"):
            with self.subTest(kit=kit), tempfile.TemporaryDirectory() as out:
                first = run([f"--kit={kit}", "--fore", self.COLOURS[0], "--out", out, *self.CHARACTERS])
                self.assertEqual(first.returncode, 0, first.stderr)
                for kill in range(24):
                    colour = self.COLOURS[1 + kill % 2]
                    writer = subprocess.Popen([CLI, f"--kit={kit}", "--fore", colour, "--out", out, *self.CHARACTERS],
                                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, preexec_fn=low)
                    for _ in range(kill % 5):  # after as many status lines, or at the start
                        writer.stdout.readline()
                    writer.kill()
                    writer.wait(timeout=TIMEOUT)
                    writer.stdout.close()
                    self.assert_each_set_is_one_runs(kit, out, self.COLOURS[:3])
                last = run([f"--kit={kit}", "--fore", self.COLOURS[0], "--out", out, *self.CHARACTERS])
                self.assertEqual(last.returncode, 0, last.stderr)
                self.assertEqual(sets_of(out), self.references[kit, self.COLOURS[0]])
                self.assertEqual(hidden_anywhere(out), [])

    def test_concurrent_writers_leave_whole_sets(self):
        for kit in ("web", "desktop"):
            with self.subTest(kit=kit), tempfile.TemporaryDirectory() as out:
                writers = [subprocess.Popen([CLI, "-q", f"--kit={kit}", "--fore", colour, "--out", out, *self.CHARACTERS],
                                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                           for colour in self.COLOURS]
                for writer in writers:
                    _, errors = writer.communicate(timeout=TIMEOUT)
                    self.assertEqual(writer.returncode, 0, errors)
                self.assertEqual(sorted(sets_of(out)), sorted(f"{c}-{kit}" for c in self.CHARACTERS))
                self.assert_each_set_is_one_runs(kit, out, self.COLOURS)
                self.assertEqual(hidden_anywhere(out), [])

    def test_foreign_files_in_a_set_folder_are_kept(self):
        with tempfile.TemporaryDirectory() as out:
            self.assertEqual(run(["--kit=desktop", "--out", out, "2603"]).returncode, 0)
            mine = {"2603-desktop/notes.txt": b"mine", "2603-desktop/hicolor/48x48/apps/other.png": b"theirs"}
            for path, content in mine.items():
                with open(os.path.join(out, path), "wb") as file:
                    file.write(content)
            os.makedirs(os.path.join(out, "2603-desktop/hicolor/extra"))
            result = run(["--kit=desktop", "--fore", self.COLOURS[1], "--out", out, "2603"])
            self.assertEqual(result.returncode, 0, result.stderr)
            files = files_in(out)
            for path, content in mine.items():
                self.assertEqual(files.pop(path), content)
            self.assertEqual(files, {f"2603-desktop/{p}": b for p, b in
                                     self.references["desktop", self.COLOURS[1]]["2603-desktop"].items()})
            self.assertTrue(os.path.isdir(os.path.join(out, "2603-desktop/hicolor/extra")))
            self.assertEqual(hidden_anywhere(out), [])

    @unittest.skipUnless(NO_RENAME_FLAGS, "needs the preload library built with the tests")
    def test_file_by_file_where_renames_take_no_flags(self):
        env = with_preload(NO_RENAME_FLAGS)
        for kit in ("web", "desktop"):
            with self.subTest(kit=kit), tempfile.TemporaryDirectory() as out:
                for colour in self.COLOURS[:2]:
                    result = run([f"--kit={kit}", "--fore", colour, "--out", out, *self.CHARACTERS], env=env)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(sorted(reported(result)),
                                     sorted(os.path.join(out, f"{c}-{kit}", p).encode()
                                            for c in self.CHARACTERS for p in self.references[kit, colour][f"{c}-{kit}"]))
                    self.assertEqual(sets_of(out), self.references[kit, colour])
                    self.assertEqual(hidden_anywhere(out), [])


class Leftovers(unittest.TestCase):
    """Every name the program writes has its leftovers swept by the next run
    in the folder, staging folders too, when no live writer holds their lock;
    nothing else is touched, and nothing is followed."""

    CASES = [
        # (name, a folder, held by a live writer, kept)
        (temporary_name(b"2603.svg", b"SvG01"), False, False, False),
        (temporary_name(b"2603_512.png", b"Big01"), False, False, False),
        (temporary_name(b"2603.ico", b"Ico01"), False, False, False),
        (temporary_name(b"2603-web", b"Web01"), True, False, False),
        (temporary_name(b"2603-desktop", b"Dsk01"), True, False, False),
        (temporary_name(b"2604-desktop", b"Held1"), True, True, True),
        (temporary_name(b"2604.svg", b"Held2"), False, True, True),
        (temporary_name(b"notes-web", b"Web01"), True, False, True),
        (temporary_name(b"2603-web", b"Web01")[:-1] + b"_", True, False, True),
        (temporary_name(b"favicon.svg", b"Fav01"), False, False, True),  # a set's file, not of this folder
        (b".2603-web.tolvane-keepme", True, False, True),
    ]

    def plant(self, out, trap):
        held = []
        for name, folder, locked, _ in self.CASES:
            path = os.path.join(out, name)
            if folder:
                os.makedirs(os.path.join(path, b"hicolor/16x16/apps"))
                with open(os.path.join(path, b"hicolor/16x16/apps/2603.png"), "wb") as file:
                    file.write(b"staged")
                os.symlink(trap, os.path.join(path, b"hicolor/link"))
                opened = os.open(path, os.O_RDONLY | os.O_DIRECTORY)
            else:
                with open(path, "wb") as file:
                    file.write(b"x")
                opened = os.open(path, os.O_RDONLY)
            if locked:
                fcntl.flock(opened, fcntl.LOCK_EX)
                held.append(opened)
            else:
                os.close(opened)
        return held

    def test_the_sweep_takes_only_abandoned_leftovers_of_ours(self):
        for args in (["--kit=web", "23F0"], ["--format=svg", "23F0"], ["23F0"]):
            with self.subTest(args=args), tempfile.TemporaryDirectory() as root:
                out, trap = os.path.join(root, "out").encode(), os.path.join(root, "trap")
                os.makedirs(out)
                os.makedirs(trap)
                with open(os.path.join(trap, "mine"), "w") as file:
                    file.write("mine")
                held = self.plant(out, trap)
                try:
                    result = run(["-q", "--out", out, *args])
                finally:
                    for fd in held:
                        os.close(fd)
                self.assertEqual(result.returncode, 0, result.stderr)
                for name, _, _, kept in self.CASES:
                    self.assertEqual(os.path.lexists(os.path.join(out, name)), kept, name)
                self.assertEqual(os.listdir(trap), ["mine"])

    @unittest.skipUnless(NO_UNNAMED_FILES, "needs the preload library built with the tests")
    def test_after_kills_the_next_run_leaves_no_leftover(self):
        # Where files have names from the start, a kill leaves named
        # temporaries and staging folders; the next run sweeps them all.
        env = with_preload(NO_UNNAMED_FILES)
        for args in (["--kit=web", "2600-263F"], ["--kit=desktop", "2600-260F"], ["--format=svg", "2600-26FF"],
                     ["2600-26FF"]):
            with self.subTest(args=args), tempfile.TemporaryDirectory() as out:
                for kill in range(20):
                    writer = subprocess.Popen([CLI, "--out", out, *args], stdout=subprocess.PIPE,
                                              stderr=subprocess.DEVNULL, env=env)
                    for _ in range(kill % 3):  # files are being written
                        writer.stdout.readline()
                    writer.kill()
                    writer.wait(timeout=TIMEOUT)
                    writer.stdout.close()
                result = run(["-q", "--out", out, *args[:-1], "2600"], env=env)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(hidden_anywhere(out), [])


class OddFolders(unittest.TestCase):
    """A set folder another account owns is refused whole, with nothing
    written and nothing left; an output folder whose name holds a newline
    and bytes that are not UTF-8 takes sets like any other."""

    @unittest.skipUnless(os.geteuid() == 0, "needs to act as two accounts")
    def test_a_set_folder_owned_by_another_account(self):
        with tempfile.TemporaryDirectory() as root:
            os.chmod(root, 0o755)
            program = os.path.join(root, "tolvane-cli")
            subprocess.run(["cp", CLI, program], check=True)
            # The module that names the web sets' apps goes beside it.
            subprocess.run(["cp", os.path.join(os.path.dirname(CLI), "tolvane-find.so"), root], check=True)
            out = os.path.join(root, "out")
            os.makedirs(out)
            self.assertEqual(run(["--kit=web", "--out", out, "2603"]).returncode, 0)
            os.chown(out, 65534, 65534)
            before = files_in(out)
            result = subprocess.run([program, "--kit=web", "--fore", "C81E64", "--out", out, "2603"], user=65534,
                                    capture_output=True, timeout=TIMEOUT)
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertIn(os.fsencode(os.path.join(out, "2603-web")), result.stderr)
            self.assertEqual(files_in(out), before)
            self.assertEqual(hidden_anywhere(out), [])

    def test_an_output_folder_named_with_a_newline_and_bytes_not_utf8(self):
        with tempfile.TemporaryDirectory() as root:
            out = os.path.join(os.fsencode(root), b"odd\nname\xff")
            for kit, count in (("web", WEB_FILES), ("desktop", DESKTOP_FILES)):
                for round_ in range(2):
                    result = run([f"--kit={kit}", "--out", out, "2603"])
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(len(result.stdout.splitlines()), count)
                    self.assertTrue(result.stdout.startswith(os.fsencode(root) + b"/odd\\x0Aname\xff/2603-"))
            self.assertEqual(sorted(os.listdir(out)), [b"2603-desktop", b"2603-web"])


class FailedSets(unittest.TestCase):
    """A set that cannot be written whole (a file larger than the file-size
    limit, as on a full disk) leaves no set folder, empty or not, and no
    staging folder; an old set stays as it was."""

    def test_a_failed_set_leaves_nothing(self):
        limited = lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096))
        modes = [("renames with flags", None)]
        if NO_RENAME_FLAGS:
            modes.append(("renames without flags", with_preload(NO_RENAME_FLAGS)))
        for mode, env in modes:
            for kit in ("web", "desktop"):
                for old in (False, True):
                    with self.subTest(mode=mode, kit=kit, old=old), tempfile.TemporaryDirectory() as out:
                        if old:
                            self.assertEqual(run([f"--kit={kit}", "--out", out, "2603"]).returncode, 0)
                        before = files_in(out)
                        result = run([f"--kit={kit}", "--fore", "C81E64", "--out", out, "2603"], env=env,
                                     preexec_fn=limited)
                        self.assertEqual(result.returncode, 1, result.stderr)
                        self.assertIn(b"File too large", result.stderr)
                        self.assertEqual(result.stdout, b"")
                        self.assertEqual(files_in(out), before)
                        self.assertEqual(os.listdir(out), [f"2603-{kit}"] if old else [])


class DescriptorBudget(unittest.TestCase):
    """The desktop set is written whole under ulimit -n 8; below, the command
    may fail, but every file in place has its status line and nothing is left
    half done; too few descriptors for the fonts is said plainly."""

    def run_limited(self, limit, args):
        return run(args, preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (limit, limit)))

    def test_the_desktop_set_under_low_descriptor_limits(self):
        for limit in (8, 7, 6, 5):
            if limit < 8 and SANITIZED:
                continue  # the sanitizers need descriptors of their own
            for round_ in ("new", "replaced"):
                with self.subTest(limit=limit, round=round_), tempfile.TemporaryDirectory() as out:
                    if round_ == "replaced":
                        self.assertEqual(run(["--kit=desktop", "--out", out, "2603", "2604"]).returncode, 0)
                    result = self.run_limited(limit, ["--kit=desktop", "--fore", "C81E64", "--out", out, "2603", "2604"])
                    lines = sorted(reported(result))
                    if limit == 8 and not SANITIZED:
                        self.assertEqual(result.returncode, 0, result.stderr)
                        self.assertEqual(len(lines), 2 * DESKTOP_FILES)
                    else:
                        self.assertIn(result.returncode, (0, 1), result.stderr)
                    new = sorted(os.path.join(out, p).encode() for p in files_in(out)) if round_ == "new" else None
                    if new is not None:
                        self.assertEqual(lines, new)
                    self.assertEqual(hidden_anywhere(out), [])
                    self.assertEqual(len(sets_of(out)), 2 if round_ == "replaced" else len(lines) // DESKTOP_FILES)

    def test_too_few_descriptors_for_the_fonts_is_said_plainly(self):
        with tempfile.TemporaryDirectory() as out:
            result = self.run_limited(4, ["--kit=web", "--out", out, "2603"])
            self.assertEqual(result.returncode, 1)
            self.assertIn(b"ulimit -n", result.stderr)
            self.assertNotIn(b"font can draw", result.stderr)
            self.assertEqual(os.listdir(out), [])


if __name__ == "__main__":
    unittest.main()
