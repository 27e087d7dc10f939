#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace AtomicFile {

namespace {

std::string lastError(const std::string& what) { return what + ": " + std::strerror(errno); }

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable.
void syncFolder(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Whether `path` is a regular file of exactly these bytes and this mode.
bool holds(const std::string& path, const std::string& bytes, mode_t mode) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 07777) != mode ||
      st.st_size != static_cast<off_t>(bytes.size())) {
    return false;
  }
  const std::optional<std::string> held = read(path);
  return held && *held == bytes;
}

// "<path>.<tag>-<local date and time>", plus a counter when that is taken.
std::string asideName(const std::string& path, const std::string& tag) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path + "." + tag + "-" + stamp;
  std::string target = base;
  for (int i = 1; exists(target); ++i) {
    target = base + "-" + std::to_string(i);
  }
  return target;
}

}  // namespace

constexpr const char* kTemporaryInfix = ".tmp-";
constexpr size_t kTemporarySuffixLength = 6;  // mkostemp's "XXXXXX"

bool write(const std::string& path, const std::string& bytes, mode_t mode, std::string* error) {
  // Nothing to write: each write waits for the disk (tens of ms on some),
  // and the same state is saved again often (a schedule, at every launch).
  if (holds(path, bytes, mode)) {
    return true;
  }
  // A name of its own: two writers of one file never share a temporary file.
  std::string tmp = path + kTemporaryInfix + std::string(kTemporarySuffixLength, 'X');
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = lastError("cannot create a temporary file beside " + path);
    return false;
  }
  // The mode given to open() is reduced by the umask; the file must have
  // exactly the mode asked for (0600 for personal data).
  bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
  std::string why = ok ? "" : lastError("cannot write " + tmp);
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = lastError("cannot close " + tmp);
  }
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    why = lastError("cannot replace " + path);
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    if (error) *error = why;
    return false;
  }
  syncFolder(path);
  return true;
}

std::optional<std::string> read(const std::string& path, std::string* error) {
  if (error) error->clear();
  // Without blocking: a FIFO's open waits for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (error && errno != ENOENT) *error = lastError("cannot open " + path);
    return std::nullopt;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (error) *error = path + " is not a regular file";
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (error) *error = lastError("cannot read " + path);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

std::string moveAside(const std::string& path, const std::string& tag) {
  const std::string target = asideName(path, tag);
  return ::rename(path.c_str(), target.c_str()) == 0 ? target : std::string();
}

std::string keepAside(const std::string& path, const std::string& tag) {
  const std::string target = asideName(path, tag);
  if (::link(path.c_str(), target.c_str()) != 0) return std::string();
  syncFolder(target);
  return target;
}

bool isTemporaryName(const std::string& fileName) {
  const size_t infix = std::strlen(kTemporaryInfix);
  if (fileName.size() <= infix + kTemporarySuffixLength) return false;
  const size_t suffix = fileName.size() - kTemporarySuffixLength;
  return fileName.compare(suffix - infix, infix, kTemporaryInfix) == 0 &&
         std::all_of(fileName.begin() + static_cast<std::ptrdiff_t>(suffix), fileName.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; });
}

int removeLeftovers(const std::string& folder) {
  namespace fs = std::filesystem;
  int removed = 0;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    // The program's own subfolders (caches...) lie one level down.
    if (it.depth() >= 1) it.disable_recursion_pending();
    if (it->is_regular_file(error) && !it->is_symlink(error) &&
        isTemporaryName(it->path().filename().string()) && fs::remove(it->path(), error)) {
      ++removed;
    }
  }
  return removed;
}

}  // namespace AtomicFile
