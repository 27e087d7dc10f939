/*
 * Builds the popup that asks for notification permission and decides when the question is due.
 * shouldAskForNotificationPermission is the gate to consult before showing it; the constructor
 * lays out the question, and both answers come back through onButtonPressed. The gate and the
 * count of earlier questions read the same per-level flags in KVBPreferences. They are only read
 * here, so building the popup does not mark a level as asked.
 */
#include "classes/play/NotificationPermissionsPopup.h"

#include "classes/popups/PopupPanel.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/GameRoot.h"
#include "classes/services/NotificationRegistration.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/MenuButtons.h"
#include "classes/widgets/QuadPictures.h"

namespace {

constexpr int kQuestion = 279;
constexpr int kAcceptLabel = 267;
constexpr int kDeclineLabel = 266;
constexpr float kLabelScale = 0.85f;
constexpr int kLevelsPerPack = 25;

// The labels are drawn at 0.85, smaller where a language's answer would not
// fit the short button at that scale.
Ref<GenericButton> answerButton(int label, int buttonID, ButtonDelegate* delegate) {
  return MenuButtons::createShortButtonWithTextAutoScaleFromIDDelegate(
      gameString(gameStringID(label)), kLabelScale, buttonID, delegate);
}

}  // namespace

NotificationPermissionsPopup::NotificationPermissionsPopup() {
  Ref<GenericButton> accept = answerButton(kAcceptLabel, ACCEPT, this);
  Ref<GenericButton> decline = answerButton(kDeclineLabel, DECLINE, this);
  Ref<BaseElement> panel = createQuestionPanel(byArt(250, 500), gameString(gameStringID(kQuestion)),
                                               {decline, accept}, 0.4f);
  panel->passTransformationsToChilds = false;
  Ref<BaseElement> mascot = quadPicture(MenuArt::MASCOT_MESSAGE, 0);
  mascot->setAnchors(TOP | HCENTER);
  panel->addChild(mascot.get());
  addChild(panel.get());
}

int NotificationPermissionsPopup::timesAskedForNotificationPermission() {
  int times = 0;
  // Each level has a single flag and adds at most one: with levels 9 and 19 marked the result is
  // 2. One pack is enough to scan because the gate below lets only pack 0 through.
  for (int level = 0; level < kLevelsPerPack; ++level) {
    if (KVBPreferences::isAskedForNotificationOnLevel(level)) ++times;
  }
  return times;
}

void NotificationPermissionsPopup::onButtonPressed(int buttonID) {
  // Declining skips straight to hidePopup and leaves the registration unset, so a refusal on level
  // 9 does not stop the gate from asking again on level 19.
  if (buttonID == ACCEPT) {
    NotificationRegistration::current().registerForNotification();
    KVBPreferences::setRegisteredForNotification();
    AnalyticsEvents::current().logEvent(
        "LEVWONSCR_PUSH-POPUP_ACCEPTED",
        {{"times_shown", PlistValue(timesAskedForNotificationPermission())}});
  }
  hidePopup();
}

bool shouldAskForNotificationPermission() {
  const GameRoot& root = GameRoot::current();
  if (root.getPack() != 0 || KVBPreferences::isRegisteredForNotification()) return false;
  if (!KVBPreferences::isAgeRestrictionsOff()) return false;
  const int level = root.getLevel();
  if (level != 9 && level != 19) return false;
  return !KVBPreferences::isAskedForNotificationOnLevel(level);
}
