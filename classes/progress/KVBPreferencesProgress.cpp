/*
 * Stores level results under keys built from box and level, and works out star, completion and
 * score totals by walking those keys on each call, so there is no cached sum to refresh after a
 * level changes. The blue star total is different: it is a stored counter raised on its own. Boxes
 * are grouped into seasons, and a season's unlocked flag decides whether its boxes are listed in
 * number order or in the locked order.
 */
#include <algorithm>
#include <array>

#include "classes/progress/KVBPreferences.h"
#include "classes/progress/KVBPreferencesKeys.h"
#include "tillerkit/base/Diagnostics.h"

// Levels, totals, boxes, seasons and drawings.

namespace {

using LevelProgressKeys::key;

// Gives boxes 0 to 4, 5 to 9 and 10 to 16. The sizes add up to the 17 entries of the order below,
// and getSeasonForPack repeats the limits 5 and 10, so all three must change together.
constexpr std::array<int, KVBPreferences::SEASONS_COUNT> kSeasonSizes = {5, 5, 7};
// While a season is locked its boxes are listed in this order (box 9 comes
// second in season 1).
constexpr std::array<int, KVBPreferences::PACKS_COUNT> kLockedSeasonOrder = {
    0, 1, 2, 3, 4, 5, 9, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16};
constexpr int kMaxLastPack = 19;

int readInt(const std::string& k) { return Preferences::sharedGetIntForKey(k); }
bool readBool(const std::string& k) { return Preferences::sharedGetBooleanForKey(k); }

bool validSeason(int season, const char* what) {
  if (season >= 0 && season < KVBPreferences::SEASONS_COUNT) return true;
  reportAssertion(std::string(what) + ": no season " + std::to_string(season));
  return false;
}

}  // namespace

int KVBPreferences::getScoreForPackLevel(int pack, int level) {
  return readInt(key(LevelProgressKeys::SCORE, pack, level));
}

// The score digest covers the sum of all scores and is not renewed here. Call setScoreHash after a
// change, or isScoreHashValid fails once the sum differs.
void KVBPreferences::setScoreForPackLevel(int score, int pack, int level) {
  sharedSetIntForKey(score, key(LevelProgressKeys::SCORE, pack, level));
}

int KVBPreferences::getStarsForPackLevel(int pack, int level) {
  return readInt(key(LevelProgressKeys::STARS, pack, level));
}

void KVBPreferences::setStarsForPackLevel(int stars, int pack, int level) {
  sharedSetIntForKey(stars, key(LevelProgressKeys::STARS, pack, level));
}

int KVBPreferences::getUnlockedForPackLevel(int pack, int level) {
  return readInt(key(LevelProgressKeys::UNLOCKED, pack, level));
}

void KVBPreferences::setUnlockedForPackLevel(int unlocked, int pack, int level) {
  sharedSetIntForKey(unlocked, key(LevelProgressKeys::UNLOCKED, pack, level));
}

int KVBPreferences::getAttemptsForPackLevel(int pack, int level) {
  return readInt(key(LevelProgressKeys::ATTEMPTS, pack, level));
}

void KVBPreferences::setAttemptsForPackLevel(int attempts, int pack, int level) {
  sharedSetIntForKey(attempts, key(LevelProgressKeys::ATTEMPTS, pack, level));
}

int KVBPreferences::getWinsForPackLevel(int pack, int level) {
  return readInt(key(LevelProgressKeys::WINS, pack, level));
}

void KVBPreferences::setWinsForPackLevel(int wins, int pack, int level) {
  sharedSetIntForKey(wins, key(LevelProgressKeys::WINS, pack, level));
}

bool KVBPreferences::getBlueStarForPackLevel(int pack, int level) {
  return readBool(key(LevelProgressKeys::BLUE_STAR, pack, level));
}

void KVBPreferences::setBlueStarForPackLevel(bool taken, int pack, int level) {
  sharedSetBooleanForKey(taken, key(LevelProgressKeys::BLUE_STAR, pack, level));
}

