#include "classes/progress/KVBPreferences.h"
#include "classes/resources/LevelDigests.h"
#include "classes/root/InstallTracker.h"
#include "classes/root/KVBRootController.h"
#include "platform/AchievementsService.h"
#include "platform/TimerQueue.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/helpers/Device.h"

// Level-file digests, achievements and install tracking.

namespace {

constexpr float kCompletePercent = 100;

}  // namespace

// A level without a shipped digest (a development level) cannot be checked.
void KVBRootController::checkMapIsValid(const std::string& data) {
  KVBRootController* root = sharedRootController();
  if (root == nullptr) return;
  const int index = root->pack_ * KVBPreferences::LEVELS_PER_PACK + root->level_;
  if (!LevelDigests::matchesShipped(index, data)) setHacked();
}

bool KVBRootController::isGameCenterEnabled() {
  return Device::isGameCenterSupportEnabled() && AchievementsService::shared().isSignedIn();
}

void KVBRootController::postAchievementName(const std::string& identifier,
                                            const std::string& /*name*/) {
  if (isGameCenterEnabled()) {
    AchievementsService::shared().reportAchievement(identifier, kCompletePercent);
  }
}

void KVBRootController::postAchievementNameAfterDelay(const std::string& identifier,
                                                      const std::string& name, float seconds) {
  KVBRootController* root = sharedRootController();
  if (root == nullptr || !isGameCenterEnabled()) return;
  TimerQueue::shared().schedule(root, "postDelayedAchievement", seconds, [root, identifier, name] {
    root->postDelayedAchievement({identifier, name});
  });
}

void KVBRootController::postDelayedAchievement(const std::vector<std::string>& identifierAndName) {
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
  AchievementsService::shared().signIn();
}

void KVBRootController::trackInstall() { installTracker_->trackInstall(); }
