"""tolvane-cli --find: the search index from the command line, its output
format, exit codes and bad queries."""
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest

CLI = os.environ["TOLVANE_CLI"]


def run(args, env=None, timeout=30):
    return subprocess.run([CLI, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                          timeout=timeout)


def rows(result):
    return [line.split("\t") for line in result.stdout.decode().splitlines()]


class Find(unittest.TestCase):
    def test_each_query_form_puts_its_symbol_first(self):
        cases = [
            ("雪だるま", "26C4"), ("snowman", "2603"), ("☃", "2603"), ("2603", "2603"), ("U+2603", "2603"),
            ("u+2603", "2603"), ("0x2603", "2603"), ("&#x2603;", "2603"), ("&#9731;", "2603"),
            ("平成", "337B"), ("株", "3231"), ("キロ", "3314"), ("あ", "3042"), ("右向矢印", "2192"),
            # readings as typed before conversion, everyday words, one slip
            ("ほし", "2605"), ("hoshi", "2605"), ("ﾎｼ", "2605"), ("ゆうびん", "3012"), ("摂氏", "2103"),
            ("snwoman", "2603"), ("celcius", "2103"),
            # beyond the palette, by CLDR's words
            ("寿司", "1F363"),
        ]
        for query, code in cases:
            with self.subTest(query=query):
                result = run(["--find", query])
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(rows(result)[0][0], code)

    def test_line_format_and_empty_japanese_field(self):
        result = run(["--find=U+2603"])
        self.assertEqual(result.stdout.decode(), "2603\t☃\tSNOWMAN\t雪だるまと雪\n")
        # ㍻ has no CLDR name: the last field is empty, the tabs stay.
        self.assertEqual(run(["--find", "337B"]).stdout.decode(), "337B\t㍻\tSQUARE ERA NAME HEISEI\t\n")

    def test_characters_beyond_the_palette_carry_their_japanese_name(self):
        self.assertEqual(run(["--find", "寿司", "--limit", "1"]).stdout.decode(), "1F363\t🍣\tSUSHI\tすし\n")

    def test_a_paste_of_sixteen_thousand_words_answers_as_its_first_words(self):
        result = run(["--find", "snowman " * 16000, "--limit", "1"])
        self.assertEqual((result.returncode, rows(result)[0][0]), (0, "2603"))

    def test_limit_and_rank_order(self):
        everything = rows(run(["--find", "arrow", "--limit", "3719"]))
        self.assertGreater(len(everything), 100)
        self.assertEqual(len(rows(run(["--find", "arrow"]))), 20)  # the default
        self.assertEqual(rows(run(["--limit=7", "--find=arrow"])), everything[:7])

    def test_nothing_found_exits_1_with_no_output(self):
        result = run(["--find", "zzqqxx"])
        self.assertEqual((result.returncode, result.stdout, result.stderr), (1, b"", b""))

    # --json's array, read back by Python's own parser as a script would,
    # holds the same matches as the lines, a missing name as null.
    def test_json_lists_the_same_matches(self):
        for query, limit in [("arrow", "30"), ("337B", "5"), ("雪", "20")]:
            with self.subTest(query=query):
                lines = rows(run(["--find", query, "--limit", limit]))
                result = run(["--find", query, "--limit", limit, "--json"])
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(result.stdout.endswith(b"]\n"))
                listed = json.loads(result.stdout)
                self.assertEqual([[m["code"], m["character"], m["english"] or "", m["japanese"] or ""] for m in listed],
                                 lines)
                self.assertTrue(all(list(m) == ["code", "character", "english", "japanese"] for m in listed))
        self.assertIsNone(json.loads(run(["--find=337B", "--json"]).stdout)[0]["japanese"])
        tool = subprocess.run(f"'{CLI}' --find arrow --json | {sys.executable} -m json.tool", shell=True,
                              capture_output=True)
        self.assertEqual(tool.returncode, 0, tool.stderr)

    def test_json_nothing_found_is_an_empty_array_and_exit_1(self):
        result = run(["--json", "--find", "zzqqxx"])
        self.assertEqual((result.returncode, result.stdout, result.stderr), (1, b"[]\n", b""))

    def test_usage_errors_exit_2(self):
        cases = [
            (["--find", ""], b"--find"),
            (["--find=   "], b"--find"),
            ([b"--find=\xff\xfe"], b"UTF-8"),
            (["--find", "snow", "--limit", "0"], b"--limit"),
            (["--find", "snow", "--limit", "x"], b"--limit"),
            (["--limit", "3", "2603"], b"--find"),
            (["--find", "snow", "2603"], b"2603"),
            (["--find"], b"--find"),
            (["--json", "2603"], b"--json"),
        ]
        for args, needle in cases:
            with self.subTest(args=args):
                result = run(args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stdout, b"")
                self.assertIn(needle, result.stderr)

    def test_japanese_messages(self):
        env = dict(os.environ, LC_ALL="ja_JP.UTF-8")
        result = run(["--find", ""], env=env)
        self.assertEqual(result.returncode, 2)
        self.assertIn("探す".encode(), result.stderr)

    def test_writes_no_files(self):
        with tempfile.TemporaryDirectory() as home:
            env = dict(os.environ, HOME=home, XDG_PICTURES_DIR=os.path.join(home, "Pictures"))
            self.assertEqual(run(["--find", "snow"], env=env).returncode, 0)
            self.assertEqual(os.listdir(home), [])

    def test_the_unicode_libraries_are_loaded_only_for_find(self):
        env = dict(os.environ, LD_DEBUG="files")
        with tempfile.TemporaryDirectory() as out:
            write = run(["-q", "--out", out, "2603"], env=env)
        find = run(["--find", "snow", "--limit", "1"], env=env)
        self.assertEqual((write.returncode, find.returncode), (0, 0))
        self.assertNotIn(b"libicu", write.stderr)
        self.assertIn(b"libicuuc", find.stderr)

    def test_a_missing_search_module_is_reported(self):
        with tempfile.TemporaryDirectory() as folder:
            alone = os.path.join(folder, "tolvane-cli")
            shutil.copy(CLI, alone)
            result = subprocess.run([alone, "--find", "snow"], capture_output=True)
        self.assertEqual((result.returncode, result.stdout), (1, b""))
        self.assertIn(b"cannot load the search module", result.stderr)

    def test_random_and_huge_queries_never_crash_or_hang(self):
        generator = random.Random(15)
        alphabet = "aあア雪☃0x&#;U+ ｱ\t-*" + "".join(chr(c) for c in range(0x2100, 0x2200, 7))
        queries = ["".join(generator.choice(alphabet) for _ in range(generator.randint(1, 30))) for _ in range(40)]
        queries += ["a" * 100000, "雪" * 30000, "&#" + "9" * 1000 + ";", "U+" + "F" * 1000]
        for query in queries:
            result = run(["--find", query, "--limit", "5"])
            self.assertIn(result.returncode, (0, 1, 2), (query[:40], result.stderr))
            self.assertLessEqual(len(rows(result)), 5)
        for _ in range(20):
            raw = bytes(generator.randrange(1, 256) for _ in range(generator.randint(1, 40)))
            result = run([b"--find=" + raw])
            self.assertIn(result.returncode, (0, 1, 2), raw)


if __name__ == "__main__":
    unittest.main()
