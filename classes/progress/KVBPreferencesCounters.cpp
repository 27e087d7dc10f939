/*
 * Keeps the spendable counters in the saved preferences and guards superpowers and candy magnets
 * with an MD5 digest stored beside each count. A change checks the digest, tests a spend against
 * what is held, writes the new count, renews the digest and then saves. The digest helpers read
 * the count back from storage, so the count has to be written first. Superpowers are held in two
 * parts, bought and upgrade gift, each with its own digest. The session counts for hint popups and
 * promotions live in memory and restart with the process.
 */
#include <algorithm>
#include <climits>
#include <cstdint>

#include "classes/progress/KVBPreferences.h"
#include "classes/progress/KVBPreferencesKeys.h"
#include "classes/services/AnalyticsEvents.h"
#include "tillerkit/base/Diagnostics.h"

// Booster counters (superpowers, hints, candy magnets), the upgrade gift, the
// free gift and the tutorial flags. A counter whose digest fails is set back
// to 0 the next time it is read or changed.

namespace {

// One digest covers this count and the pending flag below, so a change to either must be followed
// by renewUpgradeGiftHash.
const char* const kUpgradeGiftCount = "PREFS_SUPERPOWERS_114_COUNT";
const char* const kUpgradeGiftPending = "PREFS_FREE_SUPERPOWERS_1_14_PENDING";
const char* const kMagnetHash = "PREFS_CANDYMAGNET_COUNT_HASH";

// Hint popups and promotions shown since the process started.
int hintPopupSessionTimes = 0;
int hintPromoSessionTimes = 0;

int readInt(const std::string& k) { return Preferences::sharedGetIntForKey(k); }

// A counter never written has no digest yet; it holds 0 and is not forged,
// so the first gift on a new installation is not swallowed by a reset.
bool neverWritten(const char* countKey, const char* hashKey) {
  // Both entries must be missing. A count without a digest, or a digest without a count, still
  // goes through the comparison.
  return Preferences::sharedGetObjectForKey(countKey).isNone() &&
         Preferences::sharedGetObjectForKey(hashKey).isNone();
}

// Never below 0, never past the int range, whatever the stored value.
int boundedSum(int held, int delta) {
  // The sum is taken in 64 bits so that it cannot overflow before the clamp: 2147483647 held plus
  // 5 stays 2147483647, and -4 held plus 3 gives 3.
  const int64_t sum = int64_t{std::max(held, 0)} + delta;
  return static_cast<int>(std::clamp<int64_t>(sum, 0, INT_MAX));
}

// A spend is refused, with a report, when it is larger than what is held.
bool spendAllowed(int delta, int64_t held, const char* what) {
  // Widening before negating matters for INT_MIN, whose positive value does not fit an int.
  // Spending exactly what is held is allowed; with 2 held, a delta of -3 is refused.
  if (delta >= 0 || -int64_t{delta} <= held) return true;
  reportAssertion("refused to spend " + std::to_string(-int64_t{delta}) + " " + what + " with " +
                  std::to_string(held) + " held");
  return false;
}

}  // namespace

// --- Superpowers ---

int KVBPreferences::getSuperpowersCount() {
  // Reading can write: a failed digest zeroes its own part, and the other part is still counted.
  if (!isSuperpowerHashValid()) resetSuperpowersCount();
  if (!upgradeGiftHashHolds()) zeroUpgradeGift();
  return readInt(SavedKeys::SUPERPOWERS_COUNT) + readInt(kUpgradeGiftCount);
}

