/*
 * Routes analytics events to the installed receiver, or to a static base object whose logEvent()
 * drops them, so callers need no null check.
 */
#include "classes/services/AnalyticsEvents.h"

namespace {

AnalyticsEvents*& installed() {
  static AnalyticsEvents* events = nullptr;
  return events;
}

}  // namespace

void AnalyticsEvents::logEvent(const std::string&, const PlistValue::Dictionary&) {}

AnalyticsEvents& AnalyticsEvents::current() {
  static AnalyticsEvents nothing;
  return installed() ? *installed() : nothing;
}

void AnalyticsEvents::install(AnalyticsEvents* events) { installed() = events; }
