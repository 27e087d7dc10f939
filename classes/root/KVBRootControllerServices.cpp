/*
 * Connects the root controller to level checking, achievements and install tracking. Achievement
 * calls pass through to AchievementReporter, and the two-string form goes through
 * postAchievementName as well. The level check works on the shared root's current pack and level,
 * so both must be set before it runs.
 */
#include "GameCenter/GameCenter.h"
#include "classes/progress/AchievementReporter.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/LevelDigests.h"
#include "classes/root/InstallTracker.h"
#include "classes/root/KVBRootController.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"

// Level-file digests, achievements and install tracking.

// A level without a shipped digest (a development level) cannot be checked.
void KVBRootController::checkMapIsValid(const std::string& data) {
  KVBRootController* root = sharedRootController();
  if (root == nullptr) return;
  // Pack and level both count from 0: pack 2, level 3 gives 2 * LEVELS_PER_PACK + 3.
  const int index = root->pack_ * KVBPreferences::LEVELS_PER_PACK + root->level_;
  if (!LevelDigests::matchesShipped(index, data)) setHacked();
}

bool KVBRootController::isGameCenterEnabled() { return AchievementReporter::isEnabled(); }

void KVBRootController::postAchievementName(const std::string& identifier,
                                            const std::string& name) {
  AchievementReporter::post(identifier, name);
}

void KVBRootController::postAchievementNameAfterDelay(const std::string& identifier,
                                                      const std::string& name, float seconds) {
  AchievementReporter::postAfterDelay(identifier, name, seconds);
}

void KVBRootController::postDelayedAchievement(const std::vector<std::string>& identifierAndName) {
  // Exactly two strings, identifier first; any other count is reported and dropped before the
  // indexing below.
  if (identifierAndName.size() != 2) {
    reportAssertion("An achievement needs an identifier and a name");
    return;
  }
  postAchievementName(identifierAndName[0], identifierAndName[1]);
}

void KVBRootController::startAdultTracking() {
  if (KVBPreferences::isOurTrackingEnabled() && !KVBPreferences::isOurTrackingPassed()) {
    trackInstall();
  }
  // Created once: a repeated call keeps the existing object, though the tracking condition above
  // is tested again.
  if (!gameCenter_) gameCenter_ = create<GameCenter>();
}

void KVBRootController::trackInstall() { installTracker_->trackInstall(); }
