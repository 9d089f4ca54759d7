"""The headless command under faults and odd environments: where files land,
what is reported, and that nothing is left half done."""
import fcntl
import os
import pathlib
import resource
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

CLI = os.environ["TOLVANE_CLI"]
NOBODY = 65534
ROOT = os.geteuid() == 0
# Built with AddressSanitizer, which reserves far more address space than
# any cap on it leaves.
SANITIZED = "TOLVANE_SANITIZED" in os.environ
# A preload library that makes the command's file system lack unnamed files.
NO_UNNAMED_FILES = os.environ.get("TOLVANE_NO_UNNAMED_FILES")
TEMPORARY_TAG = b".tolvane-"


def run(args, env=None, cwd=None, user=None, stdout=subprocess.PIPE, program=None, **kwargs):
    args = [a if isinstance(a, bytes) else a.encode() for a in args]
    program = program or CLI.encode()
    return subprocess.run([program, *args], stdout=stdout, stderr=subprocess.PIPE, env=env, cwd=cwd,
                          user=user, **kwargs)


def environment(home, **more):
    env = {b"PATH": os.environb[b"PATH"], b"LANG": b"C.UTF-8"}
    if home is not None:
        env[b"HOME"] = home
    env.update({k.encode(): v for k, v in more.items()})
    return env


def listing(folder):
    """Every entry under `folder`, as bytes paths relative to it."""
    found = []
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            found.append(os.path.relpath(os.path.join(root, name), folder))
    return sorted(found)


def temporaries(folder):
    return [name for name in os.listdir(folder) if TEMPORARY_TAG in name]


SUFFIX_ALPHABET = b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"


def temporary_name(target, random5):
    """A hidden temporary name of the writer's own form: five characters and
    a check character over the target's name and them."""
    value = 2166136261
    for byte in target + b"." + random5:
        value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return b"." + target + TEMPORARY_TAG + random5 + bytes([SUFFIX_ALPHABET[value % 62]])


def stopped(pid):
    """Whether every thread of `pid` has taken its stop signal."""
    def state(task):
        try:
            return (task / "stat").read_text().rsplit(")", 1)[1].split()[0]
        except FileNotFoundError:  # a thread that has ended
            return "T"
    return all(state(task) == "T" for task in pathlib.Path(f"/proc/{pid}/task").iterdir())


def user_dirs(home, pictures_entry):
    config = os.path.join(home, b".config")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, b"user-dirs.dirs"), "wb") as file:
        file.write(b"# written by a test\nXDG_PICTURES_DIR=" + pictures_entry + b"\n")