// Returns false with no change applied when the bought count's digest fails or the spend is too
// large. After a failed digest the count is already 0 and its digest renewed, so a later call can
// succeed.
bool KVBPreferences::alterSuperpowersCount(int delta) {
  if (!isSuperpowerHashValid()) {
    resetSuperpowersCount();
    return false;
  }
  // A failed gift digest costs only the gift; the change itself still goes ahead with the bought
  // count.
  if (!upgradeGiftHashHolds()) zeroUpgradeGift();
  // A negative stored count is taken as 0, so it cannot reduce what the other part offers.
  const int bought = std::max(readInt(SavedKeys::SUPERPOWERS_COUNT), 0);
  const int gift = std::max(readInt(kUpgradeGiftCount), 0);
  if (!spendAllowed(delta, int64_t{bought} + gift, "superpowers")) return false;
  if (delta >= 0) {
    // Gains go to the bought part only; the gift count is left as it is.
    sharedSetIntForKey(boundedSum(bought, delta), SavedKeys::SUPERPOWERS_COUNT);
    setSuperpowerHash();
  } else {
    // Bought superpowers go first, the rest comes out of the gift.
    const int fromBought = static_cast<int>(std::min<int64_t>(-int64_t{delta}, bought));
    sharedSetIntForKey(bought - fromBought, SavedKeys::SUPERPOWERS_COUNT);
    setSuperpowerHash();
    if (fromBought < -int64_t{delta}) {
      // With 2 bought, 3 in the gift and a delta of -4, fromBought is 2, the remaining 2 come from
      // the gift, and 1 is left there. spendAllowed has already made sure that this cannot go
      // below 0.
      sharedSetIntForKey(gift - static_cast<int>(-int64_t{delta} - fromBought), kUpgradeGiftCount);
      renewUpgradeGiftHash();
    }
    sharedSetBooleanForKey(true, SavedKeys::SUPERPOWERS_USED);
  }
  sharedSavePreferences();
  return true;
}

void KVBPreferences::resetSuperpowersCount() {
  sharedSetIntForKey(0, SavedKeys::SUPERPOWERS_COUNT);
  setSuperpowerHash();
  sharedSavePreferences();
}

bool KVBPreferences::isSuperpowerHashValid() {
  if (neverWritten(SavedKeys::SUPERPOWERS_COUNT, SavedKeys::SUPERPOWERS_COUNT_HASH)) return true;
  return isSuperpowerHashValidForValue(
      sharedGetObjectForKey(SavedKeys::SUPERPOWERS_COUNT_HASH).asString(),
      readInt(SavedKeys::SUPERPOWERS_COUNT));
}

// Digests the count as it stands in storage, so call it after the count is written; called
// earlier, it would sign the old value.
void KVBPreferences::setSuperpowerHash() {
  sharedSetStringForKey(counterDigest(readInt(SavedKeys::SUPERPOWERS_COUNT)),
                        SavedKeys::SUPERPOWERS_COUNT_HASH);
}

bool KVBPreferences::isSuperpowerHashValidForValue(const std::string& hash, int value) {
  return hash == counterDigest(value);
}

// Adds to a running total only; the superpowers that can be spent do not change.
void KVBPreferences::incSuperpowersTotalGifted(int n) {
  incrementIntForKeyBy("PREFS_SUPERPOWERS_TOTAL_GIFTED", n);
}

// Returns whether the tip was already marked, and marks it if not. The argument is a mask value
// and not a bit index: with 5 stored, a bit of 2 is clear, so 7 is stored and false is returned.
bool KVBPreferences::setTipShownFlagForPower(int bit) {
  const int mask = readInt("PREFS_SUPERPOWERS_TIPS_SHOWN_MASK");
  if ((mask & bit) != 0) return true;
  sharedSetIntForKey(mask | bit, "PREFS_SUPERPOWERS_TIPS_SHOWN_MASK");
  return false;
}

bool KVBPreferences::getSuperpowerTutorialShown() {
  return sharedGetBooleanForKey(SavedKeys::SUPERPOWERS_TUTORIAL_SHOWN);
}

void KVBPreferences::setSuperpowerTutorialShown(bool shown) {
  sharedSetBooleanForKey(shown, SavedKeys::SUPERPOWERS_TUTORIAL_SHOWN);
  // Each call with true logs the event, even if the flag was already set.
  if (shown) AnalyticsEvents::current().logEvent("TUTORIAL_SUPERPOWER_COMPLETED", {});
}

bool KVBPreferences::isUnlimitedSuperpowersEnabled() { return true; }

// --- Upgrade gift ---

bool KVBPreferences::is114SuperpowerHashValid() { return upgradeGiftHashHolds(); }

