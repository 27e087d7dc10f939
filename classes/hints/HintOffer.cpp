/*
 * Restart counts sit in a fixed table for this run, while the mark that the offer was considered
 * lives in the preferences; the answer to a restart joins both with the level's stars.
 */
#include "classes/hints/HintOffer.h"

#include <string>

#include "classes/progress/KVBPreferences.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/Preferences.h"

namespace {

constexpr const char* kGiftConsidered = "PREFS_FREE_HINTS_GIFT";

bool isLevel(int box, int level) {
  return box >= 0 && box < HintOffer::BOXES && level >= 0 && level < HintOffer::LEVELS;
}

}  // namespace

HintOffer& HintOffer::shared() {
  static HintOffer offer;
  return offer;
}

int HintOffer::restarts(int box, int level) const {
  return isLevel(box, level) ? restarts_[static_cast<size_t>(box)][static_cast<size_t>(level)] : 0;
}

HintPopupType HintOffer::notifyRestartedPackLevel(int box, int level) {
  if (!isLevel(box, level)) {
    reportAssertion("No restart count for level " + std::to_string(box) + "-" +
                    std::to_string(level));
    return HINT_POPUP_NONE;
  }
  const int n = ++restarts_[static_cast<size_t>(box)][static_cast<size_t>(level)];
  const bool considered = Preferences::sharedGetBooleanForKey(kGiftConsidered);
  const int stars = KVBPreferences::getStarsForPackLevel(box, level);
  HintPopupType answer = n % SHINE_EVERY == 0 ? HINT_POPUP_SHINE : HINT_POPUP_NONE;
  // On a level short of full stars, the third restart in the first run reads the flag as false, so
  // the answer stays the shine and the flag is saved. In the next run the same restart reads true
  // and answers the popup.
  if (n >= SHINE_EVERY && stars < FULL_STARS && !consideredThisRun_) {
    consideredThisRun_ = true;
    if (considered) {
      answer = HINT_POPUP_PROMOTION;
    } else {
      // Saved at once: the next run of the game makes the offer.
      Preferences::sharedSetBooleanForKey(true, kGiftConsidered);
      Preferences::sharedSavePreferences();
    }
  }
  return answer;
}
