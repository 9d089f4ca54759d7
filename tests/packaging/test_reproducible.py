"""The packages do not depend on where the tree was built: the source copied
into another folder and built there as a fresh clone would be (the build
folder at the same place inside it, the same build type) gives packages of
the same bytes as this build tree's. Slow: it builds the programs again."""
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from test_deb import BUILD, build_packages

SOURCE = Path(__file__).resolve().parents[2]


def cached(name):
    for line in (BUILD / "CMakeCache.txt").read_text().splitlines():
        if line.startswith(f"{name}:"):
            return line.split("=", 1)[1]
    return ""


def source_files():
    """The files a clone of the working tree has, uncommitted changes included."""
    listed = subprocess.run(["git", "-C", str(SOURCE), "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            capture_output=True, check=True).stdout
    return [name for name in listed.decode().split("\0") if name]


class AnotherFolder(unittest.TestCase):
    def test_packages_built_in_another_folder_are_identical(self):
        if shutil.which("git") is None or not (SOURCE / ".git").exists():
            self.skipTest("the source is no git working tree")
        try:
            build_inside = BUILD.resolve().relative_to(SOURCE)
        except ValueError:
            self.skipTest("the build folder is not inside the source folder")
        with tempfile.TemporaryDirectory(prefix="tolvane-elsewhere-") as elsewhere:
            copy = Path(elsewhere) / "another/place/tolvane"
            for name in source_files():
                if (SOURCE / name).is_file() or (SOURCE / name).is_symlink():
                    (copy / name).parent.mkdir(parents=True, exist_ok=True)
                    shutil.copy2(SOURCE / name, copy / name, follow_symlinks=False)
            build = copy / build_inside
            subprocess.run(["cmake", "-S", str(copy), "-B", str(build), f"-DCMAKE_BUILD_TYPE={cached('CMAKE_BUILD_TYPE')}",
                            "-DTOLVANE_TESTS=OFF", "-DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON"],
                           check=True, stdout=subprocess.DEVNULL)
            subprocess.run(["cmake", "--build", str(build), "--target", "application"],
                           check=True, stdout=subprocess.DEVNULL,
                           env={"CMAKE_BUILD_PARALLEL_LEVEL": str(os.cpu_count()), **os.environ})
            here = build_packages(Path(elsewhere) / "here")
            there = build_packages(Path(elsewhere) / "there", build)
            self.assertEqual(sorted(there), sorted(here))
            for package in here:
                with self.subTest(package):
                    self.assertEqual(there[package].read_bytes(), here[package].read_bytes())


if __name__ == "__main__":
    unittest.main()
