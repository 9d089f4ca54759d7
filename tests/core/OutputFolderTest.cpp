// Where the files go, worked out from an environment given as data: the
// Pictures rule, the folders that may be created, and the failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "export/OutputFolder.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

// Builds a real folder tree for each test and hands it to the code under test as a
// FolderEnvironment, so the expected paths can be built from root_ and home_.
class OutputFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array rather than a literal, because mkdtemp replaces the X's in place with the
    // unique name.
    char pattern[] = "/tmp/tolvane-folder-XXXXXX";
    root_ = mkdtemp(pattern);
    home_ = root_ / "home";
    fs::create_directories(home_ / ".config");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Writes entry verbatim, so a case supplies its own quotes. The stream is a temporary that
  // closes at the end of the statement, so the file is complete before anything reads it.
  void UserDirs(const std::string& entry) {
    std::ofstream(home_ / ".config" / "user-dirs.dirs") << "# a comment\nXDG_PICTURES_DIR=" << entry << "\n";
  }
  FolderEnvironment Environment() const {
    FolderEnvironment environment;
    environment.home = home_.string();
    environment.currentFolder = root_.string();
    return environment;
  }

  fs::path root_;
  fs::path home_;
};

TEST_F(OutputFolderTest, ThePicturesRule) {
  const std::string home = home_.string();
  const struct {
    const char* entry;  // nullptr: no user-dirs.dirs
    std::string path;
    // The folder that must already exist for the path to be created. It is the home when the entry
    // lies below it, otherwise the pictures folder itself: /srv/pics anchors at /srv/pics, and
    // "$HOME/.." counts as outside the home.
    std::string anchor;
  } cases[] = {
      {nullptr, home + "/Pictures/Tolvane", home},
      {"\"$HOME/Bilder\"", home + "/Bilder/Tolvane", home},
      {"\"$HOME/./Bilder//\"", home + "/Bilder/Tolvane", home},
      {"\"/srv/pics\"", "/srv/pics/Tolvane", "/srv/pics"},
      {"\"$HOME/../elsewhere\"", home + "/../elsewhere/Tolvane", home + "/../elsewhere"},
      {"\"Pictures2\"", home + "/Pictures/Tolvane", home},       // relative: ignored
      {"\"$HOMEWORK/x\"", home + "/Pictures/Tolvane", home},     // not $HOME
      {"\"/with \\\"quote\"", "/with \"quote/Tolvane", "/with \"quote"},
      {"unquoted", home + "/Pictures/Tolvane", home},
  };
  for (const auto& c : cases) {
    // Clears the previous case's file, so that the nullptr case really has none. Removing a file
    // that isn't there is no error.
    fs::remove(home_ / ".config" / "user-dirs.dirs");
    if (c.entry) UserDirs(c.entry);
    const OutputFolder folder = DefaultOutputFolder(Environment());
    EXPECT_EQ(folder.path, c.path) << (c.entry ? c.entry : "none");
    EXPECT_EQ(folder.anchor, c.anchor) << (c.entry ? c.entry : "none");
  }
}

TEST_F(OutputFolderTest, ARelativeConfigHomeIsIgnored) {
  fs::create_directories(root_ / "conf");
  std::ofstream(root_ / "conf" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/from/config\"\n";
  FolderEnvironment environment = Environment();
  environment.configHome = (root_ / "conf").string();
  EXPECT_EQ(DefaultOutputFolder(environment).path, "/from/config/Tolvane");
  // Taken from currentFolder, "conf" would name the very folder that was just read, so getting
  // Pictures back shows that the relative value is rejected, not resolved.
  environment.configHome = "conf";
  EXPECT_EQ(DefaultOutputFolder(environment).path, home_.string() + "/Pictures/Tolvane");
}

TEST_F(OutputFolderTest, FailuresSayWhichKind) {
  FolderEnvironment noHome;
  FolderEnvironment goneHome = Environment();
  goneHome.home = (root_ / "gone").string();
  FolderEnvironment relativeHome = Environment();
  // A folder of this name exists below currentFolder, so the failure has to come from the path
  // being relative, not from a missing folder.
  relativeHome.home = "home";
  FolderEnvironment fileHome = Environment();
  fileHome.home = (root_ / "file").string();
  std::ofstream(*fileHome.home) << "not a folder";
  FolderEnvironment underAFile = Environment();
  // Looking up a path through a regular file gives ENOTDIR, not ENOENT, and must still count as a
  // missing home.
  underAFile.home = *fileHome.home + "/home";
  FolderEnvironment longHome = Environment();
  longHome.home = home_.string();
  while (longHome.home->size() <= 4096) *longHome.home += "/.";  // names the home, but too long a path
  FolderEnvironment noCurrent = Environment();
  noCurrent.currentFolder.clear();
  const struct {
    // Held as a callable so that the exception is thrown inside the loop's try block, not while
    // the table is built.
    std::function<void()> attempt;
    FailureKind kind;
  } cases[] = {
      {[&] { DefaultOutputFolder(noHome); }, FailureKind::kNoHome},
      {[&] { DefaultOutputFolder(goneHome); }, FailureKind::kHomeMissing},
      {[&] { DefaultOutputFolder(underAFile); }, FailureKind::kHomeMissing},
      {[&] { DefaultOutputFolder(relativeHome); }, FailureKind::kHomeRelative},
      {[&] { DefaultOutputFolder(fileHome); }, FailureKind::kHomeNotFolder},
      {[&] { DefaultOutputFolder(longHome); }, FailureKind::kHomeUnusable},
      {[&] { ChosenOutputFolder("relative", noCurrent); }, FailureKind::kNoCurrentFolder},
      {[&] { CreateOutputFolder({"/nonexistent-mount/pics/Tolvane", "/nonexistent-mount/pics"}); },
       FailureKind::kAnchorMissing},
  };
  for (const auto& c : cases) {
    try {
      c.attempt();
      // Records the failure without leaving the test, so the remaining kinds are still tried.
      ADD_FAILURE() << "no failure for kind " << int(c.kind);
    } catch (const OutputFolderError& error) {
      EXPECT_EQ(error.kind(), c.kind) << error.what();
    }
  }
}

TEST_F(OutputFolderTest, ChosenFoldersAreTidiedAndCreatedBelowWhatExists) {
  const OutputFolder folder = ChosenOutputFolder("a/./b//c/", Environment());
  EXPECT_EQ(folder.path, (root_ / "a/b/c").string());
  EXPECT_EQ(folder.anchor, root_.string());
  CreateOutputFolder(folder);
  EXPECT_TRUE(fs::is_directory(root_ / "a/b/c"));
  std::ofstream(root_ / "file") << "x";
  try {
    // Here a regular file stands where a parent folder is needed. The error must name that file,
    // the component that blocked creation, and not the full path ending in sub.
    CreateOutputFolder(ChosenOutputFolder("file/sub", Environment()));
    ADD_FAILURE();
  } catch (const OutputFolderError& error) {
    EXPECT_EQ(error.kind(), FailureKind::kCreateFolder);
    EXPECT_EQ(error.error(), ENOTDIR);
    EXPECT_EQ(error.path(), (root_ / "file").string());
  }
}

}  // namespace
}  // namespace tolvane
