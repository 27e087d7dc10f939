/*
 * Makes the folder, opens its lock file, takes the lock without waiting and only then clears out
 * leftover files. Each failure returns null with the reason in error; success hands the open
 * descriptor to the object, which keeps the lock by keeping it open.
 */
#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::string& folder,
                                                        std::string& error) {
  if (!Paths::makeDirs(folder)) {
    // Saved before stat(), which may overwrite errno.
    const int why = errno;
    struct stat st;
    error = "the data folder " + folder +
            (::stat(folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)
                 ? std::string(" is not a folder")
                 : " cannot be made (" + std::string(std::strerror(why)) + ")");
    return nullptr;
  }
  // Opening for writing also proves the folder can be written.
  const std::string path = folder + "/instance.lock";
  // O_NOFOLLOW refuses a symbolic link in place of the lock file, and O_CLOEXEC keeps the
  // descriptor, and the lock with it, out of programs started by exec.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = "the data folder " + folder + " cannot be written (" + std::strerror(errno) + ")";
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    ::close(fd);
    error = why == EWOULDBLOCK
                ? "the data folder " + folder + " is in use by another gulpo"
                : "the data folder " + folder + " cannot be locked (" + std::strerror(why) + ")";
    return nullptr;
  }
  // Held now: no other program writes here, so a temporary file is what a
  // save cut short by a kill left behind.
  if (const int removed = AtomicFile::removeLeftovers(folder); removed > 0) {
    Log::info("removed " + std::to_string(removed) +
              " temporary files of saves that were cut short");
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

// Closing the descriptor releases the lock; the lock file itself stays in the folder.
DataFolderLock::~DataFolderLock() { ::close(fd_); }
