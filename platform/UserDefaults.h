#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/PlistValue.h"

// The per-application key-value store of property-list values behind the
// preferences: one XML property-list file, read once when the store is made
// and written atomically (mode 0600) by synchronize().
//
// Each successful save also writes the same bytes to the last good copy
// ("<file>.last-good"). A file that cannot be parsed never stops the program
// and is never silently lost: it is moved aside ("<file>.corrupt-<date>"),
// loadProblem() says what happened, and the store starts from the last good
// copy (or empty without one), said in the log. A file that exists but
// cannot be read (permissions, an I/O error, not a regular file), or is
// corrupt and cannot be moved aside, is never written over: the store starts
// empty, canSave() is false and every synchronize() fails; the program should
// say so and stop. A save that fails (a full disk) keeps the changes, which
// the next synchronize() writes. Safe to use from any thread.
class UserDefaults {
 public:
  explicit UserDefaults(std::string path);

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

  const std::string& path() const { return path_; }
  // The copy of the last successful save.
  std::string lastGoodPath() const;
  // What went wrong reading the file at start ("" when it was fine or absent).
  std::string loadProblem() const;
  // False when the file could not be read nor moved aside (see above).
  bool canSave() const;

private:
  void load();

  const std::string path_;
  mutable std::mutex mutex_;
  PlistValue::Dictionary values_;
  bool dirty_ = false;
  bool canSave_ = true;
  std::string loadProblem_;
};
