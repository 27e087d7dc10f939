/*
 * Merges the caller's parameters over a few progress figures and sends the result to one analytics
 * client, then adds a larger player profile to the same dictionary for a second client when the
 * event's name is in the installed set. Each client has its own stored switch and preference, so
 * one can be off while the other still receives. Two values live for the run in function-local
 * statics: the allowed names, empty until installed, and the sister applications, searched for on
 * first demand and kept until forgotten. Building the profile asks for that list, so a people
 * event can be what triggers the device search.
 */
#include <ctime>
#include <optional>
#include <string>

#include "classes/progress/KVBPreferences.h"
#include "classes/root/KVBRootController.h"
#include "classes/services/AppIdentity.h"
#include "classes/services/BannerFeedParameters.h"
#include "platform/AnalyticsClient.h"
#include "platform/Config.h"
#include "platform/InstalledApps.h"
#include "platform/Log.h"
#include "platform/WallClock.h"
#include "tillerkit/base/Diagnostics.h"

// The analytics funnel: every event of the game with the player's progress
// figures, to the event analytics and, for the allowed events with the
// player's profile, to the people analytics; the list of sister applications
// found on the device; the launch cohort.

namespace {

// Events with more parameters than this are reported (and still sent).
constexpr size_t kMaxEventParameters = 10;
// 1 January 2013, 00:00 UTC.
constexpr double kCohortEpoch = 1356998400;
constexpr double kSecondsPerDay = 60 * 60 * 24;
// Switches of the analytics services, from the banner feed's parameters.
constexpr int kEventAnalyticsOffBit = 128;
// Used as a number in a preference key, not as a mask: each switch is a separate stored boolean.
constexpr int kPeopleAnalyticsOffBit = 256;
// Applies to versions as well as codes, since both pass through isPlainName; 64 characters are
// accepted, 65 are not.
constexpr size_t kMaxAppCodeLength = 64;

// Names are compared exactly, including case and the hyphens in some of them. An event missing
// here can still reach the event analytics but not the people analytics once this table is
// installed as the allowed set.
const char* const kPeopleAnalyticsEvents[] = {
    "LAUNCH_FIRST_TIME",
    "LAUNCH_SESSION_START",
    "LAUNCH_VIA_PUSH",
    "MMENU_INTERSTITIAL_SHOWN",
    "MMENU_INTERSTITIAL_PRESSED",
    "MMENU_SCREEN_SHOWN",
    "MMENU_BANNER_SHOWN",
    "MMENU_BANNER_PRESSED",
    "MMENU_BANNER_CLOSED",
    "MMENU_CURTAIN_PULLED",
    "SEASONSEL_SEASON_PRESSED",
    "SEASONSEL_CARTOONS_PRESSED",
    "SEASONSEL_SEASON_UNLOCKED",
    "CARTOONSEL_SCREEN_SHOWN",
    "CARTOONSEL_CARTOON_PRESSED",
    "CARTOONSEL_BANNER_SHOWN",
    "CARTOONSEL_BANNER_PRESSED",
    "BOXSEL_BANNER_SHOWN",
    "BOXSEL_BANNER_PRESSED",
    "BOXSEL_BOX_PRESSED",
    "BOXSEL_GETSUPPOWBT_PRESSED",
    "BOXSEL_MOREGAMES_SHOWN",
    "BOXSEL_MOREGAMES_PRESSED",
    "LEVSEL_GETSUPPOWBT_PRESSED",
    "LEVSCR_LEVEL_WON",
    "LEVSCR_DRAWING_FOUND",
    "LEVSCR_SUPERON_PRESSED",
    "LEVSCR_GETSUPPOWBT_PRESSED",
    "LEVSCR_SP-POPUP_SHOWN",
    "LEVSCR_SP-POPUP-GET_PRESSED",
    "LEVSCR_SP-POPUP-NEVERSHOW_PRESSED",
    "LEVSCR_SP-POPUP-CLOSE_PRESSED",
    "LEVSCR_HINT_USED",
    "SUPPOWSCR_SCREEN_SHOWN",
    "SUPPOWSCR_EXITBT_PRESSED",
    "SUPPOWSCR_VIDEOBT_PRESSED",
    "SUPPOWSCR_HINT_PRESSED",
    "LEVMENU_SKIPBT_PRESSED",
    "LEVMENU_LEVSELBT_PRESSED",
    "LEVMENU_MMENUBT_PRESSED",
    "LEVMENU_BANNER_SHOWN",
    "LEVMENU_BANNER_PRESSED",
    "LEVMENU_CURTAIN_PULLED",
    "LEVWONSCR_PUSH-POPUP_SHOWN",
    "LEVWONSCR_PUSH-POPUP_ACCEPTED",
    "LEVWONSCR_INTERSTITIAL_SHOWN",
    "LEVWONSCR_INTERSTITIAL_PRESSED",
    "LEVWONSCR_BANNER_SHOWN",
    "LEVWONSCR_BANNER_PRESSED",
    "LEVWONSCR_BANNER_CLOSED",
    "PRESSCR_SUPERPOWER_ADDED",
    "CARTOONPOPUP_POPUP_SHOWN",
    "CARTOONPOPUP_WATCH_PRESSED",
    "CARTOONPOPUP_CLOSEBT_PRESSED",
    "CUSTOM_HINTPRESENT_SHOWN",
    "CUSTOM_HINTPRESENT_USED",
    "CUSTOM_HINTPRESENT_CLOSED",
    "CUSTOM_HINTPROMOLEVSCR_SHOWN",
    "CUSTOM_HINTPROMOLEVSCR_PRESSED",
    "CUSTOM_HINTPROMOLEVSCR_CLOSED",
    "CUSTOM_HINTPROMORESULT_SHOWN",
    "CUSTOM_HINTPROMORESULT_PRESSED",
    "COPPA_SCREEN_SHOWN",
    "DAILYGIFT_SCREEN_SHOWN",
    "DAILYGIFT_SCREEN_TAKEN",
    "TUTORIAL_SUPERPOWER_COMPLETED",
    "TUTORIAL_SUPERPOWER_SHOWN",
    "TUTORIAL_MAGNET_COMPLETED",
    "TUTORIAL_MAGNET_SHOWN",
    "KVB3_PLAYNOW_PRESSED",
    "KVB3_NOTIFYME_ADDED",
    "KVB3_NOTIFYME_SHOWN",
    "KVB3_PLAYNOW_SHOWN",
};

// Empty until installPeopleAnalyticsAllowedEvents fills it, and while it is empty no event goes to
// the people analytics.
std::set<std::string>& allowedEvents() {
  static std::set<std::string> events;
  return events;
}

// The run's sister applications, with their versions where known.
std::optional<std::vector<std::string>>& sisterApps() {
  // No value means the search has not run yet; an empty vector means it ran and found nothing, and
  // is not repeated.
  static std::optional<std::vector<std::string>> apps;
  return apps;
}

// Builds the key from the decimal number, so 128 reads "BANNER_PARAMS_128". A set switch turns its
// service off.
bool switchIsSet(int bit) {
  return Preferences::sharedGetBooleanForKey("BANNER_PARAMS_" + std::to_string(bit));
}

int intPreference(const char* key) { return Preferences::sharedGetIntForKey(key); }

// "dd-MM-yyyy" in local time.
std::string dayText(double secondsSince1970) {
  const time_t t = static_cast<time_t>(secondsSince1970);
  tm local{};
  localtime_r(&t, &local);
  // A date with a four-digit year takes 10 characters and the terminator, 11 in all.
  char text[16];
  std::strftime(text, sizeof text, "%d-%m-%Y", &local);
  return text;
}

// Codes and versions from the banner feed and the pasteboards end up in tags,
// property names and URLs: only plain names are taken.
bool isPlainName(const std::string& text) {
  if (text.empty() || text.size() > kMaxAppCodeLength) return false;
  for (char c : text) {
    // The colon has to stay excluded: it separates code from version in the stored list, and the
    // readers split at the first one. The explicit ranges also keep the test independent of the
    // locale.
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '.' || c == '-';
    if (!plain) return false;
  }
  return true;
}

// URL schemes cannot contain underscores, so the code is stripped before it is used as one. The
// parameter is a copy, and the caller's code keeps its underscores.
std::string withoutUnderscores(std::string code) {
  std::erase(code, '_');
  return code;
}

// The code (with ":version" when its pasteboard holds one) when the
// application is found on the device; none otherwise.
std::optional<std::string> findSisterApp(const std::string& code) {
  InstalledApps& apps = InstalledApps::current();
  const std::string prefix = Config::string("maker_domain_prefix", "org.marrowbell");
  // The pasteboard name with the domain prefix is tried first, and the bare code only when that
  // one is absent.
  std::optional<InstalledApps::Pasteboard> board = apps.namedPasteboard(prefix + "." + code);
  if (!board) board = apps.namedPasteboard(code);
  if (board) {
    // A pasteboard without a usable version still proves that the application is there, so the
    // code is returned alone.
    const bool hasVersion = board->string && isPlainName(*board->string);
    return hasVersion ? code + ":" + *board->string : code;
  }
  const std::string scheme = withoutUnderscores(code);
  // A code made only of underscores leaves an empty scheme, which is not tried. A match here
  // carries no version, and the result is the stripped form: "my_app" gives "myapp".
  if (!scheme.empty() && apps.canOpenURL(scheme + "://")) return scheme;
  return std::nullopt;
}

std::vector<std::string> findSisterApps() {
  std::vector<std::string> found;
  const PlistValue list = BannerFeedParameters::current().additionalParameter("app_list");
  for (const PlistValue& item : list.asArray()) {
    const std::string& code = item.asString();
    // A bad entry is skipped on its own; the rest of the list is still searched.
    if (!isPlainName(code)) {
      Log::debug("analytics: an application code of the banner feed was not a plain name");
      continue;
    }
    if (std::optional<std::string> app = findSisterApp(code)) found.push_back(*app);
  }
  return found;
}

int completedLevelsInAllPacks() {
  int total = 0;
  for (int pack = 0; pack < KVBPreferences::PACKS_COUNT; ++pack) {
    total += KVBPreferences::getTotalCompletedLevelsInPack(pack);
  }
  return total;
}

int completedPacks() {
  int count = 0;
  for (int pack = 0; pack < KVBPreferences::PACKS_COUNT; ++pack) {
    // Only a pack with exactly LEVELS_PER_PACK completed levels counts; a partly finished one adds
    // nothing.
    if (KVBPreferences::getTotalCompletedLevelsInPack(pack) == KVBPreferences::LEVELS_PER_PACK) {
      ++count;
    }
  }
  return count;
}

}  // namespace

