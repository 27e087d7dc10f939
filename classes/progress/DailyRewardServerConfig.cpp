/*
 * Passes a ticket back and forth between the preferences and the feed. A request sends the stored
 * ticket, a document brings the offered one, and the gift is due while the two differ and a period
 * has passed. Storing the offered ticket ends that state.
 */
#include "classes/progress/DailyRewardServerConfig.h"

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/WallClock.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/net/URLUtils.h"

namespace {

std::optional<std::string> storedTicket() {
  // A value of another type counts as no ticket, so the next document with a period starts the
  // schedule again.
  const PlistValue ticket = Preferences::sharedGetStringForKey(DailyRewardServerConfig::TICKET_KEY);
  if (ticket.type() != PlistValue::Type::String) return std::nullopt;
  return ticket.asString();
}

}  // namespace

DailyRewardServerConfig& DailyRewardServerConfig::instance() {
  static Ref<DailyRewardServerConfig> shared = create<DailyRewardServerConfig>();
  return *shared;
}

std::string DailyRewardServerConfig::urlencode(const std::string& text) {
  return percentEncode(text);
}

std::vector<std::string> DailyRewardServerConfig::getRequestParams() {
  const std::optional<std::string> ticket = storedTicket();
  if (!ticket) return {};
  return {"gift_time_ticket=" + urlencode(*ticket)};
}

void DailyRewardServerConfig::onXmlLoadedFromServer(XMLNode* root) {
  if (root == nullptr) return;
  XMLNode* gifts = root->findChildWithTagNameRecursively("kvb_daily_gift", true);
  if (gifts == nullptr) {
    Log::info("Can't get daily gift config from config-server. No such node: kvb_daily_gift");
    return;
  }
  // Reached only with a gift element present; otherwise the previous ticket, day count and reward
  // all stay. Without a period the reward is still built, but not due.
  const bool due = readGiftPeriod(root);
  reward_ = create<DailyReward>(gifts, Random::shared());
  reward_->setShouldShowPopup(due);
}

bool DailyRewardServerConfig::readGiftPeriod(XMLNode* root) {
  XMLNode* period = root->findChildWithTagNameRecursively("gift_period", false);
  if (period == nullptr) return false;
  daysPassed_ = period->hasAttr("periods_passed") ? period->intAttr("periods_passed") : 0;
  // Cleared first, so that a ticket from an earlier document cannot be stored on behalf of one
  // that offers none.
  timeTicket_.reset();
  if (period->hasAttr("time_ticket")) timeTicket_ = period->stringAttr("time_ticket");
  const std::optional<std::string> stored = storedTicket();
  if (!stored) {
    updateTimeTicket();
    return false;
  }
  // With "A" stored, "B" offered and 1 period passed, the gift is due; once "B" is stored, the
  // same document gives false.
  return daysPassed_ >= 1 && timeTicket_ && *timeTicket_ != *stored;
}

void DailyRewardServerConfig::updateTimeTicket() {
  if (!timeTicket_) return;
  // When the ticket is not stored, the time stamp must not move either.
  if (!Preferences::sharedSetServerStringForKey(*timeTicket_, TICKET_KEY)) return;
  Preferences::sharedSetDoubleForKey(WallClock::now(), TIME_STAMP_KEY);
  Preferences::sharedSavePreferences();
}