void KVBPreferences::set114SuperpowerHash() { renewUpgradeGiftHash(); }

void KVBPreferences::zero114SuperpowersCount() { zeroUpgradeGift(); }

// Both values are cleared before the digest is renewed, because the digest covers the two
// together. The renewal also saves.
void KVBPreferences::zeroUpgradeGift() {
  sharedSetIntForKey(0, kUpgradeGiftCount);
  sharedSetBooleanForKey(false, kUpgradeGiftPending);
  renewUpgradeGiftHash();
}

bool KVBPreferences::is114GiftPending() {
  if (!upgradeGiftHashHolds()) zeroUpgradeGift();
  return sharedGetBooleanForKey(kUpgradeGiftPending);
}

bool KVBPreferences::trigger114Gift() {
  // The pending check verifies the digest first, so a flag changed without renewing the digest is
  // cleared and gives nothing.
  if (!is114GiftPending()) return false;
  // The count is set to 3, not raised by 3. Clearing the flag next makes a second call return
  // false.
  sharedSetIntForKey(3, kUpgradeGiftCount);
  sharedSetBooleanForKey(false, kUpgradeGiftPending);
  renewUpgradeGiftHash();
  return true;
}

// --- Free gift ---

std::string KVBPreferences::giftHash() { return currentGiftHash(); }

bool KVBPreferences::isGiftHashCorrect() { return giftHashHolds(); }

// Stores the hash as given. It holds later only if it matches giftHash() for the gift fields as
// they are then, so take it after those fields are written.
void KVBPreferences::storeFreeSuperpowersGiftHash(const std::string& hash) {
  sharedSetStringForKey(hash, "PREFS_FREE_SUPERPOWERS_HASH");
  sharedSavePreferences();
}

void KVBPreferences::resetGiftState() { clearGiftState(); }

void KVBPreferences::clearGiftState() {
  sharedSetIntForKey(0, "PREFS_FREE_SUPERPOWERS_PENDING_AMOUNT");
  for (const char* k :
       {"PREFS_FREE_SUPERPOWERS_PENDING_TIME", "PREFS_FREE_SUPERPOWERS_PENDING_HEADER",
        "PREFS_FREE_SUPERPOWERS_PENDING_BODY", "PREFS_FREE_SUPERPOWERS_LAST_CONSUMED_TIME"}) {
    sharedSetObjectForKey(PlistValue(), k);
  }
  // Computed after the fields above are cleared, since currentGiftHash reads them from storage.
  sharedSetStringForKey(currentGiftHash(), "PREFS_FREE_SUPERPOWERS_HASH");
  // A reset lost to a crash is made again at the next start (the hash still
  // does not hold): the menu's first frame, which makes it on a first start,
  // does not wait for the disk.
  sharedSavePreferencesInBackground();
}

// --- Hints ---

int KVBPreferences::getHintsCount() { return readInt(SavedKeys::HINTS_COUNT); }

bool KVBPreferences::alterHintsCount(int delta) {
  const int held = std::max(getHintsCount(), 0);
  if (!spendAllowed(delta, held, "hints")) return false;
  // Negating cannot overflow here: INT_MIN would need 2147483648 hints held, more than an int can
  // hold, so spendAllowed has refused it.
  if (delta < 0) useHint(-delta);
  sharedSetIntForKey(boundedSum(held, delta), SavedKeys::HINTS_COUNT);
  sharedSavePreferences();
  return true;
}

// Raises the used total only; alterHintsCount lowers the held count itself.
void KVBPreferences::useHint(int n) {
  incrementIntForKeyBy("PREFS_HINTS_USED", n);
  sharedSavePreferences();
}

int KVBPreferences::getUsedHints() { return readInt("PREFS_HINTS_USED"); }

bool KVBPreferences::getHintUsedForPackLevel(int pack, int level) {
  return sharedGetBooleanForKey(LevelProgressKeys::key(LevelProgressKeys::HINT_USED, pack, level));
}

