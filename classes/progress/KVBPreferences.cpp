#include "classes/progress/KVBPreferences.h"

#include <array>
#include <cstdint>
#include <utility>

#include "classes/progress/KVBPreferencesKeys.h"
#include "classes/progress/KeptProgress.h"
#include "classes/services/AppIdentity.h"
#include "classes/services/EpisodeWatchedStatus.h"
#include "platform/UserDefaults.h"

// Construction with the format upgrades, the reset to defaults and the box
// order conversion.

namespace {

// Level 0 of the first box of each season starts open.
int defaultUnlocked(int pack, int level) {
  return level == 0 && (pack == 0 || pack == 5 || pack == 10) ? 1 : 0;
}

}  // namespace

KVBPreferences*& KVBPreferences::sharedInstance() {
  static KVBPreferences* shared = nullptr;
  return shared;
}

KVBPreferences::KVBPreferences() {
  prefs->setProgressCheck(&KeptProgress::keeps);
  if (!getBooleanForKey("PREFS_EXIST")) {
    initialiseFirstRun();
  } else {
    upgradeSavedData();
  }
  setIntForKey(PREFS_FORMAT_VERSION, "PREFS_VERSION");
  setServerParameterDefaults();
  constructed_ = true;
  sharedInstance() = this;
}

KVBPreferences::~KVBPreferences() {
  if (sharedInstance() == this) sharedInstance() = nullptr;
}

// New data is of the current format from the start: its version goes out
// with the save below (the gift's), so that a run stopped before it saved
// again does not leave data that the next start takes for older data.
void KVBPreferences::initialiseFirstRun() {
  setIntForKey(PREFS_FORMAT_VERSION, "PREFS_VERSION");
  setBooleanForKey(true, "PREFS_MAPS_SWAPPED");
  const std::string version = AppIdentity::current().bundleVersion();
  setStringForKey(version, SavedKeys::APP_VERSION);
  setStringForKey(version, "PREFS_UPDATE_APP_VERSION");
  setBooleanForKey(true, "PREFS_EXIST");
  resetToDefaults();
  resetMusicSound();
  firstLaunch = true;
  firstLaunchAfterUpdate = false;
  playLevelScroll = false;
  showUpdatePopup = false;
}

// Data from before the format was numbered has no version. A version that
// is not a usable whole number (a hand-edited 1e300) takes the default, the
// current format: it must not run the old upgrades and their gift again.
int KVBPreferences::savedFormatVersion() {
  const PlistValue stored = getObjectForKey("PREFS_VERSION");
  if (stored.isNone()) return 0;
  const std::optional<int64_t> version = stored.integerValue();
  return version && *version >= 0 && *version <= PREFS_FORMAT_VERSION ? static_cast<int>(*version)
                                                                      : PREFS_FORMAT_VERSION;
}

void KVBPreferences::upgradeSavedData() {
  const int version = savedFormatVersion();
  const std::string bundleVersion = AppIdentity::current().bundleVersion();
  const PlistValue lastVersion = getObjectForKey("PREFS_UPDATE_APP_VERSION");
  firstLaunchAfterUpdate =
      lastVersion.type() != PlistValue::Type::String || lastVersion.asString() != bundleVersion;
  if (firstLaunchAfterUpdate) {
    setStringForKey(bundleVersion, "PREFS_UPDATE_APP_VERSION");
    setStringForKey("", "KEY_XML_HASH");
  }
  showUpdatePopup = version < PREFS_FORMAT_VERSION;
  setIntForKey(1, "PREFS_PROMO_VERSION");
  if (version < 1) {
    if (!savedScoresArePlausible()) {
      resetToDefaults();
      resetMusicSound();
      acceptProgressLoss();
    }
    setScoreHash();
  }
  if (version < PREFS_FORMAT_VERSION) makeUpgradeGiftPending();
  firstLaunch = false;
  playLevelScroll = false;
  if (!giftHashHolds()) clearGiftState();
  // Older progress moves between boxes on purpose, as a wipe of implausible
  // scores does: the next save replaces the last good copy.
  if (!getBooleanForKey("PREFS_MAPS_SWAPPED")) {
    swapMaps();
    setBooleanForKey(true, "PREFS_MAPS_SWAPPED");
    acceptProgressLoss();
  }
}

// Server-parameter switches 1 to 64 default to on; 128, 256 and 512 stay
// absent until the server sets them.
void KVBPreferences::setServerParameterDefaults() {
  for (int bit = 1; bit <= 512; bit <<= 1) {
    const std::string key = "BANNER_PARAMS_" + std::to_string(bit);
    if (bit < 128 && getObjectForKey(key).isNone()) setBooleanForKey(true, key);
  }
  if (getObjectForKey("BANNER_SYSTEM_STATE").isNone()) setIntForKey(1, "BANNER_SYSTEM_STATE");
}

