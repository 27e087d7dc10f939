#pragma once

#include <optional>
#include <string>

#include "platform/PlistValue.h"
#include "tillerkit/base/Object.h"

// The player's progress as it travels through the cloud under
// "GAME_PROGRESS": for every box and level the score, stars, unlock state,
// blue star and hint-used mark; the drawings found; the application version;
// the two tutorial flags. Attempts and wins stay on the device.
//
// A save may come from another device or a damaged file, so its readers
// answer nothing for an entry that is absent, of the wrong type or outside
// what the game can produce (stars and unlock states 0 to 3, drawings 0 or 1,
// scores 0 to the highest a level can give).
class CloudProgressSave : public Object {
public:
  static constexpr const char* CLOUD_KEY = "GAME_PROGRESS";
  static constexpr const char* USER_PREFS_SAVED = "USER_PREFS_SAVED";

  CloudProgressSave() = default;
  explicit CloudProgressSave(PlistValue::Dictionary values) : values_(std::move(values)) {}

  const PlistValue::Dictionary& dictionary() const { return values_; }

  std::optional<int> score(int pack, int level) const;
  std::optional<int> stars(int pack, int level) const;
  std::optional<int> unlocked(int pack, int level) const;
  std::optional<bool> blueStar(int pack, int level) const;
  std::optional<bool> hintUsed(int pack, int level) const;
  std::optional<int> drawing(int drawing) const;
  // A boolean entry such as a tutorial flag.
  std::optional<bool> flag(const std::string& key) const;
  std::optional<std::string> appVersion() const;

  void setValue(const std::string& key, const PlistValue& value) { values_[key] = value; }

  // The save that results from the local one and the cloud's: the better of
  // each score with its stars, unlock states favouring 1, any blue star or
  // hint mark, any drawing, the local version, either tutorial flag.
  static Ref<CloudProgressSave> merge(const CloudProgressSave& local,
                                      const CloudProgressSave& cloud);

private:
  std::optional<int> checkedInt(const std::string& key, int low, int high) const;

  PlistValue::Dictionary values_;
};
