/*
 * Carries notifications between the platform services and the game. Registering starts a chain:
 * the notification types, then the remote registration, then the token, which is stored and handed
 * to the push client with the device's tags. A local notification is found again by its id, kept
 * as a key of its userInfo, and so the daily-gift reminder can be replaced instead of doubled. A
 * check that renews itself each second shows the notifications that came due as alerts and passes
 * them to the push client.
 */
#include <algorithm>
#include <string>

#include "classes/app/KVBApp.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBResourceMgr.h"
#include "classes/root/KVBRootController.h"
#include "platform/LocalNotifications.h"
#include "platform/Log.h"
#include "platform/PushClient.h"
#include "platform/TimerQueue.h"
#include "platform/WallClock.h"
#include "tillerkit/core/Alerts.h"
#include "tillerkit/core/ApplicationSettings.h"
#include "tillerkit/core/ResourceMgr.h"

// Notifications: registration, the device token and tags for the push
// client, the daily-gift reminder and the local notifications that come due.

namespace {

constexpr int kStringsResource = 53;
// The resource number fills the bits above the low 16 and the string's number the low 16: 53 << 16
// is 3473408, and with 292 the id is 3473700.
constexpr StringID kDailyGiftReminderText = (kStringsResource << 16) | 292;
constexpr double kSecondsPerDay = 86400;
// The calendar's era unit: the reminder does not repeat.
constexpr int kEraRepeatInterval = 2;
constexpr double kNotificationCheckSeconds = 1;

// Null when there is no shared application or it is of another class, so the result must be tested
// before use.
KVBApp* game() { return dynamic_cast<KVBApp*>(Application::sharedApplication()); }

PlistValue::Dictionary tag(const char* name, PlistValue value, const char* type) {
  return {{"name", name}, {"value", std::move(value)}, {"type", type}};
}

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "" : separator) + items[i];
  return text;
}

}  // namespace

// Being static, it reaches the instance through the shared application. The handler is called
// directly here, right after the types are registered; without a KVBApp the chain ends at that
// point.
void KVBApp::registerForNotification() {
  LocalNotifications::shared().registerUserNotificationSettings(kNotificationTypes);
  if (KVBApp* app = game()) app->applicationDidRegisterUserNotificationSettings(kNotificationTypes);
}

void KVBApp::applicationDidRegisterUserNotificationSettings(int /*types*/) {
  // The callback holds a plain this, so the application has to outlive a registration that still
  // waits for its token.
  PushClient::shared().registerForRemoteNotifications([this](const std::vector<uint8_t>& token) {
    applicationDidRegisterForRemoteNotificationsWithDeviceToken(token);
  });
}

void KVBApp::applicationDidRegisterForRemoteNotificationsWithDeviceToken(
    const std::vector<uint8_t>& deviceToken) {
  const std::string hex = deviceTokenHex(deviceToken);
  Preferences::sharedSetStringForKey(hex, "PREFS_PUSH_DEVICE_TOKEN");
  // Gathered at this moment, so the tags tell the player's progress as it stands when the token
  // arrives.
  const PlistValue::Array tags = deviceTags();
  PushClient& push = PushClient::shared();
  push.setTrackingIdentifier(AppIdentity::current().deviceIdentifier());
  push.registerDeviceToken(hex, tags);
}

void KVBApp::applicationDidFailToRegisterForRemoteNotificationsWithError(const std::string& error) {
  Log::info("Registration for remote notification failed with error: " + error);
  AlertRequest alert;
  alert.title = "Registration for remote notification failed with error";
  alert.message = error;
  alert.buttons = {"Ok"};
  presentAlert(alert);
}

void KVBApp::applicationDidReceiveRemoteNotification(const PlistValue::Dictionary& payload) {
  PushClient::shared().handleReceivedNotification(payload);
}

void KVBApp::applicationDidReceiveLocalNotification(const LocalNotification& notification) {
  PushClient::shared().handleAcceptedLocalNotification(notification.dictionary());
}

std::string KVBApp::deviceTokenHex(const std::vector<uint8_t>& deviceToken) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  // The high four bits come first: 0x0a gives "0a" and 0xf3 gives "f3". The leading zero is kept,
  // so the text is twice as long as the token has bytes.
  for (uint8_t byte : deviceToken) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xf];
  }
  return hex;
}

