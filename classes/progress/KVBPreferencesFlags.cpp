/*
 * Keeps launch dates, session counts and one-time flags, each under its own preference key. Some
 * launch state lives instead in fields of the shared instance, is not stored here, and reads as
 * false while no instance exists. Setters differ in how the value reaches the disk: some only set
 * it, some save at once, and some save in the background so that a frame does not wait. The first
 * launch date and first app version are recorded by their own getters when nothing is stored yet.
 */
#include "classes/progress/KVBPreferences.h"
#include "classes/services/AppIdentity.h"
#include "classes/services/BannerFeedParameters.h"
#include "platform/WallClock.h"
#include "tillerkit/core/CurrentLocale.h"

// Launch and session values, the in-memory launch flags, and the age,
// tracking and notification flags.

namespace {

int readInt(const std::string& k) { return Preferences::sharedGetIntForKey(k); }
bool readBool(const std::string& k) { return Preferences::sharedGetBooleanForKey(k); }

// A flag lost to a crash right after is set again (a question asked again):
// it is saved without making the frame wait for the disk.
void setAndSave(bool value, const std::string& k) {
  Preferences::sharedSetBooleanForKey(value, k);
  Preferences::sharedSavePreferencesInBackground();
}

}  // namespace

// --- Launch and session ---

double KVBPreferences::getFirstLaunchDate() {
  const PlistValue stored = sharedGetObjectForKey("PREFS_FIRST_LAUNCH_DATE");
  // A stored value of another type counts as missing and is replaced by the current time.
  if (stored.type() == PlistValue::Type::Date) return stored.asDate();
  const double now = WallClock::now();
  // Recording the time here makes later reads return this same moment instead of a new one.
  setFirstLaunchDate(now);
  return now;
}

void KVBPreferences::setFirstLaunchDate(double secondsSince1970) {
  sharedSetObjectForKey(PlistValue::date(secondsSince1970), "PREFS_FIRST_LAUNCH_DATE");
}

// Unlike getFirstLaunchDate, this records nothing when no date is stored.
double KVBPreferences::getLastLaunchDate() {
  return sharedGetObjectForKey("PREFS_LAST_LAUNCH_DATE").asDate();
}

void KVBPreferences::setLastLaunchDate(double secondsSince1970) {
  sharedSetObjectForKey(PlistValue::date(secondsSince1970), "PREFS_LAST_LAUNCH_DATE");
}

// The version running at the first call is stored and then returned from there, so it stays the
// same after the app is updated.
std::string KVBPreferences::getFirstAppVersion() {
  const PlistValue stored = sharedGetObjectForKey("PREFS_FIRST_APP_VERSION");
  if (stored.type() == PlistValue::Type::String) return stored.asString();
  const std::string version = AppIdentity::current().shortVersion();
  sharedSetStringForKey(version, "PREFS_FIRST_APP_VERSION");
  return version;
}

int KVBPreferences::getGameSessionsCount() { return readInt("GAME_SESSIONS_COUNT"); }

void KVBPreferences::setGameSessionsCount(int count) {
  sharedSetIntForKey(count, "GAME_SESSIONS_COUNT");
}

int KVBPreferences::getResultScreenShownCount() { return readInt("PREFS_RESULT_SCREEN_COUNT"); }

// Saves at once, whereas setGameSessionsCount only sets its value and leaves the save to others.
void KVBPreferences::setResultScreenShownCount(int count) {
  sharedSetIntForKey(count, "PREFS_RESULT_SCREEN_COUNT");
  sharedSavePreferences();
}

bool KVBPreferences::isCurtainBannerWasForcedInThisSession() {
  return readBool("PREFS_CURTAIN_FORCED");
}

// The flag is kept in the saved preferences, so it stays set across restarts until false is
// stored.
void KVBPreferences::setCurtainBannerWasForcedInThisSession(bool forced) {
  setAndSave(forced, "PREFS_CURTAIN_FORCED");
}

std::string KVBPreferences::getLastPackAndLevel() {
  return sharedGetObjectForKey("PREFS_LAST_LEVEL").asString();
}

void KVBPreferences::setLastPackAndLevel(const std::string& packAndLevel) {
  sharedSetStringForKey(packAndLevel, "PREFS_LAST_LEVEL");
  // Set as the level opens, where a frame must not wait for the disk.
  sharedSavePreferencesInBackground();
}

bool KVBPreferences::isFirstLaunch() {
  // The null test comes first, so a call made before the shared instance exists gives false
  // instead of reading through a null pointer.
  return sharedInstance() != nullptr && sharedInstance()->firstLaunch;
}

void KVBPreferences::setFirstLaunch(bool first) {
  // Without an instance the new value is dropped, not remembered for later.
  if (sharedInstance()) sharedInstance()->firstLaunch = first;
}

bool KVBPreferences::shouldShowUpdatePopup() {
  return sharedInstance() != nullptr && sharedInstance()->showUpdatePopup;
}

void KVBPreferences::disableUpdatePopup() {
  if (sharedInstance()) sharedInstance()->showUpdatePopup = false;
}

bool KVBPreferences::shouldPlayLevelScroll() { return false; }

void KVBPreferences::disablePlayLevelScroll() {
  if (sharedInstance()) sharedInstance()->playLevelScroll = false;
}

