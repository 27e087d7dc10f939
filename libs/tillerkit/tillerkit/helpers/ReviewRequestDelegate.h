#pragma once

#include <string>

#include "tillerkit/base/Object.h"

// Told that the rate-the-app alert went away.
class ReviewRequestStatusDelegate {
public:
  virtual ~ReviewRequestStatusDelegate() = default;
  virtual void reviewRequestClosed() = 0;
};

// Answers the buttons of the rate-the-app alert: 0 "later" restarts the
// count, 1 "rate" opens the store's review page and stops further prompts,
// 2 "never" stops them. The alert keeps it alive until it is dismissed.
class ReviewRequestDelegate : public Object {
public:
  explicit ReviewRequestDelegate(int appID);

  void alertViewDidDismissWithButtonIndex(int buttonIndex);

  int appID;
  ReviewRequestStatusDelegate* statusDelegate = nullptr;  // not owned
};

// Preference keys of the prompt.
inline constexpr const char* KEY_DONT_ASK = "KEY_DONT_ASK";
inline constexpr const char* KEY_SHOW_COUNTUP = "KEY_SHOW_COUNTUP";
inline constexpr const char* KEY_REVIEW_COUNTUP = "KEY_REVIEW_COUNTUP";

// Asks again after n more chances.
void resetReviewCounters(int n);
// Counts one chance; true when enough have passed and the player has not
// declined for good.
bool shouldAskForReview();
// Shows the prompt with these texts, answered by a ReviewRequestDelegate.
void showReviewRequest(const std::string& title, const std::string& message,
                       const std::string& cancelButtonTitle, const std::string& firstOtherButtonTitle,
                       const std::string& secondOtherButtonTitle, int appID);

// The web page where the player reviews the application with that store id.
std::string reviewPageURL(int appID);
