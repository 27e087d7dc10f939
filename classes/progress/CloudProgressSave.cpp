/*
 * Reads progress entries with type and range checks and merges two saves into a new one. Readers
 * give an empty optional for an unusable entry, the merge helpers let the other side win in that
 * case, and put leaves a key out when neither side has a value. The result starts empty, so
 * entries that merge does not handle are not carried over. Neither input is changed.
 */
#include "classes/progress/CloudProgressSave.h"

#include "classes/progress/KVBPreferences.h"
#include "classes/progress/KVBPreferencesKeys.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

using LevelProgressKeys::key;

constexpr int kMaxStars = 3;
constexpr int kMaxUnlockState = 3;

// Score and stars of one level, which travel together.
struct Result {
  // The two are chosen as a pair, so a merge cannot combine the score of one play with the stars
  // of another.
  int score;
  int stars;
};

// A side's result; a side that has stars but no score counts as score 0. A
// side whose score or stars are unusable has no result.
std::optional<Result> resultOf(const CloudProgressSave& save, int pack, int level) {
  const auto& values = save.dictionary();
  std::optional<int> score = save.score(pack, level);
  std::optional<int> stars = save.stars(pack, level);
  // Presence is looked up separately because the readers answer nothing both for a missing entry
  // and for a bad one, and the two are treated differently here.
  const bool hasScore = values.count(key(LevelProgressKeys::SCORE, pack, level)) != 0;
  const bool hasStars = values.count(key(LevelProgressKeys::STARS, pack, level)) != 0;
  // Stars 2 without a score gives {0, 2}, but a valid score beside stars 7 gives no result: one
  // bad entry discredits the whole side.
  if ((hasScore && !score) || (hasStars && !stars) || (!hasScore && !hasStars)) return std::nullopt;
  return Result{score.value_or(0), stars.value_or(0)};
}

// The score decides first: 4000 with 3 stars locally against 5000 with 2 in the cloud yields 5000
// with 2. Stars matter only for equal scores, and a full tie keeps the local pair.
std::optional<Result> betterResult(std::optional<Result> local, std::optional<Result> cloud) {
  if (!cloud) return local;
  if (!local) return cloud;
  if (cloud->score != local->score) return cloud->score > local->score ? cloud : local;
  return cloud->stars > local->stars ? cloud : local;
}

// State 1 beats everything, even a higher number: 3 and 1 give 1, while 2 and 3 give 3. An empty
// side compares unequal to 1 and so falls through to the checks below.
std::optional<int> mergedUnlockState(std::optional<int> local, std::optional<int> cloud) {
  if (local == 1 || cloud == 1) return 1;
  if (!local) return cloud;
  if (!cloud) return local;
  return *cloud > *local ? cloud : local;
}

std::optional<bool> eitherSet(std::optional<bool> local, std::optional<bool> cloud) {
  // Two absent marks stay absent instead of becoming false, so no entry is made up for them.
  if (!local && !cloud) return std::nullopt;
  return local.value_or(false) || cloud.value_or(false);
}

// An absent side yields the other, and two absent ones yield nothing.
std::optional<int> higher(std::optional<int> local, std::optional<int> cloud) {
  if (!local) return cloud;
  return cloud && *cloud > *local ? cloud : local;
}

template <class T>
void put(CloudProgressSave& save, const std::string& k, std::optional<T> value) {
  // Skipping an empty value keeps the key out of the save, so applying that save later leaves the
  // preference as it was.
  if (value) save.setValue(k, PlistValue(*value));
}

void mergeLevel(CloudProgressSave& out, const CloudProgressSave& local,
                const CloudProgressSave& cloud, int pack, int level) {
  const std::optional<Result> r =
      betterResult(resultOf(local, pack, level), resultOf(cloud, pack, level));
  // Both keys are written or neither, which keeps score and stars together. A side that had stars
  // alone thus comes out with an explicit score of 0.
  if (r) {
    out.setValue(key(LevelProgressKeys::SCORE, pack, level), PlistValue(r->score));
    out.setValue(key(LevelProgressKeys::STARS, pack, level), PlistValue(r->stars));
  }
  put(out, key(LevelProgressKeys::UNLOCKED, pack, level),
      mergedUnlockState(local.unlocked(pack, level), cloud.unlocked(pack, level)));
  put(out, key(LevelProgressKeys::BLUE_STAR, pack, level),
      eitherSet(local.blueStar(pack, level), cloud.blueStar(pack, level)));
  put(out, key(LevelProgressKeys::HINT_USED, pack, level),
      eitherSet(local.hintUsed(pack, level), cloud.hintUsed(pack, level)));
}

}  // namespace

