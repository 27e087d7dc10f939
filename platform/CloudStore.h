#pragma once

#include <sys/types.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/PlistValue.h"

class TimerQueue;

// Told when values written by another device arrive in the cloud store.
class CloudStoreObserver {
 public:
  virtual ~CloudStoreObserver() = default;
  virtual void cloudStoreChangedExternally(const std::vector<std::string>& changedKeys) = 0;
};

// The cloud key-value store: property-list values under string keys, shared
// between devices through one file in a cloud folder. Every program whose
// data folder differs but whose cloud folder is the same acts as another
// device.
//
// A device keeps its own view of the values. setObjectForKey changes the view
// at once; synchronize() re-reads the file, takes every value another device
// wrote (except for keys changed here since the last synchronize, which win),
// and writes the result back atomically. Values another device wrote are
// announced to the observers by checkForExternalChange(), which notices a
// change by the file's modification time; startWatching runs it once a
// second, and the application runs it when it becomes active.
//
// A file that is not a property-list dictionary is never lost: it is moved
// aside ("<file>.corrupt-<date>") and the device keeps its view, which the
// next synchronize writes back. A key that vanishes from the file keeps its
// value (the game never removes cloud keys), so a damaged file cannot wipe
// what a device knows.
//
// Main thread only.
class CloudStore {
 public:
  // The store in that folder; an empty folder makes a store that is not
  // available (nothing is read or written).
  explicit CloudStore(std::string folder);
  ~CloudStore();
  CloudStore(const CloudStore&) = delete;
  CloudStore& operator=(const CloudStore&) = delete;

  // The process-wide store, in the folder of the configuration entry
  // "cloud_dir" (default: defaultFolder()), made on first use.
  static CloudStore& shared();
  // Drops the process-wide store; the next use makes a new one.
  static void resetShared();
  // $XDG_DATA_HOME/gulpo-cloud, or ~/.local/share/gulpo-cloud.
  static std::string defaultFolder();

  bool isAvailable() const { return !folder_.empty(); }
  // The shared file ("" when not available).
  std::string path() const;

  // The value in this device's view, or a None value.
  PlistValue objectForKey(const std::string& key) const;
  // Sets a value in this device's view; a None value is ignored.
  void setObjectForKey(const PlistValue& value, const std::string& key);
  PlistValue::Dictionary dictionaryRepresentation() const { return values_; }

  // Exchanges values with the file now; true when the file holds this
  // device's changes afterwards.
  bool synchronize();

  // Announces the values other devices wrote since the last announcement;
  // true when there were any.
  bool checkForExternalChange();

  // The observer is not owned; it removes itself before it goes away.
  void addObserver(CloudStoreObserver* observer);
  void removeObserver(CloudStoreObserver* observer);

  // Runs checkForExternalChange once a second on the queue (not owned) until
  // stopWatching or the store goes away.
  void startWatching(TimerQueue& queue);
  void stopWatching();

 private:
  // What identifies one version of the file: a rename makes a new inode,
  // so two writes within one timestamp tick still differ.
  struct FileStamp {
    bool exists = false;
    ino_t inode = 0;
    long long modifiedNs = 0;
    off_t size = 0;
    bool operator==(const FileStamp&) const = default;
  };

  FileStamp stampNow() const;
  // Reads the file and takes in what other devices wrote; false when the
  // file is missing or was unreadable (then moved aside).
  bool absorbFile();
  void scheduleCheck();

  const std::string folder_;
  PlistValue::Dictionary values_;
  std::set<std::string> changedHere_;
  std::set<std::string> unannounced_;
  FileStamp knownStamp_;
  std::vector<CloudStoreObserver*> observers_;
  TimerQueue* watchQueue_ = nullptr;
};
