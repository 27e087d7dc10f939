/*
 * Answers from constants built into the class for both versions, from the configuration with a
 * fallback for the bundle identifier, and from DeviceUUID for the device.
 */
#include "classes/app/KVBAppIdentity.h"

#include "platform/Config.h"
#include "tillerkit/helpers/DeviceUUID.h"

std::string KVBAppIdentity::bundleVersion() { return kBundleVersion; }

std::string KVBAppIdentity::shortVersion() { return kShortVersion; }

std::string KVBAppIdentity::bundleIdentifier() {
  return Config::string("bundle_identifier", "org.marrowbell.gulpo");
}

std::string KVBAppIdentity::deviceIdentifier() { return DeviceUUID::getUUID(); }