bool KVBPreferences::isFirstLaunchAfterUpdate() {
  return sharedInstance() != nullptr && sharedInstance()->firstLaunchAfterUpdate;
}

bool KVBPreferences::shouldShowNewCartoonPopup() {
  return readBool("PREFS_SHOULD_SHOW_NEW_CARTOON_POPUP");
}

void KVBPreferences::setShouldShowNewCartoonPopup(bool show) {
  sharedSetBooleanForKey(show, "PREFS_SHOULD_SHOW_NEW_CARTOON_POPUP");
}

int KVBPreferences::getCountOfCartoons() { return readInt("PREFS_COUNT_OF_CARTOONS"); }

void KVBPreferences::setCountOfCartoons(int count) {
  sharedSetIntForKey(count, "PREFS_COUNT_OF_CARTOONS");
}

bool KVBPreferences::getUserSawVideoplayer() {
  // The setter below uses the same text. Changing the key, odd spelling included, would lose flags
  // already saved under it.
  return readBool("User has seen videolpayer screen");
}

void KVBPreferences::setUserSawVideoplayer(bool saw) {
  sharedSetBooleanForKey(saw, "User has seen videolpayer screen");
}

bool KVBPreferences::shouldHideSocialNetworks() {
  // The banner parameter can only add hiding. When it is false the locale still decides, so "zh"
  // hides the networks either way.
  if (BannerFeedParameters::current().additionalParameter("hidesocialnetworks").asBoolean()) {
    return true;
  }
  return currentLocale() == "zh";
}

bool KVBPreferences::shouldCleanGCCache() { return false; }

std::string KVBPreferences::uniqueApplicationID() {
  AppIdentity& identity = AppIdentity::current();
  // Joined in this order with no separator; changing either would give an existing installation a
  // different identifier.
  return identity.deviceIdentifier() + identity.bundleIdentifier();
}

// --- Age, tracking and notifications ---

bool KVBPreferences::isAgeRestrictionsProcessed() {
  return readBool("PREFS_AGE_RESTRICTIONS_PROCESSED");
}

// Separate from the flag set by turnAgeRestrictionsOff: marking the restrictions as processed does
// not turn them off.
void KVBPreferences::setAgeRestrictionsProcessed() {
  setAndSave(true, "PREFS_AGE_RESTRICTIONS_PROCESSED");
}

void KVBPreferences::turnAgeRestrictionsOff() { setAndSave(true, "PREFS_AGE_RESTRICTIONS_OFF"); }

bool KVBPreferences::isAgeRestrictionsOff() { return readBool("PREFS_AGE_RESTRICTIONS_OFF"); }

void KVBPreferences::setAgeIsSentToServer(bool sent) { setAndSave(sent, "PREFS_AGE_IS_SENT"); }

void KVBPreferences::setUserCoppaAge(int age) {
  // The age is saved before the call returns, unlike the age flags above, which are saved in the
  // background.
  sharedSetIntForKey(age, "PREFS_USER_COPPA_AGE");
  sharedSavePreferences();
}

int KVBPreferences::userCoppaAge() { return readInt("PREFS_USER_COPPA_AGE"); }

// Follows the age flag alone, so tracking counts as enabled only after turnAgeRestrictionsOff. The
// passed flag below does not affect it.
bool KVBPreferences::isOurTrackingEnabled() { return isAgeRestrictionsOff(); }

bool KVBPreferences::isOurTrackingPassed() { return readBool("PREFS_IS_OUR_TRACKING_PASSED"); }

void KVBPreferences::setOurTrackingPassed(bool passed) {
  sharedSetBooleanForKey(passed, "PREFS_IS_OUR_TRACKING_PASSED");
}

bool KVBPreferences::getCurtainInPauseMenuOpened() {
  return readBool("PREFS_CURTAIN_PAUSE_MENU_OPENED");
}

void KVBPreferences::setCurtainInPauseMenuOpened(bool opened) {
  sharedSetBooleanForKey(opened, "PREFS_CURTAIN_PAUSE_MENU_OPENED");
}

bool KVBPreferences::isRegisteredForNotification() {
  return readBool("PREFS_REGISTERED_FOR_NOTIFICATION");
}

void KVBPreferences::setRegisteredForNotification() {
  setAndSave(true, "PREFS_REGISTERED_FOR_NOTIFICATION");
}

// Each level number has its own key, ending in "_7" for level 7. The box is not part of it, so
// equal level numbers in different boxes share one flag.
void KVBPreferences::setAskedForNotificationOnLevel(int level) {
  sharedSetBooleanForKey(true, "PREFS_ASKED_FOR_NOTIFICATION_ON_LEVEL_" + std::to_string(level));
}

bool KVBPreferences::isAskedForNotificationOnLevel(int level) {
  return readBool("PREFS_ASKED_FOR_NOTIFICATION_ON_LEVEL_" + std::to_string(level));
}

// This answer and the two below are fixed and read no stored preference.
bool KVBPreferences::isPeopleAnalyticsEnabled() { return true; }

bool KVBPreferences::isEventAnalyticsEnabled() { return true; }

bool KVBPreferences::isExternalAdsEnabled() { return false; }