class Scratch(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name.encode()
        os.chmod(self.root, 0o755)  # reachable by the ordinary user some cases run as

    def tearDown(self):
        for root, dirs, _ in os.walk(self.root):
            for name in dirs:
                os.chmod(os.path.join(root, name), 0o755)
        self.tmp.cleanup()

    def run_as_nobody(self, args, **kwargs):
        """Runs a copy of the command from the scratch folder, so that the
        ordinary user can reach it wherever the build tree lies."""
        program = os.path.join(self.root, b"tolvane-cli")
        if not os.path.exists(program):
            shutil.copy(CLI, program)
            os.chmod(program, 0o755)
        return run(args, user=NOBODY, program=program, **kwargs)

    def folder(self, *parts):
        path = os.path.join(self.root, *parts)
        os.makedirs(path, exist_ok=True)
        return path


class WhereFilesLand(Scratch):
    """Each case: the environment and arguments, and the folder the three files
    of U+23F0 must land in; nothing else may appear under the scratch folder."""

    def check(self, args, env, expected_folder, cwd=None):
        result = run([*args, "23F0"], env=env, cwd=cwd or self.root)
        self.assertEqual(result.returncode, 0, result.stderr)
        names = [b"23F0_48.png", b"23F0_32.png", b"23F0_16.png"]
        self.assertEqual(result.stdout.splitlines(),
                         [os.path.join(expected_folder, n) + " 作成".encode() for n in names])
        self.assertEqual(sorted(os.listdir(expected_folder)), sorted(names))
        return result

    def test_folders_as_bytes_and_the_pictures_rule(self):
        home = self.folder(b"home\xff\xfe")  # not UTF-8
        cases = [
            # (user-dirs.dirs entry or None, the Pictures folder it gives)
            (None, os.path.join(home, b"Pictures")),
            (b'"$HOME/Bilder\xe9"', os.path.join(home, b"Bilder\xe9")),
            (b'"$HOME/My \\"Pics\\""', os.path.join(home, b'My "Pics"')),
            (b'"' + self.root + b'/elsewhere"', os.path.join(self.root, b"elsewhere")),
            (b'"Pics/rel"', os.path.join(home, b"Pictures")),
            (b'"~/x"', os.path.join(home, b"Pictures")),
            (b'"${HOME}/x"', os.path.join(home, b"Pictures")),
            (b'""', os.path.join(home, b"Pictures")),
            (b'"$HOMEWORK/x"', os.path.join(home, b"Pictures")),
        ]
        for entry, pictures in cases:
            with self.subTest(entry=entry):
                if entry is not None:
                    user_dirs(home, entry)
                if entry == b'"' + self.root + b'/elsewhere"':
                    os.makedirs(pictures, exist_ok=True)
                before = set(listing(self.root))
                self.check([], environment(home), os.path.join(pictures, b"Tolvane"))
                new = set(listing(self.root)) - before
                outside = [p for p in new if not os.path.join(self.root, p).startswith(pictures)]
                self.assertEqual(outside, [], "nothing is made outside the Pictures folder")
                subprocess.run(["rm", "-rf", os.path.join(pictures, b"Tolvane")], check=True)

    def test_a_pictures_folder_outside_home_must_exist(self):
        home = self.folder(b"home")
        for entry in (b'"' + self.root + b'/unmounted/Pictures"', b'"$HOME/../elsewhere"'):
            with self.subTest(entry=entry):
                user_dirs(home, entry)
                before = listing(self.root)
                result = run(["23F0"], env=environment(home))
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn("does not exist", result.stderr.decode())
                self.assertEqual(listing(self.root), before, "nothing is made outside the home folder")

    def test_chosen_folders_are_taken_as_given_and_reported_in_full(self):
        cases = [
            (b"out\xff", os.path.join(self.root, b"out\xff")),            # relative, not UTF-8
            (b"./a/./b/", os.path.join(self.root, b"a/b")),
            (self.root + b"//c", os.path.join(self.root, b"c")),
        ]
        for given, expected in cases:
            with self.subTest(given=given):
                self.check([b"--out", given], environment(self.root), expected)
                self.check([b"--out=" + given], environment(self.root), expected)

    def test_a_relative_folder_needs_a_current_folder(self):
        gone = self.folder(b"gone")
        result = run(["--out", "relative", "23F0"], env=environment(self.root), cwd=gone,
                     preexec_fn=lambda: os.rmdir(gone))
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("the current folder is gone", result.stderr.decode())
        self.assertFalse(os.path.exists(b"/relative"))

    @unittest.skipUnless(ROOT, "needs to run as an ordinary user")
    def test_a_folder_one_may_write_to_but_not_list(self):
        out = self.folder(b"out")
        os.chown(out, NOBODY, NOBODY)
        os.chmod(out, 0o300)
        result = self.run_as_nobody(["--out", out, "23F0"])
        self.assertEqual(result.returncode, 0, result.stderr)
        os.chmod(out, 0o755)
        self.assertEqual(sorted(os.listdir(out)), [b"23F0_16.png", b"23F0_32.png", b"23F0_48.png"])

    def test_many_files_a_group_under_a_low_descriptor_limit(self):
        out = self.folder(b"out")
        low = lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (64, 64))
        result = run(["-q", "--out", out, "--sizes", "16,24,32,48,64,128,256", "2100-21FF"], preexec_fn=low)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(os.listdir(out)), 256 * 7)

    def test_a_folder_name_near_the_length_limit_works(self):
        # 4,080 bytes: the files' own paths just fit; a temporary name beside
        # them must not be what fails.
        parts, length = [], len(self.root)
        while length < 4080 - 201:
            parts.append(b"d" * 200)
            length += 201
        parts.append(b"e" * (4080 - length - 1))
        folder = os.path.join(self.root, *parts)
        self.assertEqual(len(folder), 4080)
        os.makedirs(folder)
        self.check([b"--out", folder], environment(self.root), folder)


