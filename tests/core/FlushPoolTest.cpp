#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "export/FlushPool.h"

namespace tolvane {
namespace {

// Real files in a scratch folder, and descriptors fsync() refuses: each
// flush must report its own file's answer in its own place, whichever
// thread took it, and a pool must serve flush after flush.
class FlushPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tolvane-flush-XXXXXX";
    folder_ = mkdtemp(pattern);
    ASSERT_EQ(pipe(pipe_), 0);
  }
  void TearDown() override {
    for (int fd : opened_) close(fd);
    close(pipe_[0]);
    close(pipe_[1]);
    std::filesystem::remove_all(folder_);
  }

  int File() {
    const std::string path = folder_ + "/" + std::to_string(opened_.size());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, "data", 4), 4);
    opened_.push_back(fd);
    return fd;
  }

  std::string folder_;
  std::vector<int> opened_;
  int pipe_[2] = {-1, -1};
};

TEST_F(FlushPoolTest, EachFileGetsItsOwnAnswerInItsPlace) {
  const int closed = -1;
  struct Case {
    const char* what;
    unsigned threads;
    std::vector<int> expected;  // per file: 0, or the errno a kind of descriptor gives
  };
  const Case cases[] = {
      {"one file, no pool threads started", 4, {0}},
      {"caller alone", 0, {0, EINVAL, 0, EBADF, 0}},
      {"a failure first and last", 3, {EBADF, 0, 0, 0, EINVAL}},
      {"more files than threads", 7, std::vector<int>(300, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> files;
    for (int error : c.expected) files.push_back(error == EINVAL ? pipe_[1] : error == EBADF ? closed : File());
    FlushPool pool(c.threads);
    EXPECT_EQ(pool.FlushAll(files), c.expected);
    EXPECT_EQ(pool.FlushAll(files), c.expected) << "the second flush of the same pool";
    // Together: by one syncfs() where the scratch folder's file system and
    // the system's unwritten data allow, file by file where nothing may be
    // left unwritten; the same answers either way.
    EXPECT_EQ(pool.FlushTogether(files), c.expected);
    EXPECT_EQ(pool.FlushTogether(files, 0), c.expected) << "file by file";
  }
}

}  // namespace
}  // namespace tolvane
