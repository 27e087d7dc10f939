#pragma once

#include "classes/services/AnalyticsEvents.h"

// Hands the events of the classes that log through AnalyticsEvents to the
// root controller's analytics funnel. The application installs it at launch.
class AnalyticsFunnel : public AnalyticsEvents {
public:
  void logEvent(const std::string& name, const PlistValue::Dictionary& parameters) override;
};
