/*
 * Keeps the feed's caps and places and the show counts in KVBPreferences, and answers a request
 * with a banner object or null. Feed values are stored when a feed arrives and then read back, so
 * a run without a new feed works with the earlier ones. A request passes its place check first,
 * then getBannerToShow refreshes the counts, tests the caps, books the show, picks a banner and
 * builds it. The place check has to come first because a booked show is not given back.
 */
#include "classes/play/promo/BSInterstitialBannerSystem.h"

#include "classes/play/promo/BSInterstitialBanner.h"
#include "classes/progress/KVBPreferences.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/WallClock.h"
#include "tillerkit/base/XMLNode.h"

namespace {

constexpr const char* kLastSession = "KEY_INTERSTITIALS_LAST_SESSION";
constexpr const char* kShowsSession = "KEY_INTERSTITIALS_SHOWS_SESSION";
constexpr const char* kLastDay = "KEY_INTERSTITIALS_LAST_DAY";
constexpr const char* kShowsDay = "KEY_INTERSTITIALS_SHOWS_DAY";
// From here on the keys are the feed's own node names, since cacheWithXMLNodeImagePathsList stores
// a value under the name of its node.
constexpr const char* kMaxPerSession = "bms_game_parameter_interstitials_max_per_session";
constexpr const char* kMaxPerDay = "bms_game_parameter_interstitials_max_per_day";
constexpr const char* kMaxLifetime = "bms_game_parameter_interstitials_max_lifetime";
constexpr const char* kLocations = "bms_game_parameter_interstitials_locations";
constexpr double kDaySeconds = 86400;

// A stored value of any other type counts as absent, which the callers read as no cap or no stored
// places.
std::optional<std::string> storedString(const std::string& key) {
  const PlistValue value = KVBPreferences::sharedGetStringForKey(key);
  if (value.type() != PlistValue::Type::String) return std::nullopt;
  return value.asString();
}

}  // namespace

BSInterstitialBannerSystem::BSInterstitialBannerSystem(const std::string& type,
                                                       const std::string& location)
    : BaseBannerSystem(type, location) {}

std::vector<std::string> BSInterstitialBannerSystem::getPossibleBannerNodeNames() const {
  return {"banner", "hiddenbanner"};
}

// Sister applications would find this one through a shared pasteboard;
// this platform has none to write.
void BSInterstitialBannerSystem::initWithStoredBanners() {
  BaseBannerSystem::initWithStoredBanners();
  readStoredLocations();
  recalculateShowCountsForDayAndSession();
}

void BSInterstitialBannerSystem::readStoredLocations() {
  // With nothing stored the current places stay as they are, because parseLocationsString, which
  // clears them, is not called.
  if (std::optional<std::string> stored = storedString(kLocations)) parseLocationsString(stored);
}

void BSInterstitialBannerSystem::cacheWithXMLNodeImagePathsList(
    XMLNode* root, const std::map<std::string, std::string>& paths) {
  BaseBannerSystem::cacheWithXMLNodeImagePathsList(root, paths);
  for (int i = 0; i < root->childCount(); ++i) {
    XMLNode* node = root->childAt(i);
    // The prefix may stand anywhere in the name. A node without data is stored as empty text, and
    // a parameter the new feed leaves out keeps its earlier stored value.
    if (node != nullptr && node->name.find(PARAMETER_PREFIX) != std::string::npos) {
      KVBPreferences::sharedSetStringForKey(node->data.value_or(""), node->name);
    }
  }
  // Must follow the loop, which has just stored the new places.
  readStoredLocations();
  recalculateShowCountsForDayAndSession();
}

void BSInterstitialBannerSystem::parseLocationsString(const std::optional<std::string>& text) {
  // The new text replaces the old places rather than adding to them.
  locations.clear();
  if (!text) {
    Log::debug("Interstitial slot: no locations");
    return;
  }
  for (const std::string& place : splitAtCommas(withoutBlanks(*text))) locations.insert(place);
}

Ref<BSInterstitialBanner> BSInterstitialBannerSystem::getBannerToShowAfterMainMenuLoaded() {
  afterloadFrequency = 2;
  if (locations.count("after_load") == 0) return nullptr;
  // With a frequency of 2, sessions 1, 3 and 5 pass and sessions 2 and 4 do not.
  if (KVBPreferences::getGameSessionsCount() % afterloadFrequency != 1) return nullptr;
  return getBannerToShow();
}

Ref<BSInterstitialBanner> BSInterstitialBannerSystem::getBannerToShowAfterPackLevel(int pack,
                                                                                    int level) {
  // Pack 0, level 4 gives "1-5", which must match an entry of the set exactly.
  const std::string mark = std::to_string(pack + 1) + "-" + std::to_string(level + 1);
  if (locations.count(mark) == 0) return nullptr;
  return getBannerToShow();
}

