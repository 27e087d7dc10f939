/*
 * Decides when to ask the player for a rating, shows the alert and records the answer in the
 * preferences. shouldAskForReview counts chances against the limit set by resetReviewCounters, and
 * showReviewRequest hands the pressed button's index to the delegate. The delegate then restarts
 * the count or sets the flag that makes shouldAskForReview return false from then on.
 */
#include "tillerkit/helpers/ReviewRequestDelegate.h"

#include "tillerkit/core/Alerts.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/helpers/ApplicationFunctionality.h"
#include "tillerkit/helpers/ApplicationInfo.h"
#include "tillerkit/helpers/Device.h"

namespace {

// The values are positions in the button list built by showReviewRequest, so the two must change
// together.
enum ReviewButton { LATER = 0, RATE = 1, NEVER = 2 };

}  // namespace

ReviewRequestDelegate::ReviewRequestDelegate(int appID) : appID(appID) {}

void ReviewRequestDelegate::alertViewDidDismissWithButtonIndex(int buttonIndex) {
  if (statusDelegate != nullptr) statusDelegate->reviewRequestClosed();
  switch (buttonIndex) {
    case LATER:
      // Only the count restarts; the limit stays as it was.
      Preferences::sharedSetIntForKey(0, KEY_SHOW_COUNTUP);
      break;
    case RATE:
      Preferences::sharedSetBooleanForKey(true, KEY_DONT_ASK);
      ApplicationFunctionality::openURL(reviewPageURL(appID));
      break;
    case NEVER:
      Preferences::sharedSetBooleanForKey(true, KEY_DONT_ASK);
      break;
    // Any other index leaves the preferences alone.
    default:
      break;
  }
}

void resetReviewCounters(int n) {
  Preferences::sharedSetIntForKey(n, KEY_REVIEW_COUNTUP);
  Preferences::sharedSetIntForKey(0, KEY_SHOW_COUNTUP);
}

bool shouldAskForReview() {
  if (Preferences::sharedGetBooleanForKey(KEY_DONT_ASK)) return false;
  const int shown = Preferences::sharedGetIntForKey(KEY_SHOW_COUNTUP) + 1;
  Preferences::sharedSetIntForKey(shown, KEY_SHOW_COUNTUP);
  // With a limit of 3, the first two calls return false and the third true. Later calls stay true
  // until the count is reset or the flag is set.
  return shown >= Preferences::sharedGetIntForKey(KEY_REVIEW_COUNTUP);
}

void showReviewRequest(const std::string& title, const std::string& message,
                       const std::string& cancelButtonTitle, const std::string& firstOtherButtonTitle,
                       const std::string& secondOtherButtonTitle, int appID) {
  // The alert's dismissal holds the delegate until it has answered.
  Ref<ReviewRequestDelegate> delegate = create<ReviewRequestDelegate>(appID);
  AlertRequest request;
  request.title = title;
  request.message = message;
  request.buttons = {cancelButtonTitle, firstOtherButtonTitle, secondOtherButtonTitle};
  request.onDismiss = [delegate](int buttonIndex) {
    delegate->alertViewDidDismissWithButtonIndex(buttonIndex);
  };
  presentAlert(request);
}

std::string reviewPageURL(int appID) {
  const ApplicationInfo& info = applicationInfo();
  // Current systems review on the application's store page; store pages open
  // as web pages here.
  if (Device::compareVersions(info.systemVersion, "7.0") >= 0) {
    return info.storeWebURL + "/app/id" + std::to_string(appID);
  }
  return info.reviewWebURL +
         "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" +
         std::to_string(appID);
}
