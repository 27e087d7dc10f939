#pragma once

#include <string>
#include <utility>

// The kinds of daily gift.
enum DailyGiftType { DAILY_GIFT_HINT = 0, DAILY_GIFT_SUPERPOWER = 1, DAILY_GIFT_MAGNET = 2 };

// One gift of the daily reward: its capacity ("DAILY_REWARD_SMALL" or
// "DAILY_REWARD_BIG"), its kind and how many of it. A plain value: copies are
// independent.
class DailyRewardContent {
public:
  static constexpr const char* SMALL = "DAILY_REWARD_SMALL";
  static constexpr const char* BIG = "DAILY_REWARD_BIG";

  DailyRewardContent(std::string capacity, DailyGiftType type, int amount)
      : capacity_(std::move(capacity)), type_(type), amount_(amount) {}

  const std::string& capacity() const { return capacity_; }
  DailyGiftType type() const { return type_; }
  int amount() const { return amount_; }

  bool operator==(const DailyRewardContent&) const = default;

private:
  std::string capacity_;
  DailyGiftType type_;
  int amount_;
};