class Failures(Scratch):
    """Each case: exit 1, one message naming what failed and why, the files
    written before it whole, no temporary file, nothing made above the folder."""

    def expect_failure(self, result, *needles):
        self.assertEqual(result.returncode, 1, result.stderr)
        message = result.stderr.decode()
        self.assertEqual(len(message.splitlines()), 1, message)
        for needle in needles:
            self.assertIn(needle, message)

    def test_no_usable_home(self):
        missing = os.path.join(self.root, b"gone")
        a_file = os.path.join(self.root, b"file")
        too_long = self.root + b"/." * 2100  # names the scratch folder, in more bytes than a path may have
        cases = [
            # (HOME, words of the English message, of the Japanese one)
            (missing, ["the home folder", "does not exist"], ["がないため"]),
            (os.path.join(a_file, b"home"), ["the home folder", "does not exist"], ["がないため"]),
            (b"relative/home", ["is not an absolute path"], ["が絶対パスではないため"]),
            (a_file, ["is not a folder"], ["がフォルダではないため"]),
            (too_long, ["cannot use the home folder", "File name too long"], ["を使えません", "ファイル名が長すぎます"]),
        ]
        for home, english, japanese in cases:
            with self.subTest(home=home[:60]):
                with open(a_file, "wb") as file:
                    file.write(b"not a folder")
                shown = home.decode(errors="replace")
                self.expect_failure(run(["23F0"], env=environment(home), cwd=self.root), shown, *english)
                self.expect_failure(run(["23F0"], env=environment(home, LANG="ja_JP.UTF-8"), cwd=self.root),
                                    shown, *japanese)
                self.assertEqual(listing(self.root), [b"file"], "no home folder is ever made")

    @unittest.skipUnless(ROOT, "needs to run as an ordinary user")
    def test_no_home_at_all(self):
        # HOME unset falls back to the account's folder, which for this user
        # does not exist.
        result = self.run_as_nobody(["23F0"], env=environment(None), cwd=self.root)
        self.expect_failure(result, "the home folder")
        self.assertEqual(listing(self.root), [b"tolvane-cli"])

    @unittest.skipUnless(ROOT, "needs to run as an ordinary user")
    def test_the_real_reason_a_folder_cannot_be_made(self):
        home = self.folder(b"home")
        os.chmod(home, 0o555)
        result = self.run_as_nobody(["23F0"], env=environment(home))
        self.expect_failure(result, os.path.join(home, b"Pictures").decode(), "Permission denied")
        self.assertEqual(listing(home), [])

    @unittest.skipUnless(ROOT, "needs to run as an ordinary user")
    def test_a_read_only_file_is_not_replaced(self):
        out = self.folder(b"out")
        os.chown(out, NOBODY, NOBODY)
        readonly = os.path.join(out, b"2603_32.png")
        pathlib.Path(readonly.decode()).write_bytes(b"keep")
        os.chmod(readonly, 0o444)
        result = self.run_as_nobody(["--out", out, "23F0", "2603"])
        self.expect_failure(result, f"cannot create the file {readonly.decode()}: Permission denied")
        self.assertEqual(pathlib.Path(readonly.decode()).read_bytes(), b"keep")
        self.assertEqual(len(result.stdout.splitlines()), 4, "23F0's three and 2603_48 stand")
        self.assertEqual(temporaries(out), [])
        self.assertNotIn(b"2603_16.png", os.listdir(out))

    def test_a_file_nobody_may_write_is_read_only_for_everyone(self):
        out = self.folder(b"out")
        readonly = os.path.join(out, b"23F0_32.png")
        pathlib.Path(readonly.decode()).write_bytes(b"keep")
        os.chmod(readonly, 0o444)
        result = run(["--out", out, "23F0"])
        self.expect_failure(result, f"cannot create the file {readonly.decode()}: Permission denied")
        self.assertEqual(pathlib.Path(readonly.decode()).read_bytes(), b"keep")
        self.assertEqual(sorted(os.listdir(out)), [b"23F0_32.png", b"23F0_48.png"])

    def test_control_characters_in_a_message_are_escaped(self):
        result = run(["--out", b"/proc/\x1b[2Jx", "23F0"])
        self.assertEqual(result.returncode, 1)
        self.assertNotIn(b"\x1b", result.stderr)
        self.assertIn(b"\\x1B[2Jx", result.stderr)

    def test_replaced_files_keep_their_permission_bits(self):
        out = self.folder(b"out")
        for name, mode in ((b"23F0_48.png", 0o600), (b"23F0_32.png", 0o660), (b"23F0_16.png", 0o640)):
            path = os.path.join(out, name)
            pathlib.Path(path.decode()).write_bytes(b"old")
            os.chmod(path, mode)
        self.assertEqual(run(["--out", out, "23F0"]).returncode, 0)
        modes = {n: os.stat(os.path.join(out, n)).st_mode & 0o777 for n in os.listdir(out)}
        self.assertEqual(modes, {b"23F0_48.png": 0o600, b"23F0_32.png": 0o660, b"23F0_16.png": 0o640})

    def test_an_append_only_folder_is_refused_before_any_name_is_made(self):
        # Such a folder lets names in but none out: a temporary named there
        # could never be removed, not even by a later sweep.
        out = self.folder(b"out")
        old = os.path.join(out, b"23F0_48.png")
        pathlib.Path(old.decode()).write_bytes(b"old")
        if subprocess.run(["chattr", "+a", out], stderr=subprocess.DEVNULL).returncode != 0:
            self.skipTest("chattr +a needs root and a file system with attributes")
        try:
            result = run(["--out", out, "23F0"])
        finally:
            subprocess.run(["chattr", "-a", out], check=True)
        self.expect_failure(result, old.decode(), "Operation not permitted")
        self.assertEqual(os.listdir(out), [b"23F0_48.png"])
        self.assertEqual(pathlib.Path(old.decode()).read_bytes(), b"old")

    def test_status_lines_that_cannot_be_written(self):
        out = self.folder(b"out")
        with open("/dev/full", "wb") as full:
            result = run(["--out", out, "23F0"], stdout=full)
        self.expect_failure(result, "No space left on device")
        closed = run(["--out", out, "23F0"], stdout=None, pass_fds=(), preexec_fn=lambda: os.close(1))
        self.assertEqual(closed.returncode, 1)
        self.assertIn("standard output is closed", closed.stderr.decode())
        quiet = run(["--out", out, "-q", "23F0"], stdout=None, preexec_fn=lambda: os.close(1))
        self.assertEqual(quiet.returncode, 0, "with no lines to write a closed output is fine")
        self.assertEqual(temporaries(out), [])

    def test_no_fonts(self):
        out = self.folder(b"out")
        env = environment(self.root, FONTCONFIG_SYSROOT=os.path.join(self.root, b"empty"))
        result = run(["--out", out, "23F0"], env=env)
        self.expect_failure(result, "no installed font")
        self.assertEqual(os.listdir(out), [])


