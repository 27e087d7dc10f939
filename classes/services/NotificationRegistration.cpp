/*
 * Accepts registration and cancel requests without effect until an implementation is installed,
 * after which current() passes callers to that one instead.
 */
#include "classes/services/NotificationRegistration.h"

namespace {

NotificationRegistration*& installed() {
  static NotificationRegistration* registration = nullptr;
  return registration;
}

}  // namespace

void NotificationRegistration::registerForNotification() {}

void NotificationRegistration::cancelLocalNotification(int) {}

NotificationRegistration& NotificationRegistration::current() {
  static NotificationRegistration nothing;
  return installed() ? *installed() : nothing;
}

void NotificationRegistration::install(NotificationRegistration* registration) {
  installed() = registration;
}
