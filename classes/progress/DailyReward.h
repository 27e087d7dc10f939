#pragma once

#include <map>
#include <string>
#include <vector>

#include "classes/progress/DailyRewardContent.h"
#include "tillerkit/base/Object.h"

class Random;
class XMLNode;

// The day's gift as the configuration feed describes it: the gift lists of
// the "kvb_daily_gift" element and today's four gifts drawn from them (one
// big gift, then three small ones, each small one drawn on its own, so the
// same one may come again), and whether the gift popup is due. The daily
// gift screens read it; the daily-gift schedule builds it from every
// document and sets the popup mark.
//
// The element holds "small_gift" and "big_gift" lists (each may come more
// than once; its gifts join the same list) of "gift" elements with "type"
// ("hint", "superpower" or "magnet") and "amount". Unknown lists and gift
// kinds are skipped with a log line. Main thread only.
class DailyReward : public Object {
public:
  // Draws today's gifts from the element with the random source.
  DailyReward(XMLNode* giftsNode, Random& random);

  // Today's four gifts; empty when a list was missing or empty.
  const std::vector<DailyRewardContent>& getTodayGifts() const { return todayGifts_; }
  bool shouldShowPopup() const { return shouldShowPopup_; }
  void setShouldShowPopup(bool show) { shouldShowPopup_ = show; }

  // The gift lists by capacity (DailyRewardContent::SMALL, BIG).
  using GiftLists = std::map<std::string, std::vector<DailyRewardContent>>;
  const GiftLists& giftLists() const { return giftLists_; }

private:
  void parseGiftNodeOfCapacity(XMLNode* capacityNode, const std::string& capacity);
  void createTodayGifts(Random& random);

  GiftLists giftLists_;
  std::vector<DailyRewardContent> todayGifts_;
  bool shouldShowPopup_ = false;
};