void KVBRootController::logEvent(const std::string& name) { logEventWithParameters(name, {}); }

void KVBRootController::logEventWithParameters(const std::string& name,
                                               const PlistValue::Dictionary& parameters) {
  PlistValue::Dictionary all = getGlobalLoggingParams();
  // The caller wins on a shared key: passing "levels_won" replaces the global figure for the event
  // analytics.
  for (const auto& [key, value] : parameters) all[key] = value;
  if (!switchIsSet(kEventAnalyticsOffBit) && KVBPreferences::isEventAnalyticsEnabled()) {
    // Counts distinct keys after the merge. The global figures take five, so a caller can add five
    // new keys; a sixth makes 11 and is reported.
    if (all.size() > kMaxEventParameters) {
      reportAssertion("Too many parameters (" + std::to_string(all.size()) + ") in the event " +
                      name);
    }
    AnalyticsClient::events().logEvent(name, all);
  }
  // Tested before the profile is built, so events that are not sent here cost neither the
  // preference reads nor a possible device search.
  if (switchIsSet(kPeopleAnalyticsOffBit) || !KVBPreferences::isPeopleAnalyticsEnabled() ||
      allowedEvents().count(name) == 0) {
    return;
  }
  // Here the profile wins over both the caller and the global figures, so "levels_won" becomes the
  // sum over all packs. The event analytics call is already done, so the profile does not reach
  // it.
  for (const auto& [key, value] : getGlobalPeopleLoggingParams()) all[key] = value;
  AnalyticsClient::people().logEvent(name, all);
}