void BSInterstitialBannerSystem::recalculateShowCountsForDayAndSession() {
  const int session = KVBPreferences::getGameSessionsCount();
  if (session > KVBPreferences::sharedGetIntForKey(kLastSession)) {
    KVBPreferences::sharedSetIntForKey(session, kLastSession);
    KVBPreferences::sharedSetIntForKey(0, kShowsSession);
  }
  const PlistValue dayStart = KVBPreferences::sharedGetObjectForKey(kLastDay);
  const double now = WallClock::now();
  // The window starts at the first check after the old one has run out, not at midnight. Started
  // at 1000, it still holds at 87400 and restarts at 87401.
  if (dayStart.type() != PlistValue::Type::Date || now > dayStart.asDate() + kDaySeconds) {
    KVBPreferences::sharedSetObjectForKey(PlistValue::date(now), kLastDay);
    KVBPreferences::sharedSetIntForKey(0, kShowsDay);
  }
}

bool BSInterstitialBannerSystem::capReached(const char* capKey, const char* countKey) const {
  const std::optional<std::string> cap = storedString(capKey);
  // A cap of 3 lets counts 0, 1 and 2 pass and refuses at 3. A cap of 0 refuses every request,
  // unlike the lifetime cap, where 0 means no limit.
  return cap && KVBPreferences::sharedGetIntForKey(countKey) >= xmlIntValue(*cap);
}

BaseBanner* BSInterstitialBannerSystem::chooseBanner() {
  if (bannersProvidedCount == 0) {
    BaseBanner* heaviest = nullptr;
    float most = 0;
    for (const Ref<BaseBanner>& banner : bannersList_) {
      // The strict comparison gives a tie to the earlier banner and passes over weights of 0 or
      // less; if no weight is above 0 the result is null.
      if (static_cast<float>(banner->weight) > most) {
        most = static_cast<float>(banner->weight);
        heaviest = banner.get();
      }
    }
    return heaviest;
  }
  float total = 0;
  for (const Ref<BaseBanner>& banner : bannersList_) total += static_cast<float>(banner->weight);
  // Weights 1 and 3 with a draw of one half give x = 2: the first banner leaves 1, the second
  // leaves -2 and is chosen. If rounding keeps x from going below 0, the last banner is taken.
  float x = total * static_cast<float>(Random::shared().nextUInt32() * 0x1p-32);
  BaseBanner* chosen = nullptr;
  for (const Ref<BaseBanner>& banner : bannersList_) {
    chosen = banner.get();
    x -= static_cast<float>(banner->weight);
    if (x < 0) break;
  }
  return chosen;
}

// A banner with a lifetime cap of L is shown at most L times.
bool BSInterstitialBannerSystem::takeLifetimeShow(const BaseBanner& banner) const {
  // The count is kept per banner, while the one cap value applies to all banners. Shows are
  // counted even without a cap, so one that arrives later takes the earlier shows into account.
  const std::string key = std::string(kMaxLifetime) + "_" + std::to_string(banner.identifier);
  const int shown = KVBPreferences::sharedGetIntForKey(key);
  const std::optional<std::string> cap = storedString(kMaxLifetime);
  const int limit = cap ? xmlIntValue(*cap) : 0;
  if (limit != 0 && shown >= limit) return false;
  KVBPreferences::sharedSetIntForKey(shown + 1, key);
  KVBPreferences::sharedSavePreferences();
  return true;
}

Ref<BSInterstitialBanner> BSInterstitialBannerSystem::getBannerToShow() {
  recalculateShowCountsForDayAndSession();
  if (capReached(kMaxPerSession, kShowsSession) || capReached(kMaxPerDay, kShowsDay)) {
    return nullptr;
  }
  KVBPreferences::sharedSetIntForKey(KVBPreferences::sharedGetIntForKey(kShowsSession) + 1,
                                     kShowsSession);
  KVBPreferences::sharedSetIntForKey(KVBPreferences::sharedGetIntForKey(kShowsDay) + 1, kShowsDay);
  KVBPreferences::sharedSavePreferences();
  BaseBanner* banner = chooseBanner();
  // Raised only after the choice, because chooseBanner takes the heaviest banner while this is
  // still 0.
  ++bannersProvidedCount;
  if (banner == nullptr || banner->fakeBanner) return nullptr;
  Ref<Image> picture = banner->getImage();
  // The picture is tested first so that a banner without one does not use up a lifetime show.
  if (!picture || !takeLifetimeShow(*banner)) return nullptr;
  return create<BSInterstitialBanner>(banner, picture.get());
}