void KVBPreferences::setHintUsedPackLevel(bool used, int pack, int level) {
  sharedSetBooleanForKey(used, LevelProgressKeys::key(LevelProgressKeys::HINT_USED, pack, level));
}

int KVBPreferences::getHintPopupTimes() { return readInt("PREFS_HINT_POPUP_SHOW_COUNT"); }

int KVBPreferences::getHintPopupSessionTimes() { return hintPopupSessionTimes; }

void KVBPreferences::showedHintPopup() {
  // The session count is in memory, while the stored count below goes on across restarts.
  ++hintPopupSessionTimes;
  incIntForKey("PREFS_HINT_POPUP_SHOW_COUNT");
  sharedSavePreferences();
}

int KVBPreferences::getHintPromoTimes() { return readInt("PREFS_HINT_PROMO_SHOW_COUNT"); }

int KVBPreferences::getHintPromoSessionTimes() { return hintPromoSessionTimes; }

void KVBPreferences::showedHintPromo() {
  ++hintPromoSessionTimes;
  incIntForKey("PREFS_HINT_PROMO_SHOW_COUNT");
  sharedSavePreferences();
}

bool KVBPreferences::isUnlimitedHintsEnabled() { return true; }

// --- Candy magnets ---

int KVBPreferences::getMagnetsCount() {
  if (!isCandyMagnetHashValid()) resetCandyMagnetCount();
  return readInt(SavedKeys::CANDYMAGNET_COUNT);
}

// Replaces the count without checking the old digest, then signs the new value. A negative count
// is reported and the old one kept.
void KVBPreferences::setMagnetsCount(int count) {
  if (count < 0) {
    reportAssertion("refused to set " + std::to_string(count) + " candy magnets");
    return;
  }
  sharedSetIntForKey(count, SavedKeys::CANDYMAGNET_COUNT);
  setCandyMagnetHash();
  sharedSavePreferences();
}

bool KVBPreferences::alterCandyMagnetCount(int delta) {
  // As with superpowers, a failed digest resets the count and drops the requested change, gains
  // included.
  if (!isCandyMagnetHashValid()) {
    resetCandyMagnetCount();
    return false;
  }
  const int held = std::max(readInt(SavedKeys::CANDYMAGNET_COUNT), 0);
  if (!spendAllowed(delta, held, "candy magnets")) return false;
  sharedSetIntForKey(boundedSum(held, delta), SavedKeys::CANDYMAGNET_COUNT);
  setCandyMagnetHash();
  if (delta <= 0) incrementIntForKeyBy("PREFS_CANDYMAGNET_USED", -delta);
  sharedSavePreferences();
  return true;
}

void KVBPreferences::resetCandyMagnetCount() {
  sharedSetIntForKey(0, SavedKeys::CANDYMAGNET_COUNT);
  setCandyMagnetHash();
  sharedSavePreferences();
}

bool KVBPreferences::isCandyMagnetHashValid() {
  if (neverWritten(SavedKeys::CANDYMAGNET_COUNT, kMagnetHash)) return true;
  return sharedGetObjectForKey(kMagnetHash).asString() ==
         counterDigest(readInt(SavedKeys::CANDYMAGNET_COUNT));
}

void KVBPreferences::setCandyMagnetHash() {
  sharedSetStringForKey(counterDigest(readInt(SavedKeys::CANDYMAGNET_COUNT)), kMagnetHash);
}

// Asks for no save itself; useHint and alterCandyMagnetCount save after calling it.
void KVBPreferences::incrementIntForKeyBy(const std::string& key, int amount) {
  // Wraps around like the stored 32-bit value would, without overflowing.
  sharedSetIntForKey(static_cast<int>(int64_t{readInt(key)} + amount), key);
}

bool KVBPreferences::isMagnetTutorialShowed() {
  return sharedGetBooleanForKey(SavedKeys::MAGNET_TUTORIAL_SHOWED);
}

void KVBPreferences::setMagnetTutorialShowed() {
  sharedSetBooleanForKey(true, SavedKeys::MAGNET_TUTORIAL_SHOWED);
}

bool KVBPreferences::isUnlimitedMagnetsEnabled() { return true; }
