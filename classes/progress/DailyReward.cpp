/*
 * Turns the feed's gift element into today's draw, all inside the constructor. Parsing first fills
 * the lists by capacity; the draw then copies entries out of them, so it has to come last. A null
 * element skips the parsing and leaves nothing to draw.
 */
#include "classes/progress/DailyReward.h"

#include <optional>

#include "platform/Log.h"
#include "platform/Random.h"
#include "tillerkit/base/XMLNode.h"

namespace {

constexpr int kSmallGiftsPerDay = 3;

std::optional<DailyGiftType> giftType(const std::string& name) {
  if (name == "hint") return DAILY_GIFT_HINT;
  if (name == "superpower") return DAILY_GIFT_SUPERPOWER;
  if (name == "magnet") return DAILY_GIFT_MAGNET;
  return std::nullopt;
}

// The list must not be empty, because its size is the divisor. With three entries, a random 7
// picks index 1.
const DailyRewardContent& pick(const std::vector<DailyRewardContent>& list, Random& random) {
  return list[random.nextUInt32() % list.size()];
}

}  // namespace

DailyReward::DailyReward(XMLNode* giftsNode, Random& random) {
  for (int i = 0; giftsNode != nullptr && i < giftsNode->childCount(); ++i) {
    XMLNode* child = giftsNode->childAt(i);
    if (child->name == "small_gift") {
      parseGiftNodeOfCapacity(child, DailyRewardContent::SMALL);
    } else if (child->name == "big_gift") {
      parseGiftNodeOfCapacity(child, DailyRewardContent::BIG);
    } else {
      Log::info("Got unknown daily gift capacity.");
    }
  }
  createTodayGifts(random);
}

void DailyReward::parseGiftNodeOfCapacity(XMLNode* capacityNode, const std::string& capacity) {
  std::vector<DailyRewardContent>& list = giftLists_[capacity];
  for (int i = 0; i < capacityNode->childCount(); ++i) {
    XMLNode* gift = capacityNode->childAt(i);
    if (gift->name != "gift") continue;
    const std::optional<DailyGiftType> type = giftType(gift->stringAttr("type"));
    if (!type) {
      Log::info("Could not parse daily reward node: unknown gift type");
      continue;
    }
    // A gift never takes anything away.
    const int amount = gift->hasAttr("amount") ? gift->intAttr("amount") : 0;
    // A gift without an amount still joins the list with 0 and can be drawn; -3 is also kept as 0.
    list.emplace_back(capacity, *type, amount < 0 ? 0 : amount);
  }
}

void DailyReward::createTodayGifts(Random& random) {
  // Indexing adds an empty list for a capacity the element lacked, and map references stay valid
  // through the second insertion.
  const std::vector<DailyRewardContent>& big = giftLists_[DailyRewardContent::BIG];
  const std::vector<DailyRewardContent>& small = giftLists_[DailyRewardContent::SMALL];
  // Both lists are checked before the first push, so a big gift is never left without its small
  // ones.
  if (big.empty() || small.empty()) {
    Log::info("Can not create daily gift sequence. Config is empty!");
    return;
  }
  todayGifts_.push_back(pick(big, random));
  for (int i = 0; i < kSmallGiftsPerDay; ++i) todayGifts_.push_back(pick(small, random));
}