// Both bounds are inclusive. The comparison is made on the 64-bit value, before narrowing could
// turn an out-of-range number into a plausible one.
std::optional<int> CloudProgressSave::checkedInt(const std::string& k, int low, int high) const {
  auto it = values_.find(k);
  if (it == values_.end() || it->second.type() != PlistValue::Type::Integer) return std::nullopt;
  const int64_t v = it->second.asInteger();
  if (v < low || v > high) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<bool> CloudProgressSave::flag(const std::string& k) const {
  auto it = values_.find(k);
  // The type must match exactly: an integer 1 does not count as a set flag.
  if (it == values_.end() || it->second.type() != PlistValue::Type::Boolean) return std::nullopt;
  return it->second.asBoolean();
}

std::optional<int> CloudProgressSave::score(int pack, int level) const {
  return checkedInt(key(LevelProgressKeys::SCORE, pack, level), 0, KVBPreferences::MAX_LEVEL_SCORE);
}

std::optional<int> CloudProgressSave::stars(int pack, int level) const {
  return checkedInt(key(LevelProgressKeys::STARS, pack, level), 0, kMaxStars);
}

std::optional<int> CloudProgressSave::unlocked(int pack, int level) const {
  return checkedInt(key(LevelProgressKeys::UNLOCKED, pack, level), 0, kMaxUnlockState);
}

std::optional<bool> CloudProgressSave::blueStar(int pack, int level) const {
  return flag(key(LevelProgressKeys::BLUE_STAR, pack, level));
}

std::optional<bool> CloudProgressSave::hintUsed(int pack, int level) const {
  return flag(key(LevelProgressKeys::HINT_USED, pack, level));
}

std::optional<int> CloudProgressSave::drawing(int d) const {
  return checkedInt(SavedKeys::numbered(SavedKeys::DRAWINGS, d), 0, 1);
}

std::optional<std::string> CloudProgressSave::appVersion() const {
  auto it = values_.find(SavedKeys::APP_VERSION);
  if (it == values_.end() || it->second.type() != PlistValue::Type::String) return std::nullopt;
  return it->second.asString();
}

Ref<CloudProgressSave> CloudProgressSave::merge(const CloudProgressSave& local,
                                                const CloudProgressSave& cloud) {
  Ref<CloudProgressSave> out = create<CloudProgressSave>();
  // The comparison with an optional holds for a missing entry, one of the wrong type and false
  // alike.
  if (cloud.flag(USER_PREFS_SAVED) != true) out->setValue(USER_PREFS_SAVED, PlistValue(true));
  for (int pack = 0; pack < KVBPreferences::PACKS_COUNT; ++pack) {
    for (int level = 0; level < KVBPreferences::LEVELS_PER_PACK; ++level) {
      mergeLevel(*out, local, cloud, pack, level);
    }
  }
  for (int d = 0; d < KVBPreferences::DRAWINGS_COUNT; ++d) {
    put(*out, SavedKeys::numbered(SavedKeys::DRAWINGS, d),
        higher(local.drawing(d), cloud.drawing(d)));
  }
  // The cloud's version is not consulted. If the local one is missing, the result goes without a
  // version and the merge still completes.
  if (std::optional<std::string> version = local.appVersion()) {
    out->setValue(SavedKeys::APP_VERSION, PlistValue(*version));
  } else {
    reportAssertion("the local save has no application version");
  }
  // Once shown on either device, a tutorial counts as shown in the result.
  for (const char* k : {SavedKeys::SUPERPOWERS_TUTORIAL_SHOWN, SavedKeys::MAGNET_TUTORIAL_SHOWED}) {
    put(*out, k, eitherSet(local.flag(k), cloud.flag(k)));
  }
  return out;
}