class Temporaries(Scratch):
    """Hidden temporaries live no longer than their writer, and a sweep takes
    only its own kind whose writer is gone."""

    SWEEP_CASES = [
        # (name, held locked by a live writer, age in seconds, kept)
        (temporary_name(b"23F0_48.png", b"AbC12"), False, 3600, False),
        (temporary_name(b"23F0_32.png", b"XyZ78"), False, 0, False),  # at any age
        (temporary_name(b"2100.ico", b"q0q0q"), False, 0, False),
        (temporary_name(b"23F0_16.bmp", b"LoCkd"), True, 3600, True),
        (b".diary.tolvane-backup", False, 3600, True),
        (b".23F0_48.png.tolvane-keepme", False, 3600, True),
        (temporary_name(b"23F0_48.gif", b"AbC12"), False, 3600, True),
        (temporary_name(b"23F0_48.png", b"AbC12")[:-1] + b"_", False, 3600, True),
        (b".23F0_16.png.partial", False, 3600, True),
    ]

    def test_the_sweep_takes_only_abandoned_files_of_ours(self):
        out = self.folder(b"out")
        held = []
        for name, locked, age, _ in self.SWEEP_CASES:
            path = os.path.join(out, name)
            pathlib.Path(path.decode()).write_bytes(b"x")
            os.utime(path, (time.time() - age, time.time() - age))
            if locked:
                held.append(open(path, "rb"))
                fcntl.flock(held[-1], fcntl.LOCK_EX)
        result = run(["--out", out, "23F0"])
        self.assertEqual(result.returncode, 0, result.stderr)
        for name, locked, age, kept in self.SWEEP_CASES:
            self.assertEqual(os.path.exists(os.path.join(out, name)), kept, name)
        for file in held:
            file.close()

    def test_a_kill_leaves_at_most_one_temporary_and_a_rerun_sweeps_it(self):
        for delay in (0.0, 0.05, 0.2, 0.5):
            with self.subTest(delay=delay):
                out = self.folder(str(delay).encode())
                process = subprocess.Popen([CLI, "--out", out, "2100-33FF"], stdout=subprocess.PIPE,
                                           stderr=subprocess.DEVNULL)
                process.stdout.readline()  # files are being written
                time.sleep(delay)
                process.kill()
                process.wait(timeout=60)
                process.stdout.close()
                self.assertLessEqual(len(temporaries(out)), 1, temporaries(out))
                result = run(["-q", "--out", out, "2100"])
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(temporaries(out), [])

    def test_a_stopped_writer_keeps_its_files_and_finishes(self):
        out = self.folder(b"out")
        writer = subprocess.Popen([CLI, "-q", "--out", out, "2100-33FF"], stderr=subprocess.PIPE)
        while not os.listdir(out):  # files are being written
            time.sleep(0.01)
        writer.send_signal(signal.SIGSTOP)
        while not stopped(writer.pid):
            time.sleep(0.001)  # the signal is sent, not yet taken by every thread
        try:
            # Whatever hidden file the stopped writer has is locked, so it stays.
            before = temporaries(out)
            other = run(["-q", "--out", out, "--sizes", "24", "2100-21FF"])
            self.assertEqual(other.returncode, 0, other.stderr)
            self.assertLessEqual(set(before), set(temporaries(out)))
        finally:
            writer.send_signal(signal.SIGCONT)
        _, errors = writer.communicate(timeout=120)
        self.assertEqual(writer.returncode, 0, errors)
        self.assertEqual(temporaries(out), [])
        reference = reference_files().encode()
        mine = sorted(name for name in os.listdir(out) if not name.endswith(b"_24.png"))
        self.assertTrue(mine == sorted(os.listdir(reference)), f"{len(mine)} files")
        for name in mine:
            with open(os.path.join(out, name), "rb") as file, open(os.path.join(reference, name), "rb") as right:
                self.assertEqual(file.read(), right.read(), name)


    def assert_like_the_reference(self, out):
        reference = reference_files().encode()
        for name in os.listdir(out):
            with open(os.path.join(out, name), "rb") as file, open(os.path.join(reference, name), "rb") as right:
                self.assertEqual(file.read(), right.read(), name)

    @unittest.skipUnless(NO_UNNAMED_FILES, "needs the preload library built with the tests")
    def test_named_temporaries_where_the_file_system_has_no_unnamed_files(self):
        # Each staged file is a locked hidden file from the start: a kill
        # leaves those of the group in progress, and the next run in the
        # folder sweeps every one.
        env = dict(os.environ, LD_PRELOAD=NO_UNNAMED_FILES)
        out = self.folder(b"whole")
        result = run(["-q", "--out", out, "2100-33FF"], env=env)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(temporaries(out), [])
        self.assertEqual(sorted(os.listdir(out)), sorted(os.listdir(reference_files().encode())))
        self.assert_like_the_reference(out)
        for delay in (0.0, 0.2):
            with self.subTest(delay=delay):
                out = self.folder(str(delay).encode())
                process = subprocess.Popen([CLI, "--out", out, "2100-33FF"], stdout=subprocess.PIPE,
                                           stderr=subprocess.DEVNULL, env=env)
                process.stdout.readline()  # files are being written
                time.sleep(delay)
                process.kill()
                process.wait(timeout=60)
                process.stdout.close()
                result = run(["-q", "--out", out, "2100"], env=env)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(temporaries(out), [])
                self.assert_like_the_reference(out)