PlistValue::Dictionary KVBRootController::getGlobalLoggingParams() {
  return {
      {"levels_won", KVBPreferences::getTotalCompletedLevels()},
      {"stars_collected", KVBPreferences::getTotalStars()},
      {"times_played", KVBPreferences::getGameSessionsCount()},
      {"boxes_unlocked", getUnlockedBoxesCount()},
      {"SP_left", KVBPreferences::getSuperpowersCount()},
  };
}

PlistValue::Dictionary KVBRootController::getGlobalPeopleLoggingParams() {
  const double firstLaunch = KVBPreferences::getFirstLaunchDate();
  const double now = WallClock::now();
  const std::string lastPlayed = KVBPreferences::getLastPackAndLevel();
  PlistValue::Dictionary profile;
  // Codes are asked for without versions so that the property name stays the same when an
  // application is updated.
  for (const std::string& app : getSisterAppsWithVersions(false)) profile["installed_" + app] = 1;
  // Whole elapsed 24-hour periods, not calendar days: 36 hours after the first launch gives 1.
  profile["days_in_game"] = static_cast<int>((now - firstLaunch) / kSecondsPerDay);
  profile["levels_won"] = completedLevelsInAllPacks();
  profile["boxes_completed"] = completedPacks();
  profile["lastplayed_level"] = lastPlayed.empty() ? std::string("none") : lastPlayed;
  profile["SP_used"] = intPreference("PREFS_SUPERPOWERS_TOTAL_USED");
  profile["SP_gifted"] = intPreference("PREFS_SUPERPOWERS_TOTAL_GIFTED");
  profile["cartoons_showed"] = KVBPreferences::getUserSawVideoplayer();
  profile["blue_stars_collected"] = KVBPreferences::getTotalBlueStars();
  profile["interstitails_seen"] = intPreference("Interstitial_times_shown");
  profile["interstitails_clicked"] = intPreference("Interstitial_times_pressed");
  profile["banners_seen"] = intPreference("totalBannersShown");
  profile["banners_clicked"] = intPreference("totalBannersPressed");
  profile["hints_used"] = KVBPreferences::getUsedHints();
  profile["cohort_id"] = launchWeekNumber();
  profile["age"] = KVBPreferences::userCoppaAge();
  profile["start_date"] = dayText(firstLaunch);
  profile["last_login"] = dayText(now);
  profile["joinversion"] = KVBPreferences::getFirstAppVersion();
  return profile;
}

