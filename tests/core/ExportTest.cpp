/*
 * Checks what an export of the three icon sizes leaves on disk and reports: names, order, sizes,
 * replaced files, and the state after a failure. The fixture gives each test its own temporary
 * folder and three pattern images. Its Export helper runs ExportIcons and turns the progress calls
 * and a thrown FileWriteError into strings, which the tests compare along with the folder's
 * listing. Tests that need fewer rights or a file size limit export in a forked child, which
 * answers through its exit status, and the parent then looks at the folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestImages.h"
#include "export/OutputDirectory.h"
#include "export/FileNames.h"
#include "export/IconExport.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tolvane-export-XXXXXX";
    folder_ = mkdtemp(pattern);
    // mkdtemp creates the folder as 0700; this sets 0755, so other users may list and enter it but
    // not write.
    fs::permissions(folder_, fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
    for (std::size_t i = 0; i < 3; ++i) images_[i] = testing::PatternImage(kIconSizes[i]);
  }
  void TearDown() override {
    // A test may have taken away the owner's write permission, without which an ordinary user
    // cannot delete entries in the folder.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }

  ExportRequest Request(FileFormat format, const fs::path& folder) const {
    ExportRequest request;
    request.character = 0x23F0;
    request.format = format;
    // The request points into the fixture's images, so it must not outlive the test. The order 48,
    // 32, 16 is the one the reports are expected in.
    request.previews = {&images_[0], &images_[1], &images_[2]};
    request.folder = folder.string();
    return request;
  }

  // Exports and records each reported path together with the files that stood
  // at that moment; a failure as "<path>: <reason>".
  std::vector<std::string> Export(FileFormat format, const fs::path& folder, std::string* error = nullptr) {
    // Declared outside the try, so the lines reported before a failure are still returned; a test
    // can then tell how far the export got.
    std::vector<std::string> lines;
    try {
      ExportIcons(Request(format, folder), [&](const std::string& path) {
        lines.push_back(path + " |" + std::to_string(PlacedFiles()));
      });
    } catch (const FileWriteError& e) {
      // Written on failure alone: after a successful export the caller's string is unchanged.
      if (error) *error = e.path() + ": " + std::strerror(e.error());
    }
    return lines;
  }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename());
    // A directory is listed in no particular order; sorting lets the tests compare with fixed
    // lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Files under their own names; the hidden ones are still being written.
  std::size_t PlacedFiles() const {
    std::size_t placed = 0;
    for (const std::string& name : Files()) placed += name[0] != '.';
    return placed;
  }

  std::string Path(const char* name) const { return (folder_ / name).string(); }

  fs::path folder_;
  std::array<Bitmap24, 3> images_;
};

// A file that cannot be opened reads as an empty string.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ExportTest, EachFormatWritesThreeFilesAndReportsThemInOrder) {
  const struct {
    FileFormat format;
    const char* ext;
    std::size_t size48;
    // The 48-pixel sizes add up from the formats: a bitmap is 54 bytes of headers + 48 * 48 * 3 =
    // 6966, an icon 22 + 40 bytes of headers + 48 * 48 * 4 of colour + 48 * 8 of mask = 9662. The
    // 0 for PNG skips the check, as its size depends on compression.
    int filesAtFirstLine;  // bitmap lines come only after all three files
  } cases[] = {{FileFormat::kIcon, "ico", 9662, 1}, {FileFormat::kBitmap, "bmp", 6966, 3}, {FileFormat::kPng, "png", 0, 1}};
  for (const auto& c : cases) {
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    const std::string e = c.ext;
    const std::vector<std::string> lines = Export(c.format, folder_);
    ASSERT_EQ(lines.size(), 3u) << c.ext;
    EXPECT_EQ(lines[0], Path(("23F0_48." + e).c_str()) + " |" + std::to_string(c.filesAtFirstLine));
    // The file count is cut off here; it is compared for the first line alone.
    EXPECT_EQ(lines[1].substr(0, lines[1].find(" |")), Path(("23F0_32." + e).c_str()));
    EXPECT_EQ(lines[2].substr(0, lines[2].find(" |")), Path(("23F0_16." + e).c_str()));
    EXPECT_EQ(Files(), (std::vector<std::string>{"23F0_16." + e, "23F0_32." + e, "23F0_48." + e}));
    if (c.size48) {
      EXPECT_EQ(fs::file_size(folder_ / ("23F0_48." + e)), c.size48);
    }
  }
}

TEST_F(ExportTest, ASecondPressReplacesTheFilesWhole) {
  // The old file is far longer than the new one, so an overwrite that kept the old tail would fail
  // the length check below.
  std::ofstream(Path("23F0_16.png")) << std::string(100000, 'x');
  Export(FileFormat::kPng, folder_);
  const std::string first = Contents(Path("23F0_16.png"));
  EXPECT_EQ(first.substr(1, 3), "PNG");
  EXPECT_LT(first.size(), 1000u);
  EXPECT_EQ(Export(FileFormat::kPng, folder_).size(), 3u);
  EXPECT_EQ(Contents(Path("23F0_16.png")), first);
  EXPECT_EQ(Files().size(), 3u) << "no temporary file is left behind";
}

TEST_F(ExportTest, ASymbolicLinkAtTheTargetIsReplacedNotFollowed) {
  // Writing through the link would change this file's text, which the last check would catch.
  const fs::path elsewhere = folder_ / "elsewhere.txt";
  std::ofstream(elsewhere) << "keep me";
  fs::create_symlink(elsewhere, folder_ / "23F0_48.png");
  Export(FileFormat::kPng, folder_);
  EXPECT_FALSE(fs::is_symlink(folder_ / "23F0_48.png"));
  EXPECT_EQ(Contents(elsewhere), "keep me");
}

TEST_F(ExportTest, FailuresNameTheFileAndStopThePress) {
  const struct {
    const char* blocker;  // a directory standing at this file's name
    FileFormat format;
    // The blocking directory is listed too. With 32 blocked, the PNG for 48 is already placed and
    // reported, hence one line; with 16 blocked, both larger bitmaps are placed but none is
    // reported, as bitmap lines wait for all three.
    std::vector<std::string> files;
    std::size_t lines;
  } cases[] = {
      {"23F0_48.png", FileFormat::kPng, {"23F0_48.png"}, 0},
      {"23F0_32.png", FileFormat::kPng, {"23F0_32.png", "23F0_48.png"}, 1},
      {"23F0_16.bmp", FileFormat::kBitmap, {"23F0_16.bmp", "23F0_32.bmp", "23F0_48.bmp"}, 0},
  };
  for (const auto& c : cases) {
    fs::remove_all(folder_);
    // Creates the test folder again along with the blocker inside it.
    fs::create_directories(folder_ / c.blocker);
    std::string error;
    EXPECT_EQ(Export(c.format, folder_, &error).size(), c.lines) << c.blocker;
    EXPECT_EQ(error, Path(c.blocker) + ": Is a directory");
    EXPECT_EQ(Files(), c.files) << c.blocker;
  }
}

TEST_F(ExportTest, AMissingFolderFailsOnTheFirstFile) {
  std::string error;
  EXPECT_TRUE(Export(FileFormat::kPng, folder_ / "gone", &error).empty());
  EXPECT_EQ(error, (folder_ / "gone" / "23F0_48.png").string() + ": No such file or directory");
  // The missing folder must not be created on the way.
  EXPECT_TRUE(Files().empty());
}

// Runs `body` in a child process; the child's exit status comes back. Used for
// failures the test process itself must not suffer (dropped rights, size limits).
int InChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  // _exit ends the child at once, without running the test program's exit handlers or flushing its
  // copied output buffers a second time.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives 100 plus the signal's number, so signal 11 reads as 111 and
  // cannot pass for the 0 of success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST_F(ExportTest, AReadOnlyFolderFailsOnTheFirstFile) {
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const int status = InChild([&] {
    // Root writes anywhere; drop to an ordinary user as a desktop session runs.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 10;
    // Each failed step has its own code: 10 for the change of user, 11 for a file reported, 12 for
    // another error text.
    std::string error;
    const std::vector<std::string> lines = Export(FileFormat::kPng, folder_, &error);
    if (!lines.empty()) return 11;
    if (error != Path("23F0_48.png") + ": Permission denied") return 12;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Files().empty());
}

TEST_F(ExportTest, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
  // Written before the child sets its limit, so it may be longer than 4000 bytes.
  const std::string old(5000, 'o');
  std::ofstream(Path("23F0_48.ico")) << old;
  const int status = InChild([&] {
    // Files may grow to 4000 bytes at most, so the 9662-byte icon fails mid-write.
    signal(SIGXFSZ, SIG_IGN);
    // With the signal ignored, a write beyond the limit returns an error instead of ending the
    // process. The limit holds in the child alone.
    const rlimit limit{4000, 4000};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    Export(FileFormat::kIcon, folder_, &error);
    return error.find("23F0_48.ico") != std::string::npos ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Contents(Path("23F0_48.ico")), old);
  EXPECT_EQ(Files(), std::vector<std::string>{"23F0_48.ico"}) << "the temporary file is removed";
}

}  // namespace
}  // namespace tolvane
