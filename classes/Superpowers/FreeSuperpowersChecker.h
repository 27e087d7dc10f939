#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tillerkit/core/PeriodicalUpdateDispatcher.h"

// Turns the push service's device tag "gift" into a pending free gift of
// superpowers in the saved progress, which the menu offers at its next
// activation. The tag reads "superpower...;<amount>[;<title>[;<message>]]";
// "0" means no gift.
//
// The tag is asked for at each periodical update; whatever thread its
// answer comes on, the answer is only handed to the main thread, where it is
// read and booked: the amount must be a whole number from 1 to the setting
// "free_gift_max_amount" (100 by default), written in digits only; title and
// message are kept as plain text, cut to a few hundred bytes. A valid gift
// replaces any pending one (amounts are not added) and is saved with a fresh
// gift digest before the tag is set back to "0" on the service, so a crash
// in between loses no gift. Any tag other than "0" is set back, booked or
// not, so that a broken tag is not read again.
class FreeSuperpowersChecker : public PeriodicalUpdateDispatcherDelegate {
public:
  static constexpr const char* TAG = "gift";
  static constexpr const char* AMOUNT_KEY = "PREFS_FREE_SUPERPOWERS_PENDING_AMOUNT";
  static constexpr const char* HEADER_KEY = "PREFS_FREE_SUPERPOWERS_PENDING_HEADER";
  static constexpr const char* BODY_KEY = "PREFS_FREE_SUPERPOWERS_PENDING_BODY";
  static constexpr int DEFAULT_MAX_AMOUNT = 100;
  static constexpr std::size_t MAX_HEADER_BYTES = 120;
  static constexpr std::size_t MAX_BODY_BYTES = 480;

  // A gift as a tag describes it.
  struct Gift {
    int amount = 0;
    std::string header;  // empty: keep the pending one
    std::string body;
  };

  // The one checker, made on first use and never freed.
  static FreeSuperpowersChecker& sharedChecker();

  // Registers with the shared periodical-update dispatcher unless it is
  // registered already.
  void registerForPeriodicalUpdates();
  // Asks the push client for the tag.
  void firePeriodicalUpdate() override;
  // The tag's value as it came, on the main thread: books a valid gift and
  // sets the tag back. Nothing happens for none, "" and "0".
  void tagArrived(const std::optional<std::string>& raw);
  // Books the gift of the tag's parts; false (nothing booked) when they do
  // not make a valid gift.
  bool parseMetadata(const std::vector<std::string>& parts);

  // The gift of a tag's parts, or none.
  static std::optional<Gift> parseGift(const std::vector<std::string>& parts, int maxAmount);
  // The tag cut at ";".
  static std::vector<std::string> splitTag(const std::string& raw);
};