class Interruption(Scratch):
    def test_every_catchable_ending_signal_finishes_the_files_in_progress(self):
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGUSR1,
                    signal.SIGALRM):
            status = 128 + sig
            with self.subTest(signal=sig):
                out = self.folder(str(sig).encode())
                process = subprocess.Popen([CLI, "--out", out, "2100-33FF"], stdout=subprocess.PIPE,
                                           stderr=subprocess.DEVNULL)
                first = process.stdout.readline()  # files are being written
                self.assertTrue(first.endswith(" 作成\n".encode()))
                process.send_signal(sig)
                lines = [first] + process.stdout.read().splitlines()
                self.assertEqual(process.wait(timeout=60), status)
                reported = sorted(os.path.basename(line.split(b" ")[0]) for line in lines)
                self.assertEqual(reported, sorted(os.listdir(out)), "every file written is reported")
                self.assertLess(len(reported), 3 * 3719, "the batch stopped early")
                self.assertEqual(len(reported) % 3, 0, "characters are finished, not cut")
                self.assertEqual(temporaries(out), [])


def reference_files():
    """The whole palette's default files, written once without any limit."""
    global _REFERENCE
    if _REFERENCE is None:
        _REFERENCE = tempfile.TemporaryDirectory(prefix="tolvane-reference-")
        subprocess.run([CLI, "-q", "--out", _REFERENCE.name, "2100-33FF"], check=True)
    return _REFERENCE.name


