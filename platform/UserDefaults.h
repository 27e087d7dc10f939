#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/PlistValue.h"

// The per-application key-value store of property-list values behind the
// preferences: one XML property-list file, read once when the store is made
// and written atomically (mode 0600) by synchronize().
//
// Each successful save also writes the same bytes to the last good copy
// ("<file>.last-good"). When the file is missing, or cannot be parsed, the
// store starts from the last good copy, said in the log and in loadProblem().
// A file that cannot be parsed never stops the program and is never silently
// lost: it is kept aside ("<file>.corrupt-<date>") and the values of the last
// good copy replace it at once, so that no moment leaves the folder without
// the progress (without a good copy the file is moved aside and the store
// starts empty). A file that exists but cannot be read (permissions, an I/O
// error, not a regular file), or is corrupt and cannot be kept aside, is never
// written over: the store starts empty, canSave() is false and every
// synchronize() fails; the program should say so and stop. A save that fails
// (a full disk) keeps the changes, which the next synchronize() writes.
//
// The last good copy is only replaced by a save that keeps the progress it
// holds, as the check given to setProgressCheck() judges (without one, every
// save replaces it), unless acceptProgressLoss() was called before that save.
// A save the check refuses still writes the file itself. Safe to use from any
// thread.
//
// saveInBackground() writes the same way on a thread of the store's own, so
// that a frame never waits for the disk: the values are copied when it is
// called, saves asked for while one is written become one, and neither
// synchronize() nor the store's destruction returns before every save asked
// for is on disk (or has failed, the changes kept for the next save).
class UserDefaults {
 public:
  explicit UserDefaults(std::string path);
  // Writes what saveInBackground() was asked to write, then stops its thread.
  ~UserDefaults();
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  // The process-wide store: "preferences.plist" in the data folder, made on
  // first use.
  static UserDefaults& standardUserDefaults();
  // Drops the process-wide store so the next use reads the file again (from
  // the data folder in force then). Unsaved changes are lost.
  static void resetStandardUserDefaults();

  // The stored value, or a None value when the key was never written.
  PlistValue objectForKey(const std::string& key) const;
  void setObjectForKey(const PlistValue& value, const std::string& key);
  void removeObjectForKey(const std::string& key);
  PlistValue::Dictionary dictionaryRepresentation() const;

  // Writes the changes to disk now; true when the file is up to date.
  bool synchronize();
  // Writes the changes to disk soon, off the calling thread; returns at once.
  void saveInBackground();

  const std::string& path() const { return path_; }
  // The copy of the last successful save.
  std::string lastGoodPath() const;
  // What went wrong reading the file at start ("" when it was fine or absent).
  std::string loadProblem() const;
  // False when the file could not be read nor kept aside (see above).
  bool canSave() const;

  // Whether values that are to replace the last good copy keep the progress
  // that the copy holds. Called on the thread that writes.
  using ProgressCheck = bool (*)(const PlistValue::Dictionary& copy,
                                 const PlistValue::Dictionary& save);
  void setProgressCheck(ProgressCheck check);
  // The next save replaces the last good copy whatever it lost (the player
  // reset the progress on purpose); call it once the values are changed.
  void acceptProgressLoss();

private:
  // The values as they were when a save was asked for, and how many changes
  // they hold.
  struct Snapshot {
    PlistValue::Dictionary values;
    std::uint64_t changes = 0;
  };

  void load();
  // A file that cannot be parsed: kept aside, and replaced by the last good
  // copy when there is one.
  void recoverFromDamagedFile(const std::string& error, const std::string& copyBytes,
                              const std::string& copyError);
  // Writes the file and its last good copy; called with writeMutex_ held.
  bool write(const Snapshot& snapshot);
  // Whether the save may replace the last good copy; called with
  // writeMutex_ held.
  bool mayReplaceLastGood(const Snapshot& snapshot);
  void writeInBackground();

  const std::string path_;
  // Held for each write of the file, and taken before mutex_: writes from
  // the two threads never overlap, and the newer values are written last.
  std::mutex writeMutex_;
  mutable std::mutex mutex_;
  PlistValue::Dictionary values_;
  // Changes made since the store was read, and how many of them the file
  // holds: the store is dirty while they differ.
  std::uint64_t changes_ = 0;
  std::uint64_t savedChanges_ = 0;
  bool canSave_ = true;
  std::string loadProblem_;
  ProgressCheck progressCheck_ = nullptr;
  // A save of this many changes or more may lose progress: set by
  // acceptProgressLoss(), cleared when such a save replaced the copy.
  std::optional<std::uint64_t> lossAcceptedFrom_;
  // The last good copy's values as they are on disk, when it is a good
  // copy; used with writeMutex_ held (or while the store is made).
  std::optional<PlistValue::Dictionary> lastGood_;
  bool keptCopyLogged_ = false;
  // The save waiting for the writer thread, the thread and its wake-up.
  std::optional<Snapshot> pending_;
  bool stopping_ = false;
  std::condition_variable pendingChanged_;
  std::thread writer_;
};
