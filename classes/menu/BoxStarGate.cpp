/*
 * Decides from a fixed table whether a box has earned its opening. The table is indexed by box
 * number, and the stars compared with it are the total of the box's whole season. Progress is read
 * from KVBPreferences and written back when a locked box becomes due.
 */
#include "classes/menu/BoxStarGate.h"

#include <array>

#include "classes/progress/KVBPreferences.h"

namespace {

constexpr std::array<int, KVBPreferences::PACKS_COUNT> kBoxStarsToUnlock = {
    0, 30, 80, 170, 230,             // season 0
    0, 40, 90, 150, 200,             // season 1
    0, 40, 90, 150, 200, 250, 300};  // season 2

// Level 0's unlock state is the box's.
constexpr int kBoxLevel = 0;
constexpr int kLocked = 0;
constexpr int kOpenLockToBreak = 2;

}  // namespace

int boxStarsToUnlock(int pack) {
  if (pack < 0 || pack >= static_cast<int>(kBoxStarsToUnlock.size())) return 0;
  return kBoxStarsToUnlock[static_cast<size_t>(pack)];
}

int missingStarsForPack(int pack) {
  const int season = KVBPreferences::getSeasonForPack(pack);
  return boxStarsToUnlock(pack) - KVBPreferences::getTotalStarsInSeason(season);
}

bool runStarGateForPack(int pack) {
  if (KVBPreferences::getUnlockedForPackLevel(pack, kBoxLevel) != kLocked) return true;
  // Box 0 is never gated: it is open from the start.
  if (pack <= 0 || pack >= KVBPreferences::PACKS_COUNT) return false;
  const int season = KVBPreferences::getSeasonForPack(pack);
  // Box 2 needs 80: with 79 stars in season 0 one is missing and it stays shut; with 80 the
  // difference is 0 and an open season lets it open.
  if (missingStarsForPack(pack) > 0 || !KVBPreferences::isUnlockedSeason(season)) return false;
  KVBPreferences::setUnlockedForPackLevel(kOpenLockToBreak, pack, kBoxLevel);
  return true;
}
