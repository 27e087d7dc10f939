/*
 * Passes each event's name and parameters unchanged to the root controller's static logging call.
 */
#include "classes/root/AnalyticsFunnel.h"

#include "classes/root/KVBRootController.h"

void AnalyticsFunnel::logEvent(const std::string& name, const PlistValue::Dictionary& parameters) {
  KVBRootController::logEventWithParameters(name, parameters);
}