PlistValue::Array KVBApp::deviceTags() {
  ApplicationSettings* settings = sharedAppSettings();
  // Without settings the language tag is still sent, with an empty value, so the list keeps its
  // nine entries and their order.
  const std::string language = settings != nullptr ? settings->getString(SETTING_LOCALE) : "";
  return {
      tag("age", KVBPreferences::userCoppaAge(), "numeric"),
      tag("boxes_unlocked", KVBRootController::getUnlockedBoxesCount(), "numeric"),
      tag("levels_won", KVBPreferences::getTotalCompletedLevels(), "numeric"),
      tag("banners_shown", Preferences::sharedGetIntForKey("totalBannersShown"), "numeric"),
      tag("banners_clicked", Preferences::sharedGetIntForKey("totalBannersPressed"), "numeric"),
      tag("sp_used", Preferences::sharedGetIntForKey("PREFS_SUPERPOWERS_TOTAL_USED"), "numeric"),
      tag("sp_left", KVBPreferences::getSuperpowersCount(), "numeric"),
      tag("language", language, "string"),
      tag("our_games_installed", joined(KVBRootController::getSisterAppsOL(), ";"), "string"),
  };
}

// --- Local notifications ---------------------------------------------------------------

void KVBApp::scheduleLocalNotificationAfterWithMessageAndId(int seconds, const std::string& message,
                                                            int id) {
  LocalNotification notification;
  notification.fireDate = WallClock::now() + seconds;
  notification.repeatInterval = kEraRepeatInterval;
  notification.alertBody = message;
  notification.applicationIconBadgeNumber = 1;
  // The id goes in as a key because cancelLocalNotification looks for the key alone and does not
  // read the value.
  notification.userInfo = {{std::to_string(id), ""}};
  LocalNotifications::shared().scheduleLocalNotification(notification);
}

void KVBApp::cancelLocalNotification(int id) {
  LocalNotifications& notifications = LocalNotifications::shared();
  for (const LocalNotification& scheduled : notifications.scheduledLocalNotifications()) {
    if (scheduled.userInfo.count(std::to_string(id)) != 0) {
      // Returning at once also keeps the loop from stepping on through the list after a cancel
      // that may have changed it.
      notifications.cancelLocalNotification(scheduled.identifier);
      return;
    }
  }
}

// At most one reminder is pending, due one day after the last gift taken.
void KVBApp::rearmDailyGiftReminder() {
  // Both early returns come before the cancel: with no text to show or no stamp to count from, a
  // reminder already pending is left as it is.
  ResourceMgr* resources = sharedResourceMgr();
  if (resources == nullptr ||
      !resources->hasResource(KVBResourceMgr::mapResource(kStringsResource))) {
    return;
  }
  const PlistValue stamp = Preferences::sharedGetObjectForKey("LAST_DAILY_GIFT_TIME_STAMP");
  if (stamp.isNone()) return;
  // Cancelled before the remaining time is looked at, so a reminder whose day has passed is
  // removed even though no new one follows.
  cancelLocalNotification(DAILY_GIFT_NOTIFICATION_ID);
  // A gift taken 3600 s ago leaves 86400 - 3600 = 82800 s; one taken two days ago leaves -86400 s
  // and gets no reminder.
  const double remaining = stamp.asReal() + kSecondsPerDay - WallClock::now();
  // The negated form also returns for a NaN, for which every comparison is false; it must not
  // reach the cast below.
  if (!(remaining > 0)) return;
  // A stamp from the future (a changed clock, an edited file) waits one day
  // at most; the cast never sees a value an int cannot hold.
  const int seconds = static_cast<int>(std::min(remaining, kSecondsPerDay));
  Log::info("Daily gift local notification will alarm in " + std::to_string(seconds) + " sec");
  scheduleLocalNotificationAfterWithMessageAndId(
      seconds, KVBResourceMgr::sharedGetString(kDailyGiftReminderText), DAILY_GIFT_NOTIFICATION_ID);
}

void KVBApp::deliverDueNotifications() {
  for (const LocalNotification& due : LocalNotifications::shared().takeDue(WallClock::now())) {
    AlertRequest message;
    message.title = kDisplayName;
    message.message = due.alertBody;
    message.buttons = {"Ok"};
    presentAlert(message);
    // Passed on as accepted once the alert has been requested, without looking at which button was
    // pressed.
    applicationDidReceiveLocalNotification(due);
  }
}

void KVBApp::checkNotificationsEverySecond() {
  // The next check is scheduled only after the delivery, so one call starts an endless chain. The
  // callback holds a plain this, so a waiting check must not fire once the application is gone.
  TimerQueue::shared().schedule(this, "notifications", kNotificationCheckSeconds, [this] {
    deliverDueNotifications();
    checkNotificationsEverySecond();
  });
}