// Only builds the set from the table; it takes effect once passed to
// installPeopleAnalyticsAllowedEvents.
std::set<std::string> KVBRootController::createPeopleAnalyticsAllowedEventsSet() const {
  return std::set<std::string>(std::begin(kPeopleAnalyticsEvents),
                               std::end(kPeopleAnalyticsEvents));
}

const std::set<std::string>& KVBRootController::peopleAnalyticsAllowedEvents() {
  return allowedEvents();
}

// Replaces the whole set rather than adding to it. References from peopleAnalyticsAllowedEvents
// stay valid and show the new contents.
void KVBRootController::installPeopleAnalyticsAllowedEvents(std::set<std::string> events) {
  allowedEvents() = std::move(events);
}

void KVBRootController::startStatistics() {
  AnalyticsClient::events().startSession(
      Config::string("event_analytics_key", "QMWTRPLA4HNUXEKY3JCB"));
  AnalyticsClient& people = AnalyticsClient::people();
  people.startSession(Config::string("people_analytics_token", "5c91e0a7d4f2b86310ce9a4f7d2b58e6"));
  // These two properties are registered with the people client only; the event client gets just
  // its session start.
  people.registerSuperProperties({{"app", "Marrowbell"}, {"version", getAppVersion()}});
}

int KVBRootController::launchWeekNumber() {
  // The cast drops the fraction: a first launch 10 days after the epoch is 1.43 weeks and gives 1,
  // and the first seven days give 0.
  const double weeks = (KVBPreferences::getFirstLaunchDate() - kCohortEpoch) / 60 / 60 / 24 / 7;
  return static_cast<int>(weeks);
}

std::vector<std::string> KVBRootController::getSisterAppsWithVersions(bool withVersions) {
  // The first call fixes the answer, even an empty one. A later change to the feed's list is not
  // seen until forgetSisterApps is called.
  if (!sisterApps()) sisterApps() = findSisterApps();
  if (withVersions) return *sisterApps();
  std::vector<std::string> codes;
  // Without a colon, find returns npos and substr keeps the whole text, so both "abc:1.2" and
  // "abc" give "abc".
  for (const std::string& app : *sisterApps()) codes.push_back(app.substr(0, app.find(':')));
  return codes;
}

std::vector<std::string> KVBRootController::getSisterAppsOL() {
  std::vector<std::string> pairs;
  // Each entry is taken by value because it is edited in place: "abc:1.2" becomes "abc=1.2", and
  // "abc" becomes "abc=".
  for (std::string app : getSisterAppsWithVersions(true)) {
    const size_t colon = app.find(':');
    if (colon == std::string::npos) {
      app += "=";
    } else {
      app[colon] = '=';
    }
    pairs.push_back(app);
  }
  return pairs;
}

// Resets to no value instead of clearing the vector, so the next request searches again.
void KVBRootController::forgetSisterApps() { sisterApps().reset(); }

int KVBRootController::getUnlockedBoxesCount() {
  int count = 0;
  for (int pack = 0; pack < KVBPreferences::PACKS_COUNT; ++pack) {
    // Any nonzero state of the first level counts the box as unlocked; the other levels are not
    // looked at.
    if (KVBPreferences::getUnlockedForPackLevel(pack, 0) != 0) ++count;
  }
  return count;
}

std::string KVBRootController::getAppVersion() { return AppIdentity::current().bundleVersion(); }
