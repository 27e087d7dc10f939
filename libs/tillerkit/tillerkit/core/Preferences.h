#pragma once

#include <string>

#include "platform/PlistValue.h"
#include "tillerkit/base/Object.h"

class UserDefaults;

// The persistent key-value store behind every saved setting and all saved
// progress. Writes are visible to later reads at once and reach the disk on
// savePreferences(), or soon after sharedSavePreferencesInBackground(). A key
// never written reads as 0, 0.0, false or a None value. The game derives its
// own preferences from this class.
//
// The static shared… operations act directly on the process-wide store, so
// they bypass any override of the instance operations.
class Preferences : public Object {
public:
  // Binds to the process-wide store; a preferences file that could not be
  // read at start is reported here.
  Preferences();
  ~Preferences() override;

  virtual void setIntForKey(int value, const std::string& key);
  virtual void setFloatForKey(float value, const std::string& key);
  virtual void setDoubleForKey(double value, const std::string& key);
  virtual void setBooleanForKey(bool value, const std::string& key);
  virtual void setStringForKey(const std::string& value, const std::string& key);
  virtual void setObjectForKey(const PlistValue& value, const std::string& key);

  // The stored integer truncated to 32 bits.
  virtual int getIntForKey(const std::string& key);
  virtual float getFloatForKey(const std::string& key);
  virtual double getDoubleForKey(const std::string& key);
  virtual bool getBooleanForKey(const std::string& key);
  // Both answer the stored value unchanged (a number stays a number).
  virtual PlistValue getStringForKey(const std::string& key);
  virtual PlistValue getObjectForKey(const std::string& key);

  virtual void savePreferences();
  // The next save may hold less progress than the store's last good copy
  // and replaces it all the same: the progress was reset on purpose.
  void acceptProgressLoss();

  static void sharedSetIntForKey(int value, const std::string& key);
  static void sharedSetFloatForKey(float value, const std::string& key);
  static void sharedSetDoubleForKey(double value, const std::string& key);
  static void sharedSetBooleanForKey(bool value, const std::string& key);
  static void sharedSetStringForKey(const std::string& value, const std::string& key);
  // The longest text from a server (an id, a hash, a ticket) that is kept:
  // every save writes the whole file.
  static constexpr size_t kMaxServerTextLength = 256;
  // Keeps a text a server sent; a longer one than kMaxServerTextLength is
  // not kept (false, with a warning).
  static bool sharedSetServerStringForKey(const std::string& value, const std::string& key);
  static void sharedSetObjectForKey(const PlistValue& value, const std::string& key);
  static int sharedGetIntForKey(const std::string& key);
  static float sharedGetFloatForKey(const std::string& key);
  static double sharedGetDoubleForKey(const std::string& key);
  static bool sharedGetBooleanForKey(const std::string& key);
  static PlistValue sharedGetStringForKey(const std::string& key);
  static PlistValue sharedGetObjectForKey(const std::string& key);
  static void sharedSavePreferences();
  // Saves on the store's own thread, so that the frame does not wait for
  // the disk; the next sharedSavePreferences() and the program's normal end
  // wait for it. For values whose loss to a crash right after costs the
  // player nothing (a flag set again, a question asked again), never for
  // progress.
  static void sharedSavePreferencesInBackground();
  // Adds 1 to the integer under the key, without saving.
  static void incIntForKey(const std::string& key);

protected:
  UserDefaults* prefs;
};
