#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PlistValue.h"

// A notification scheduled by the application for a later moment.
struct LocalNotification {
  uint64_t identifier = 0;  // given when scheduled
  double fireDate = 0;      // seconds since 1970
  std::string timeZone;     // "" for the default time zone
  int repeatInterval = 0;   // a calendar unit; only kept
  std::string alertBody;
  int applicationIconBadgeNumber = 0;
  PlistValue::Dictionary userInfo;

  // As handed to the push client when the player accepts it.
  PlistValue::Dictionary dictionary() const;
};

// The platform's local notifications: the user-notification settings, the
// scheduled notifications and the application icon's badge number. They are
// kept in "local_notifications.json" in the data folder, so a reminder
// outlives the run that scheduled it; the application shows a notification
// as its own message once it is due (takeDue). Main thread only.
class LocalNotifications {
 public:
  static LocalNotifications& shared();

  // The notification types the player allowed (badge 1, sound 2, alert 4).
  void registerUserNotificationSettings(int types);
  int registeredTypes() const;

  // Answers the identifier given to it.
  uint64_t scheduleLocalNotification(const LocalNotification& notification);
  // In scheduling order.
  std::vector<LocalNotification> scheduledLocalNotifications() const;
  void cancelLocalNotification(uint64_t identifier);
  // The notifications whose fire date is not after `now`, in scheduling
  // order, taken off the schedule.
  std::vector<LocalNotification> takeDue(double now);

  int applicationIconBadgeNumber() const;
  void setApplicationIconBadgeNumber(int number);

 private:
  PlistValue::Dictionary load() const;
  void save(const PlistValue::Dictionary& state) const;
  void saveList(PlistValue::Dictionary state, const std::vector<LocalNotification>& list) const;
};