bool KVBPreferences::savedScoresArePlausible() {
  for (int pack = 0; pack < PACKS_COUNT; ++pack) {
    int64_t sum = 0;
    for (int level = 0; level < LEVELS_PER_PACK; ++level) {
      const int score = getScoreForPackLevel(pack, level);
      sum += score;
      if (score > MAX_LEVEL_SCORE || sum >= PACK_SCORE_LIMIT) return false;
    }
  }
  return true;
}

void KVBPreferences::resetLevelsAndDrawings() {
  for (int pack = 0; pack < PACKS_COUNT; ++pack) {
    for (int level = 0; level < LEVELS_PER_PACK; ++level) {
      setScoreForPackLevel(0, pack, level);
      setStarsForPackLevel(0, pack, level);
      setAttemptsForPackLevel(0, pack, level);
      setWinsForPackLevel(0, pack, level);
      setBlueStarForPackLevel(false, pack, level);
      setUnlockedForPackLevel(defaultUnlocked(pack, level), pack, level);
    }
  }
  for (int drawing = 0; drawing < DRAWINGS_COUNT; ++drawing) setDrawingUnlocked(drawing, 0);
}

void KVBPreferences::resetToDefaults() {
  resetLevelsAndDrawings();
  sharedSetIntForKey(0, "GAME_SESSIONS_COUNT");
  for (const char* counter : AchievementCounterKeys::ALL) sharedSetIntForKey(0, counter);
  sharedSetIntForKey(0, "PREFS_SELECTED_CANDY");
  sharedSetBooleanForKey(false, "PREFS_CANDY_WAS_CHANGED");
  sharedSetIntForKey(0, "PREFS_NEW_DRAWINGS_COUNTER");
  for (int season = 0; season < SEASONS_COUNT; ++season) setLastPackForSeason(0, season);
  sharedSetBooleanForKey(false, SavedKeys::SUPERPOWERS_TUTORIAL_SHOWN);
  makeUpgradeGiftPending();
  renewScoreHash();
  EpisodeWatchedStatus::current().resetWatchedStatusForAllEpisodes();
  sharedSetBooleanForKey(false, "User has seen videolpayer screen");
  for (int season = 0; season < SEASONS_COUNT; ++season) {
    sharedSetBooleanForKey(season == 0, SavedKeys::numbered("UNLOCKED_SEASON_", season));
  }
  if (constructed_) updateSeasonsUnlockState();
}

void KVBPreferences::resetMusicSound() {
  setBooleanForKey(true, "SOUND_ON");
  setBooleanForKey(true, "MUSIC_ON");
}

void KVBPreferences::makeUpgradeGiftPending() {
  sharedSetIntForKey(0, "PREFS_SUPERPOWERS_114_COUNT");
  sharedSetBooleanForKey(true, "PREFS_FREE_SUPERPOWERS_1_14_PENDING");
  renewUpgradeGiftHash();
}

void KVBPreferences::swapMaps() {
  struct LevelRecord {
    int score, stars, unlocked;
  };
  using Pack = std::array<LevelRecord, LEVELS_PER_PACK>;
  std::array<Pack, PACKS_COUNT> packs;
  for (int pack = 0; pack < PACKS_COUNT; ++pack) {
    for (int level = 0; level < LEVELS_PER_PACK; ++level) {
      packs[pack][level] = {getScoreForPackLevel(pack, level), getStarsForPackLevel(pack, level),
                            getUnlockedForPackLevel(pack, level)};
    }
  }
  // Boxes 3, 4, 5, 6, 7 take the old boxes 6, 5, 7, 3, 4.
  std::swap(packs[3], packs[6]);
  std::swap(packs[4], packs[5]);
  std::swap(packs[5], packs[7]);
  for (int pack = 0; pack < PACKS_COUNT; ++pack) {
    for (int level = 0; level < LEVELS_PER_PACK; ++level) {
      const LevelRecord& r = packs[pack][level];
      setScoreForPackLevel(r.score, pack, level);
      setStarsForPackLevel(r.stars, pack, level);
      setUnlockedForPackLevel(r.unlocked, pack, level);
    }
  }
  // Below the highest open box every box opens, so none is stranded by the move.
  bool metOpenBox = false;
  for (int pack = PACKS_COUNT - 1; pack >= 1; --pack) {
    if (metOpenBox) {
      setUnlockedForPackLevel(1, pack, 0);
    } else if (getUnlockedForPackLevel(pack, 0) != 0) {
      metOpenBox = true;
    }
  }
  renewScoreHash();
}
