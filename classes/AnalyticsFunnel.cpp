/*
 * Passes a named event and its parameters to the root controller.
 */
#include "classes/AnalyticsFunnel.h"

#include "classes/KVBRootController.h"

void AnalyticsFunnel::logEvent(const std::string& name, const PlistValue::Dictionary& parameters) {
  KVBRootController::logEventWithParameters(name, parameters);
}