// --- Totals ---

int KVBPreferences::getTotalStarsInPack(int pack) {
  int total = 0;
  for (int level = 0; level < LEVELS_PER_PACK; ++level) {
    // A blue star counts as one more star, so a level with 3 stars and a blue star adds 4.
    total += getStarsForPackLevel(pack, level) + (getBlueStarForPackLevel(pack, level) ? 1 : 0);
  }
  return total;
}

int KVBPreferences::getTotalStarsInSeason(int season) {
  // Must come before kSeasonSizes is indexed below; a season out of range has 0 stars.
  if (season < 0 || season >= SEASONS_COUNT) return 0;
  const int first = getSeasonFirstPack(season);
  int total = 0;
  // For season 1 the first box is 5 and the size is 5, so boxes 5 to 9 are added.
  for (int pack = first; pack < first + kSeasonSizes[season]; ++pack) {
    total += getTotalStarsInPack(pack);
  }
  return total;
}

int KVBPreferences::getTotalStars() {
  int total = 0;
  for (int pack = 0; pack < PACKS_COUNT; ++pack) total += getTotalStarsInPack(pack);
  return total;
}

int KVBPreferences::getTotalBlueStarsForPack(int pack) {
  int total = 0;
  for (int level = 0; level < LEVELS_PER_PACK; ++level) {
    total += getBlueStarForPackLevel(pack, level) ? 1 : 0;
  }
  return total;
}

// Read from its own counter and not summed from the level flags. setBlueStarForPackLevel does not
// raise it; incTotalBlueStars does.
int KVBPreferences::getTotalBlueStars() { return readInt("totalBlueStars"); }

void KVBPreferences::incTotalBlueStars() { incIntForKey("totalBlueStars"); }

int KVBPreferences::getTotalCompletedLevelsInPack(int pack) {
  int total = 0;
  for (int level = 0; level < LEVELS_PER_PACK; ++level) {
    // A level counts once however often it was won.
    total += getWinsForPackLevel(pack, level) > 0 ? 1 : 0;
  }
  return total;
}

int KVBPreferences::getTotalCompletedLevels() {
  int total = 0;
  for (int pack = 0; pack < PACKS_COUNT; ++pack) total += getTotalCompletedLevelsInPack(pack);
  return total;
}

bool KVBPreferences::isPackPerfect(int pack) {
  for (int level = 0; level < LEVELS_PER_PACK; ++level) {
    // Blue stars play no part here: each level needs 3 ordinary stars, and the first one below
    // that ends the search.
    if (getStarsForPackLevel(pack, level) < 3) return false;
  }
  return true;
}

int KVBPreferences::getTotalScore() { return totalScore(); }

bool KVBPreferences::atLeastOneBlueStarGained() {
  for (int pack = 0; pack < PACKS_COUNT; ++pack) {
    if (getTotalBlueStarsForPack(pack) > 0) return true;
  }
  return false;
}

// --- Boxes and seasons ---

int KVBPreferences::getSeasonForPack(int pack) {
  // Negative boxes also land in season 0 and are not reported.
  if (pack < 5) return 0;
  if (pack < 10) return 1;
  if (pack < PACKS_COUNT) return 2;
  // Still answers with the last season, so callers get a number that is a valid season index.
  reportAssertion("box " + std::to_string(pack) + " belongs to no season");
  return 2;
}

int KVBPreferences::getSeasonFirstPack(int season) {
  int first = 0;
  // The limit keeps the index inside kSeasonSizes. Season 2 gives 5 + 5 = 10, a season past the
  // end gives 17, and a negative one gives 0.
  for (int s = 0; s < std::min(season, SEASONS_COUNT); ++s) first += kSeasonSizes[s];
  return first;
}