_REFERENCE = None


class UnderLimits(Scratch):
    """Resource limits: the command may fail, but never with a wrong file in
    place, never with exit 0 and a file missing, never by a crash."""

    CASES = [
        # (limit, soft value, arguments)
        (resource.RLIMIT_NOFILE, 5, ["2100-33FF"]),
        (resource.RLIMIT_NOFILE, 6, ["2100-33FF"]),
        (resource.RLIMIT_NOFILE, 8, ["2100-33FF"]),
        (resource.RLIMIT_AS, 200 * 1024 * 1024, ["2100-33FF"]),
        (resource.RLIMIT_AS, 120 * 1024 * 1024, ["2100-33FF"]),
        (resource.RLIMIT_FSIZE, 4096, ["--format=bmp", "2100"]),
    ]

    def test_files_in_place_are_right_and_failures_are_reported(self):
        reference = reference_files()
        for limit, value, args in self.CASES:
            with self.subTest(limit=limit, value=value):
                if limit == resource.RLIMIT_AS and SANITIZED:
                    self.skipTest("the sanitizers need more address space")
                if limit == resource.RLIMIT_NOFILE and value <= 8 and SANITIZED:
                    # UBSan reads an object's type through a pipe of its own:
                    # without a spare descriptor it reports a false bad type
                    # (at 8, now and then: a thread's start while the writer
                    # holds its files).
                    self.skipTest("the sanitizers need descriptors of their own")
                out = self.folder(b"out", str(limit).encode(), str(value).encode())
                result = run(["-q", "--out", out, *args],
                             preexec_fn=lambda: resource.setrlimit(limit, (value, value)))
                self.assertIn(result.returncode, (0, 1), result.stderr)
                self.assertEqual(temporaries(out), [])
                written = sorted(os.listdir(out))
                if result.returncode == 0:
                    self.assertEqual(result.stderr, b"")
                    expected = sorted(os.listdir(reference.encode())) if args == ["2100-33FF"] else written
                    # Compared whole, without a diff of thousands of names.
                    self.assertTrue(written == expected, f"{len(written)} files of {len(expected)}")
                else:
                    self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                if "--format=bmp" in args:
                    self.assertEqual(result.returncode, 1)
                    self.assertIn(b"File too large", result.stderr)
                    continue
                for name in written:
                    with open(os.path.join(out, name), "rb") as mine, \
                            open(os.path.join(reference.encode(), name), "rb") as right:
                        self.assertEqual(mine.read(), right.read(), name)

    def test_a_long_list_holds_each_character_once(self):
        out = self.folder(b"out")
        cap = None if SANITIZED else lambda: resource.setrlimit(resource.RLIMIT_AS, (400 << 20, 400 << 20))
        result = run(["-q", "--out", out, *["2100-33FF"] * 2000, "23F0"], preexec_fn=cap)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(os.listdir(out)), 3 * 3689 + 3 * 30)


