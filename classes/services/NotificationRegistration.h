#pragma once

// Asking the platform for notification permission and registering for
// remote notifications, as the application does it; it installs itself here
// at launch. Until then a registration does nothing.
class NotificationRegistration {
public:
  virtual ~NotificationRegistration() = default;

  virtual void registerForNotification();
  // Cancels the scheduled local notification of that id (1: the daily-gift
  // reminder).
  virtual void cancelLocalNotification(int id);

  // The installed one (a do-nothing one when none is).
  static NotificationRegistration& current();
  // Not owned; null goes back to the do-nothing one.
  static void install(NotificationRegistration* registration);
};