int KVBPreferences::getPosIdForPack(int pack) {
  // Returning here also keeps getSeasonForPack from reporting a box past the end.
  if (pack >= PACKS_COUNT) return pack;
  if (isUnlockedSeason(getSeasonForPack(pack))) return pack;
  // The position is the index at which the box is listed: in a locked season 1, box 9 is at
  // position 6 and box 6 at position 7. A box that is not listed, such as a negative one, gives
  // -1.
  auto it = std::find(kLockedSeasonOrder.begin(), kLockedSeasonOrder.end(), pack);
  return it == kLockedSeasonOrder.end() ? -1 : static_cast<int>(it - kLockedSeasonOrder.begin());
}

int KVBPreferences::getPackForPosID(int position) {
  if (position >= PACKS_COUNT) return position;
  // Has to be caught before the position is used as an array index below.
  if (position < 0) {
    reportAssertion("no box at position " + std::to_string(position));
    return position;
  }
  // The season is looked up from the position as if it were a box number. That works because the
  // locked order only moves boxes within season 1, so positions 5 to 9 still hold boxes 5 to 9.
  // Position 6 gives box 9 while season 1 is locked and box 6 once it is unlocked.
  return isUnlockedSeason(getSeasonForPack(position)) ? position : kLockedSeasonOrder[position];
}

int KVBPreferences::getLastPackForSeason(int season) {
  // The setter stores any number, so the range is applied on reading: -1 becomes 0 and 25 becomes
  // 19.
  return std::clamp(readInt(SavedKeys::numbered("PREFS_LAST_PACK_", season)), 0, kMaxLastPack);
}

void KVBPreferences::setLastPackForSeason(int pack, int season) {
  sharedSetIntForKey(pack, SavedKeys::numbered("PREFS_LAST_PACK_", season));
}

bool KVBPreferences::isUnlockedSeason(int season) {
  return readBool(SavedKeys::numbered("UNLOCKED_SEASON_", season));
}

void KVBPreferences::setSeasonUnlockedUnlocked(int season, bool unlocked) {
  if (!validSeason(season, "setSeasonUnlocked")) return;
  sharedSetBooleanForKey(unlocked, SavedKeys::numbered("UNLOCKED_SEASON_", season));
  // Unlocking also opens the first level of the season's first box; for season 2 that is box 10,
  // level 0. Passing false clears only the season flag and leaves that level open.
  if (unlocked) setUnlockedForPackLevel(1, getSeasonFirstPack(season), 0);
}

// Sets each season to unlocked without any condition, which also opens level 0 of boxes 0, 5 and
// 10.
void KVBPreferences::updateSeasonsUnlockState() {
  for (int season = 0; season < SEASONS_COUNT; ++season) setSeasonUnlockedUnlocked(season, true);
}

// --- Drawings ---

void KVBPreferences::setDrawingUnlocked(int drawing, int unlocked) {
  sharedSetIntForKey(unlocked, SavedKeys::numbered(SavedKeys::DRAWINGS, drawing));
}

int KVBPreferences::getDrawingUnlocked(int drawing) {
  return readInt(SavedKeys::numbered(SavedKeys::DRAWINGS, drawing));
}

int KVBPreferences::getNewDrawingsCounter() { return readInt("PREFS_NEW_DRAWINGS_COUNTER"); }

void KVBPreferences::setNewDrawingsCounter(int count) {
  sharedSetIntForKey(count, "PREFS_NEW_DRAWINGS_COUNTER");
}

void KVBPreferences::increaseNewDrawingsCounter() { incIntForKey("PREFS_NEW_DRAWINGS_COUNTER"); }

bool KVBPreferences::showDrawing(int) { return true; }

// --- Candy skin ---

int KVBPreferences::getSelectedCandy() {
  const int candy = readInt("PREFS_SELECTED_CANDY");
  // An unknown skin number falls back to skin 0; the stored value is left unchanged.
  return candy >= 0 && candy < CANDY_SKINS_COUNT ? candy : 0;
}
