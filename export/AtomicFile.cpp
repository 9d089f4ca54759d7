#include "export/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {
namespace {

constexpr mode_t kFileMode = 0644;  // narrowed further by the umask

[[noreturn]] void Fail(const std::string& path, int error) {
  throw FileWriteError("ファイル " + path + " を作成できません。" + std::strerror(error));
}

// Owns the temporary file until it has been renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) : name_(target + ".XXXXXX") {
    std::vector<char> pattern(name_.begin(), name_.end());
    pattern.push_back('\0');
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) return;
    name_.assign(pattern.data());
    fchmod(fd_, kFileMode & ~currentUmask());
  }
  ~TemporaryFile() {
    if (fd_ >= 0) close(fd_);
    if (!committed_ && fd_ >= 0) unlink(name_.c_str());
  }

  bool valid() const { return fd_ >= 0; }

  // Writes everything, flushes it to disk and closes; false with errno set on failure.
  bool writeAndSync(const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      done += std::size_t(n);
    }
    if (fsync(fd_) != 0) return false;
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) {
      unlink(name_.c_str());
      return false;
    }
    return true;
  }

  bool renameTo(const std::string& target) {
    if (::rename(name_.c_str(), target.c_str()) != 0) {
      const int error = errno;
      unlink(name_.c_str());
      errno = error;
      return false;
    }
    committed_ = true;
    return true;
  }

 private:
  static mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
  }

  std::string name_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace

void WriteFileAtomically(const std::string& path, const Bytes& bytes) {
  // rename() would replace an empty directory silently and fail on a full one
  // with a confusing reason; say plainly that a folder stands in the way.
  struct stat existing;
  if (lstat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) Fail(path, EISDIR);

  TemporaryFile temporary(path);
  if (!temporary.valid()) Fail(path, errno);
  if (!temporary.writeAndSync(bytes)) Fail(path, errno);
  if (!temporary.renameTo(path)) Fail(path, errno);
}

}  // namespace tolvane
