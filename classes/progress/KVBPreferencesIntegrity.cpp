#include <cstdint>

#include "classes/progress/KVBPreferences.h"
#include "classes/services/AppIdentity.h"
#include "platform/Config.h"
#include "tillerkit/base/MathHelpers.h"

// The integrity digests: MD5 as 32 lower-case hex digits of a text built at
// run time. The counters' texts start with the device identifier, so saved
// counters copied to another device fail their check there. The fixed texts
// and the salt are configuration entries (never logged).

namespace {

const char* const kScoreHash = "PREFS_SCORE_HASH";
const char* const kUpgradeGiftHash = "PREFS_SUPERPOWERS_114_HASH";
const char* const kGiftHash = "PREFS_FREE_SUPERPOWERS_HASH";

std::string counterText() { return Config::string("counter_hash_text", ":kvb-counter:"); }
std::string upgradeGiftText() { return Config::string("upgrade_gift_hash_text", ":kvb-gift114:"); }
std::string giftStateSalt() { return Config::string("gift_state_hash_salt", "kvb-free-gift-salt"); }

std::string deviceIdentifier() { return AppIdentity::current().deviceIdentifier(); }

std::string storedString(const char* key) {
  return Preferences::sharedGetObjectForKey(key).asString();
}

}  // namespace

int KVBPreferences::totalScore() {
  int64_t total = 0;
  for (int pack = 0; pack < PACKS_COUNT; ++pack) {
    for (int level = 0; level < LEVELS_PER_PACK; ++level) {
      total += getScoreForPackLevel(pack, level);
    }
  }
  // Hand-edited scores may not fit; wrap around as a 32-bit sum would.
  return static_cast<int>(total);
}

bool KVBPreferences::isScoreHashValid() { return scoreHashHolds(); }

bool KVBPreferences::sharedIsScoreHashValid() { return scoreHashHolds(); }

bool KVBPreferences::scoreHashHolds() {
  return storedString(kScoreHash) == md5HexString(std::to_string(totalScore()));
}

void KVBPreferences::setScoreHash() { renewScoreHash(); }

void KVBPreferences::sharedSetScoreHash() { renewScoreHash(); }

void KVBPreferences::renewScoreHash() {
  sharedSetStringForKey(md5HexString(std::to_string(totalScore())), kScoreHash);
}

std::string KVBPreferences::superpowerStringForValue(int value) {
  return deviceIdentifier() + counterText() + std::to_string(value);
}

std::string KVBPreferences::candyMagnetStringForValue(int value) {
  return superpowerStringForValue(value);
}

std::string KVBPreferences::counterDigest(int value) {
  return md5HexString(superpowerStringForValue(value));
}

// Covers the gift's count and its pending flag together.
std::string KVBPreferences::upgradeGiftDigest() {
  return md5HexString(deviceIdentifier() + upgradeGiftText() +
                      std::to_string(sharedGetIntForKey("PREFS_SUPERPOWERS_114_COUNT")) +
                      (sharedGetBooleanForKey("PREFS_FREE_SUPERPOWERS_1_14_PENDING") ? "1" : "0"));
}

bool KVBPreferences::upgradeGiftHashHolds() {
  return storedString(kUpgradeGiftHash) == upgradeGiftDigest();
}

void KVBPreferences::renewUpgradeGiftHash() {
  sharedSetStringForKey(upgradeGiftDigest(), kUpgradeGiftHash);
  sharedSavePreferences();
}

std::string KVBPreferences::currentGiftHash() {
  return md5HexString(giftStateSalt() + "device=" + deviceIdentifier() +
                      ";consumed=" + storedString("PREFS_FREE_SUPERPOWERS_LAST_CONSUMED_TIME") +
                      ";time=" + storedString("PREFS_FREE_SUPERPOWERS_PENDING_TIME") +
                      ";header=" + storedString("PREFS_FREE_SUPERPOWERS_PENDING_HEADER") +
                      ";body=" + storedString("PREFS_FREE_SUPERPOWERS_PENDING_BODY") + ";amount=" +
                      std::to_string(sharedGetIntForKey("PREFS_FREE_SUPERPOWERS_PENDING_AMOUNT")));
}

bool KVBPreferences::giftHashHolds() {
  const PlistValue stored = sharedGetObjectForKey(kGiftHash);
  return !stored.isNone() && stored.asString() == currentGiftHash();
}
