#pragma once

#include <optional>
#include <string>
#include <vector>

#include "banners/ServerConfigDelegate.h"
#include "classes/progress/DailyReward.h"

class XMLNode;

// The daily gift's schedule, a client of the configuration feed. It sends
// the server the time ticket of the last gift taken ("gift_time_ticket"),
// reads from "gift_period" how many gift periods have passed since then and
// the ticket the server offers now, and builds the day's DailyReward from
// "kvb_daily_gift" with the popup marked due when at least one period has
// passed and a new ticket is offered. The first document of an installation
// only starts the schedule: its ticket is stored at once. Taking the gift
// stores the offered ticket (updateTimeTicket), so until then every document
// keeps the gift due.
//
// States: not started (no stored ticket) -> waiting -> due -> taken ->
// waiting. Without any valid document the reward stays null and no gift is
// offered. Main thread only.
class DailyRewardServerConfig : public ServerConfigDelegate {
public:
  // The ticket of the last gift taken (string) and when it was stored
  // (seconds since 1970, double): the reminder is due a day later.
  static constexpr const char* TICKET_KEY = "DAILY_SPIN_TICKET";
  static constexpr const char* TIME_STAMP_KEY = "LAST_DAILY_GIFT_TIME_STAMP";

  // The shared client, made on first use.
  static DailyRewardServerConfig& instance();

  // "gift_time_ticket=<stored ticket, escaped>"; nothing without a ticket.
  std::vector<std::string> getRequestParams() override;
  void onXmlLoadedFromServer(XMLNode* root) override;
  // Stores the ticket last received and the time; nothing without one.
  void updateTimeTicket();

  // The UTF-8 bytes percent-escaped for a query value ("+" and "/" too).
  static std::string urlencode(const std::string& text);

  // The day's reward, null until a document brings one.
  DailyReward* reward() const { return reward_.get(); }
  int daysPassed() const { return daysPassed_; }
  const std::optional<std::string>& timeTicket() const { return timeTicket_; }

private:
  // Reads "gift_period": whether the gift is due.
  bool readGiftPeriod(XMLNode* root);

  int daysPassed_ = 0;
  std::optional<std::string> timeTicket_;
  Ref<DailyReward> reward_;
};
