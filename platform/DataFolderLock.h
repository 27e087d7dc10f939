#pragma once

#include <memory>
#include <string>

// Holds the data folder for one program at a time: an exclusive lock (flock)
// on "instance.lock" inside it, kept until this object goes (or the process
// ends). A second program on the same folder would save over the first one's
// progress; it finds the folder held instead. Once held, the temporary files
// of saves cut short in an earlier run are removed.
class DataFolderLock {
public:
  // Creates the folder when missing and takes its lock. Nothing, with `error`
  // one line saying why, when the folder cannot be made or written, or
  // another program holds it.
  static std::unique_ptr<DataFolderLock> acquire(const std::string& folder, std::string& error);
  ~DataFolderLock();

  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
  explicit DataFolderLock(int fd) : fd_(fd) {}

  int fd_;
};
