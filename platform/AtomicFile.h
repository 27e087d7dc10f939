#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// Whole-file reads and crash-safe writes.
namespace AtomicFile {

// Writes the bytes to a new temporary file beside `path` ("<path>.tmp-" and
// six characters of its own) with the given mode, flushes them to disk, then
// renames it over `path`: a reader sees the old file or the new one, never a
// part. On failure the old file is untouched, the temporary file is gone and
// `error` says why. A file that already holds these bytes with this mode is
// left as it is.
bool write(const std::string& path, const std::string& bytes, mode_t mode,
           std::string* error = nullptr);

// The whole file, or nothing when it cannot be read (`error` says why;
// a missing file leaves `error` empty). Only a regular file is read (after
// symbolic links), and opening never blocks: a FIFO, a folder or a device
// cannot be read.
std::optional<std::string> read(const std::string& path, std::string* error = nullptr);

// Renames `path` to "<path>.<tag>-<local date and time>" (plus a counter when
// that name is taken) and returns the new name, or "" on failure.
std::string moveAside(const std::string& path, const std::string& tag);

// Gives the file that second name (a hard link, which needs no room on the
// disk) and returns it, or "" on failure (errno says why), leaving the file
// at `path` too: a write() to `path` then replaces it there while the second
// name keeps it.
std::string keepAside(const std::string& path, const std::string& tag);

// Whether a file name is one of write()'s temporary files ("<name>.tmp-" and
// six letters or digits).
bool isTemporaryName(const std::string& fileName);

// Deletes the temporary files that writes cut short (by a kill or a crash)
// left in the folder and in its subfolders, not deeper (symbolic links are
// not followed); answers how many. Only for a folder no one else writes into
// at the time.
int removeLeftovers(const std::string& folder);

}  // namespace AtomicFile