class OddPlaces(Scratch):
    def test_status_lines_escape_control_characters(self):
        out = os.path.join(self.root, b"a\nb\x1b[2J")
        result = run(["--out", out, "23F0"])
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.splitlines()
        self.assertEqual(len(lines), 3)
        self.assertNotIn(b"\x1b", result.stdout)
        self.assertIn(b"a\\x0Ab\\x1B[2J/23F0_48.png", lines[0])

    def test_odd_user_dirs_files_fall_back_to_pictures(self):
        home = self.folder(b"home")
        config = self.folder(b"home", b".config")
        user_dirs = os.path.join(config, b"user-dirs.dirs")
        for kind in ("fifo", "zero", "nul", "huge"):
            with self.subTest(kind):
                if os.path.lexists(user_dirs):
                    os.unlink(user_dirs)
                if kind == "fifo":
                    os.mkfifo(user_dirs)
                elif kind == "zero":
                    os.symlink(b"/dev/zero", user_dirs)
                elif kind == "nul":
                    pathlib.Path(user_dirs.decode()).write_bytes(b'XDG_PICTURES_DIR="$HOME/pic\0ture"\n')
                else:
                    pathlib.Path(user_dirs.decode()).write_bytes(
                        b"#" * (100 * 1024) + b'\nXDG_PICTURES_DIR="$HOME/elsewhere"\n')
                result = run(["-q", "23F0"], env=environment(home), timeout=30)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(len(os.listdir(os.path.join(home, b"Pictures", b"Tolvane"))), 3)
                self.assertFalse(os.path.exists(os.path.join(home, b"pic")))


class BlockedInterruption(Scratch):
    def test_a_signal_while_the_status_lines_wait_on_a_full_pipe(self):
        out = self.folder(b"out")
        process = subprocess.Popen([CLI, "--out", out, "2100-33FF"], stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        # Nobody reads: the pipe fills and a status line blocks in write.
        deadline = time.time() + 30
        while time.time() < deadline and len(os.listdir(out)) < 1000:
            time.sleep(0.05)
        time.sleep(0.2)
        process.send_signal(signal.SIGINT)
        lines = process.stdout.read().splitlines()
        errors = process.stderr.read()
        self.assertEqual(process.wait(timeout=60), 130, errors)
        reported = sorted(os.path.basename(line.split(b" ")[0]) for line in lines)
        self.assertEqual(reported, sorted(os.listdir(out)))
        self.assertEqual(temporaries(out), [])


if __name__ == "__main__":
    unittest.main()
