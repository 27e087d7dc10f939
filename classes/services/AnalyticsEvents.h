#pragma once

#include <string>

#include "platform/PlistValue.h"

// Where the game's analytics events go. The root controller's analytics
// funnel installs itself here; until then events go nowhere.
class AnalyticsEvents {
public:
  virtual ~AnalyticsEvents() = default;

  virtual void logEvent(const std::string& name, const PlistValue::Dictionary& parameters);

  // The installed receiver (a do-nothing one when none is).
  static AnalyticsEvents& current();
  // Not owned; null goes back to the do-nothing receiver.
  static void install(AnalyticsEvents* events);
};
